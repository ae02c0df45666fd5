#pragma once

// For the tests that write pictures for a person to look at (their suites carry "Screenshots" in
// the name, which gives them the CTest label "screenshots"): where they write, and a check that a
// picture was written and shows something.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QString>
#include <cstdlib>

// $TESMAR_SCREENSHOT_DIR/sub when that is set, otherwise <build>/screenshots/sub (the test
// program lives in <build>/test), whatever the current folder; made when missing.
inline QDir ScreenshotFolder(const QString& sub = {}) {
  const char* fromEnv = std::getenv("TESMAR_SCREENSHOT_DIR");
  QDir dir(fromEnv != nullptr ? QString::fromLocal8Bit(fromEnv)
                              : QCoreApplication::applicationDirPath() + "/../screenshots");
  if (!sub.isEmpty()) {
    dir.mkpath(sub);
    dir.cd(sub);
  } else {
    dir.mkpath(".");
  }
  return dir;
}

// The colours of every second pixel of every second row; a blank picture has one.
inline int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      colours.insert(image.pixel(x, y));
    }
  }
  return static_cast<int>(colours.size());
}

// The file is there, loads as a picture and has more than one colour. Remove the file before the
// picture is written, or an earlier run's picture passes for this one's.
inline ::testing::AssertionResult IsPicture(const QString& file) {
  if (!QFileInfo::exists(file)) {
    return ::testing::AssertionFailure() << file.toStdString() << " was not written";
  }
  const QImage image(file);
  if (image.isNull()) {
    return ::testing::AssertionFailure() << file.toStdString() << " is no picture";
  }
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != first) {
        return ::testing::AssertionSuccess();
      }
    }
  }
  return ::testing::AssertionFailure() << file.toStdString() << " is blank";
}

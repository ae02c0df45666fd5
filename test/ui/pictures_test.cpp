#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "ui/pictures.h"
#include "ui/theme.h"

namespace {

// Colours a picture uses; a blank or nearly blank drawing has only a handful.
int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      colours.insert(image.pixel(x, y));
    }
  }
  return colours.size();
}

TEST(PicturesTest, LogoAndSmallPictureFollowTheScaleBands) {
  struct Case {
    double scale;
    QSize logo;
    QSize small;
  };
  // The start-up's scales are 1.0, 1.25, 1.5 and 2.0; 2.0 uses the 1.5 pictures.
  const Case cases[] = {
      {1.0, {180, 48}, {40, 30}},  {1.24, {180, 48}, {40, 30}},         {1.25, {225, 60}, {50, 38}},
      {1.49, {225, 60}, {50, 38}}, {1.5, {270, 72}, {60, 45}},          {2.0, {270, 72}, {60, 45}},
      {0.0, {180, 48}, {40, 30}},  {std::nan(""), {180, 48}, {40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    QPixmap logo = LogoPicture(c.scale);
    QPixmap small = ModelsSmallPicture(c.scale);
    EXPECT_EQ(logo.size(), c.logo);
    EXPECT_EQ(small.size(), c.small);
    EXPECT_GT(DistinctColours(logo.toImage()), 50);
    EXPECT_GT(DistinctColours(small.toImage()), 50);
  }
}

TEST(PicturesTest, LogoLeavesTheWindowShowingAroundIt) {
  QImage logo = LogoPicture(1.0).toImage();
  ASSERT_TRUE(logo.hasAlphaChannel());
  for (QPoint corner : {QPoint(0, 0), QPoint(logo.width() - 1, 0), QPoint(0, logo.height() - 1),
                        QPoint(logo.width() - 1, logo.height() - 1)}) {
    EXPECT_EQ(qAlpha(logo.pixel(corner)), 0) << corner.x() << "," << corner.y();
  }
}

TEST(PicturesTest, SevenDistinctConnectionPicturesAndNoneOutside) {
  QList<QImage> pictures;
  for (int index = 0; index < kConnectionPictureCount; ++index) {
    SCOPED_TRACE(index);
    QPixmap picture = ConnectionPicture(index);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(600, 400));
    QImage image = picture.toImage();
    EXPECT_GT(DistinctColours(image), 1000);
    for (int earlier = 0; earlier < pictures.size(); ++earlier) {
      EXPECT_NE(image, pictures[earlier]) << "same as picture " << earlier;
    }
    pictures << image;
  }
  EXPECT_TRUE(ConnectionPicture(-1).isNull());
  EXPECT_TRUE(ConnectionPicture(kConnectionPictureCount).isNull());
}

// The pictures come from files built into the program: a working folder without them, as when
// the program is started from anywhere, must not lose a picture.
TEST(PicturesTest, PicturesDoNotDependOnTheWorkingFolder) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  QPixmap logo = LogoPicture(1.0);
  QPixmap small = ModelsSmallPicture(1.0);
  QPixmap connection = ConnectionPicture(0);
  QDir::setCurrent(before);
  EXPECT_GT(DistinctColours(logo.toImage()), 50);
  EXPECT_GT(DistinctColours(small.toImage()), 50);
  EXPECT_GT(DistinctColours(connection.toImage()), 1000);
}

// A larger band draws the whole picture at the larger size, not the 1.0 picture in a corner of
// it: the wordmark still reaches the right-hand end, the thumbnail's frame the bottom edge.
TEST(PicturesTest, LargerBandsFillTheirWholeSize) {
  for (double scale : {1.0, 1.25, 1.5}) {
    SCOPED_TRACE(scale);
    QImage logo = LogoPicture(scale).toImage();
    int rightmost = -1;
    for (int x = logo.width() - 1; x >= 0 && rightmost < 0; --x) {
      for (int y = 0; y < logo.height(); ++y) {
        if (qAlpha(logo.pixel(x, y)) > 128) {
          rightmost = x;
          break;
        }
      }
    }
    EXPECT_GT(rightmost, logo.width() * 3 / 4);
    QImage small = ModelsSmallPicture(scale).toImage();
    EXPECT_GT(qAlpha(small.pixel(small.width() / 2, small.height() - 1)), 128);
    EXPECT_GT(qAlpha(small.pixel(small.width() - 1, small.height() / 2)), 128);
  }
}

// Writes every picture as PNG for a person to look at: into $TESMAR_SCREENSHOT_DIR/pictures when
// that is set, otherwise into screenshots/pictures in the build folder (the folder above the
// test program), whatever the current folder. Each file must read back as a drawn picture.
TEST(PicturesScreenshots, WritesEveryPictureForReview) {
  const char* fromEnv = std::getenv("TESMAR_SCREENSHOT_DIR");
  QDir dir(fromEnv != nullptr ? QString::fromLocal8Bit(fromEnv)
                              : QCoreApplication::applicationDirPath() + "/../screenshots");
  ASSERT_TRUE(dir.mkpath("pictures"));
  ASSERT_TRUE(dir.cd("pictures"));
  QList<QPair<QString, QPixmap>> pictures;
  for (double scale : {1.0, 1.25, 1.5}) {
    QString suffix = QString::number(qRound(scale * 100));
    pictures.append({"logo_" + suffix + ".png", LogoPicture(scale)});
    pictures.append({"models_small_" + suffix + ".png", ModelsSmallPicture(scale)});
  }
  for (int index = 0; index < kConnectionPictureCount; ++index) {
    pictures.append({QString("connection_%1.png").arg(index), ConnectionPicture(index)});
  }
  for (const auto& [name, picture] : pictures) {
    SCOPED_TRACE(name.toStdString());
    QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(picture.save(path));
    QImage written(path);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), picture.size());
    EXPECT_GT(DistinctColours(written), 1);
  }
}

TEST(ThemeTest, DarkThemeGivesLightTextOnDarkPanels) {
  QStyle* oldStyle = QApplication::style();
  QString oldStyleName = oldStyle->name();
  QPalette oldPalette = QApplication::palette();

  ApplyDarkTheme(*qApp);
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  QLabel label("12.52");
  label.ensurePolished();
  const QPalette& palette = label.palette();
  // Text must stand out from the window, disabled text less so, and never vanish.
  EXPECT_LT(palette.color(QPalette::Window).lightness(), 60);
  EXPECT_LT(palette.color(QPalette::Base).lightness(), 60);
  EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), kValueTextColor);
  int disabled = palette.color(QPalette::Disabled, QPalette::WindowText).lightness();
  EXPECT_LT(disabled, palette.color(QPalette::Active, QPalette::WindowText).lightness());
  EXPECT_GT(disabled, palette.color(QPalette::Window).lightness() + 40);
  EXPECT_GT(kUntickedRowColor.lightness(), palette.color(QPalette::Base).lightness());

  QApplication::setStyle(oldStyleName);
  QApplication::setPalette(oldPalette);
}

}  // namespace

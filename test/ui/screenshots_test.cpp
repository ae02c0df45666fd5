// Screenshots of the program's windows in English, Russian, German and Czech, written to
// <build>/screenshots/ (or $TESMAR_SCREENSHOT_DIR) for a person to look at, and checked here
// for being real pictures.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <string>
#include <utility>

#include "automation_fixture.h"
#include "screenshots.h"

namespace {

using WindowScreenshots = AutomationFixture;

// For each language, ReturningUser stores its code; the script then takes the eight shots with
// that language.
TEST_F(WindowScreenshots, EveryWindowInFourLanguages) {
  const QDir out = ScreenshotFolder();
  const char* const shots[] = {"main_idle",     "settings",       "about",     "models",
                               "connection_c4", "main_connected", "main_live", "error_times"};
  for (const auto& [language, code] : {std::pair<std::string, char>{"en", '\x01'},
                                       {"ru", '\x02'},
                                       {"de", '\x0A'},
                                       {"cs", '\x0B'}}) {
    ReturningUser(code);
    // The prefix is the screenshot folder plus "<language>_", for example ".../en_".
    const std::string p = out.filePath(QString::fromStdString(language)).toStdString() + "_";
    for (const char* shot : shots) {
      // Old pictures are removed, so an earlier run's file cannot pass IsPicture.
      QFile::remove(QString::fromStdString(p + shot + ".png"));
    }
    // Each dialog is opened for its shot and closed with a click before the next; the waits let
    // the connection and pages settle, and the script ends by scripting a yes answer before its
    // final click.
    const std::string script =
        "wait 100\n"  // the module found, the supply seen
        "shot " +
        p +
        "main_idle.png\n"
        "click 10\nshot " +
        p +
        "settings.png\nclick 2\n"
        "click 5\nshot " +
        p +
        "about.png\nclick 1\n"
        "click 7\nshot " +
        p +
        "models.png\n"
        "click 1609\nshot " +
        p +
        "connection_c4.png\nclick 1\nclick 1\n"
        "click 1\nwait 100\nshot " +
        p +
        "main_connected.png\n"
        "tab 0\nwait 60\nshot " +
        p +
        "main_live.png\n"
        "tab 2\nwait 600\nshot " +
        p +
        "error_times.png\n"
        "answer yes\nclick 2\n";
    const Run run = RunScript(script, "polled", 96, true);
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* shot : shots) {
      const QString file = QString::fromStdString(p + shot + ".png");
      ASSERT_TRUE(IsPicture(file));
      const QImage image(file);
      // Besides being a real picture, each shot must be at least 300 by 200 and show 20 colours
      // among the pixels DistinctColours samples.
      EXPECT_GE(image.width(), 300) << shot;
      EXPECT_GE(image.height(), 200) << shot;
      EXPECT_GE(DistinctColours(image), 20) << shot;
    }
  }
}

}  // namespace

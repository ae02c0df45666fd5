// Screenshots of the program's windows in English, Russian, German and Czech, written to
// <build>/screenshots/ for a person to look at (and checked here for being real pictures).
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <filesystem>
#include <string>

#include "automation_fixture.h"

namespace {

using ScreenshotsTest = AutomationFixture;

// <build>/screenshots: the test program lives in <build>/test.
std::filesystem::path ScreenshotFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path() : self.parent_path().parent_path()) / "screenshots";
}

int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      colours.insert(image.pixel(x, y));
    }
  }
  return colours.size();
}

TEST_F(ScreenshotsTest, EveryWindowInFourLanguages) {
  const std::filesystem::path out = ScreenshotFolder();
  const char* const shots[] = {"main_idle",     "settings",       "about",    "models",
                               "connection_c4", "main_connected", "main_live"};
  for (const auto& [language, code] : {std::pair<std::string, char>{"en", '\x01'},
                                       {"ru", '\x02'},
                                       {"de", '\x0A'},
                                       {"cs", '\x0B'}}) {
    ReturningUser(code);
    const std::string p = (out / language).string() + "_";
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
        "answer yes\nclick 2\n";
    const Run run = RunScript(script, "polled", 96, true);
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* shot : shots) {
      const QImage image(QString::fromStdString(p + shot + ".png"));
      ASSERT_FALSE(image.isNull()) << p << shot;
      EXPECT_GE(image.width(), 300) << shot;
      EXPECT_GE(image.height(), 200) << shot;
      EXPECT_GE(DistinctColours(image), 20) << shot;
    }
  }
}

}  // namespace

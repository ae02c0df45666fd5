/*
 * Tests the Models, cable picture and About windows on their own, using English texts, a scripted
 * user and virtual time. Each window is built straight from a text table and checked through its
 * State or its accessors. The scripted UI's onConnect hook stands in for the user when a picture
 * click opens a cable picture window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/cable_picture_window.h"
#include "app/models_window.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "lang/language_tables.h"
#include "lang/text_table.h"
#include "support/scripted_ui.h"

namespace {

struct WindowsTest : ::testing::Test {
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  TextTable texts;

  // English with default settings, so every expected caption below is the English text.
  void SetUp() override { texts.ApplyLanguage(LanguageId::English, UserSettings{}); }
};

TEST_F(WindowsTest, ModelsShowsEveryListBesideThePictureOfItsCable) {
  ModelsWindow models(texts, ui, 1.0);
  const ModelsWindowState& s = models.State();
  EXPECT_EQ(s.caption, "Models");
  EXPECT_EQ(s.closeText, "Close");
  EXPECT_EQ(s.note,
            "*: This AP cable is not included with the Tool. It will be sold separately (not "
            "available yet).");
  std::vector<std::string> headers;
  std::vector<int> pictures;
  std::string allModels;
  for (const auto& section : s.sections) {
    headers.push_back(section.header);
    for (const auto& row : section.rows) {
      pictures.push_back(row.pictureId);
      allModels += row.models + "\r";
      // The header beside a picture names the cable the picture opens.
      const auto cable = ModelsWindow::CableOfPicture(row.pictureId);
      ASSERT_TRUE(cable) << row.pictureId;
      EXPECT_EQ(row.cable, CablePictureWindow(texts, *cable).Caption() + ":") << row.pictureId;
    }
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"MOTORCYCLES - FI ECU:", "MOTORCYCLES - ABS ECU:",
                                               "ATVS - FI ECU:", "JET SKIS - FI ECU:"}));
  // Sorted, the pictures across all rows must equal the picture list exactly, so each listed
  // picture appears in exactly one row.
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(pictures,
            std::vector<int>(std::begin(models_ctl::kPictures), std::end(models_ctl::kPictures)));
  // Each model list text must appear somewhere in the rows' models joined together.
  for (int i = 0; i < kModelListCount; ++i) {
    EXPECT_NE(allModels.find(texts.Text(static_cast<TextId>(TX_MODELS_LIST_1 + i))),
              std::string::npos)
        << "list " << i + 1;
  }
}

TEST_F(WindowsTest, PicturesOpenTheConnectionPictureOfTheirCable) {
  std::vector<std::pair<std::string, int>> shown;
  ui.onConnect = [&](CablePictureWindow& connect) {
    shown.emplace_back(connect.Caption(), connect.PictureResource());
    connect.Close();
  };
  ModelsWindow models(texts, ui, 1.0);
  models.PictureClicked(1609);
  models.PictureClicked(1613);
  models.PictureClicked(1611);
  // A click on an id with no cable opens nothing, so four clicks give three shown windows.
  models.PictureClicked(1605);  // no picture there
  EXPECT_EQ(shown,
            (std::vector<std::pair<std::string, int>>{
                {"via cable C4 (*)", 202}, {"via cable C4 (*)", 202}, {"via cable C6 (*)", 204}}));
}

TEST_F(WindowsTest, ConnectionPictureCaptionsPicturesAndSize) {
  const struct {
    int cable;
    const char* caption;
    int resource;
  } cases[] = {{0, "Without AP cable", 200}, {1, "via cable C1", 196},
               {2, "via cable C2", 205},     {3, "via cable C3", 201},
               {4, "via cable C4 (*)", 202}, {5, "via cable C5 (*)", 203},
               {6, "via cable C6 (*)", 204}, {9, "Without AP cable", 200}};
  // Cable 9 is outside the listed cables and gets the same caption and picture as cable 0.
  for (const auto& c : cases) {
    CablePictureWindow connect(texts, c.cable);
    EXPECT_EQ(connect.Caption(), c.caption) << c.cable;
    EXPECT_EQ(connect.PictureResource(), c.resource) << c.cable;
  }
  // For a 640 by 480 picture, the window keeps the width and is 25 taller.
  const auto size = CablePictureWindow::WindowSize(640, 480);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 505);
}

TEST_F(WindowsTest, ModelsThumbnailFollowsTheDisplayScale) {
  const std::pair<double, int> cases[] = {{1.0, 206}, {1.25, 210}, {1.5, 211}, {2.0, 211}};
  // Both 1.5 and 2.0 give the same thumbnail.
  for (const auto& [scale, resource] : cases) {
    EXPECT_EQ(ModelsWindow(texts, ui, scale).State().thumbnailResource, resource) << scale;
  }
}

TEST_F(WindowsTest, AboutRelabelsOnItsTimerAndOpensTheWebSite) {
  // Only the About caption is translated for Russian, in a copy of the built-in tables, so a
  // caption change can only come from the relabel.
  const std::vector<TextEntry> russian = {{TX_ABOUT_CAPTION, "О программе"}};
  LanguageTables tables = BuiltInLanguageTables();
  tables.translations[static_cast<int>(LanguageId::Russian)] = russian;
  TextTable store(tables);
  store.ApplyLanguage(LanguageId::English, UserSettings{});
  AboutWindow about(store, scheduler, ui);
  EXPECT_EQ(about.State().caption, "About");
  EXPECT_EQ(about.State().web, kMakerWebAddress);
  EXPECT_NE(about.State().text.find("\r\n \r\n"), std::string::npos);

  store.ApplyLanguage(LanguageId::Russian, UserSettings{});
  // Switching the language does not relabel by itself. The caption changes only when the About
  // timer fires, so one millisecond short it is still English.
  clock.AdvanceBy(AboutWindow::kTimerMs - 1);
  EXPECT_EQ(about.State().caption, "About");
  clock.AdvanceBy(1);
  EXPECT_EQ(about.State().caption, "О программе");

  about.OpenWeb();
  EXPECT_EQ(ui.opened, std::vector<std::string>{kMakerWebAddress});
  // Closing ends the window and stops its relabel timer.
  about.Close();
  EXPECT_TRUE(about.IsDone());
  EXPECT_FALSE(scheduler.IsTimerRunning(AboutWindow::kTimerId));
}

}  // namespace

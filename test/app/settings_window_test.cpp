/*
 * Tests the settings dialog model on a virtual clock and scheduler, with a text table whose German
 * entries translate the units and one label. Each test builds a SettingsWindow from the fixture's
 * PersistedState, drives it through the Select calls, SetPeriodText, Ok or Cancel, and then checks
 * State() and the working settings. The fixture applies English before each test, so every dialog
 * opens with English texts. A later ApplyLanguage reaches an open dialog only when its timer next
 * ticks.
 */
#include "app/settings_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "lang/language_tables.h"
#include "lang/text_table.h"

namespace {

// A German table that translates the units and one label, so a relabel shows.
const std::vector<TextEntry> kGerman = {
    {TX_SET_KMH, "km/h"},
    {TX_SET_MPH, "mph"},
    {TX_SET_SPEED, "Geschwindigkeit:"},
};

// Starts from the built-in tables and replaces only the German slot, so every other language keeps
// its built-in texts.
LanguageTables TablesWithGerman() {
  LanguageTables tables = BuiltInLanguageTables();
  tables.translations[static_cast<int>(LanguageId::German)] = kGerman;
  return tables;
}

struct SettingsWindowTest : ::testing::Test {
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  TextTable texts{TablesWithGerman()};
  PersistedState stored;

  // Applies English with the stored settings, so captions start in English whatever language
  // PersistedState names.
  void SetUp() override { texts.ApplyLanguage(LanguageId::English, stored.settings); }
};

TEST_F(SettingsWindowTest, OpensWithTheStoredChoicesAndTheLanguagesInAlphabeticalOrder) {
  // By the expectations, bytes 0 to 3 give the speed, temperature, pressure and airflow
  // selections, byte 5 the period (7) and byte 6 the colour (4).
  stored.settings.bytes = {1, 1, 2, 1, 0, 7, 4, 0, 0, 0};
  stored.language = static_cast<std::uint16_t>(LanguageId::German);
  SettingsWindow dialog(texts, scheduler, stored);
  const SettingsWindowState& s = dialog.State();
  EXPECT_EQ(s.caption, "Settings");
  EXPECT_EQ(s.periodLabel, "Highlighting period (sec):");
  EXPECT_EQ(s.okText, "Ok");
  EXPECT_EQ(s.cancelText, "Cancel");
  EXPECT_EQ(s.pressureItems, (std::vector<std::string>{"kPa", "mmHg", "inHg", "psig"}));
  EXPECT_EQ(s.temperatureItems, (std::vector<std::string>{"°C", "°F"}));
  EXPECT_EQ(
      s.languageItems,
      (std::vector<std::string>{"Czech", "English", "French", "German", "Hungarian", "Indonesia",
                                "Italian", "Poland", "Russian", "Slovenská", "Spanish", "Türkçe"}));
  // Language is 3 because that is German's position in the alphabetical list, not its LanguageId.
  EXPECT_EQ((std::vector<int>{s.speed, s.temperature, s.pressure, s.airflow, s.language}),
            (std::vector<int>{1, 1, 2, 1, 3}));
  EXPECT_EQ(s.periodText, "7");
  EXPECT_EQ(s.colour, 4);
  EXPECT_TRUE(s.colourEnabled);
  // Constructing the dialog already starts its timer.
  EXPECT_TRUE(scheduler.IsTimerRunning(SettingsWindow::kTimerId));
}

TEST_F(SettingsWindowTest, ThePeriodFieldTakesDigitsOnlyUpToTen) {
  // Each case gives the typed text, the text the field then shows, and the stored period.
  // Non-digits are dropped, so "-4" gives 4. An empty result shows "0". Anything above ten clamps
  // to 10, including input too long for an int.
  const struct {
    const char* typed;
    const char* shown;
    int period;
  } cases[] = {{"", "0", 0},   {"25", "10", 10},          {"10", "10", 10}, {"7", "7", 7},
               {"0", "0", 0},  {"99999999999", "10", 10}, {"3x", "3", 3},   {"abc", "0", 0},
               {"-4", "4", 4}, {"11", "10", 10}};
  for (const auto& c : cases) {
    // A fresh dialog per case, so one case's period cannot carry into the next.
    SettingsWindow dialog(texts, scheduler, stored);
    dialog.SetPeriodText(c.typed);
    EXPECT_EQ(dialog.State().periodText, c.shown) << '"' << c.typed << '"';
    EXPECT_EQ(dialog.WorkingSettings().HighlightPeriod(), c.period) << '"' << c.typed << '"';
  }
}

TEST_F(SettingsWindowTest, PeriodZeroSwitchesHighlightingOffAndAnyOtherBackOnAtYellow) {
  SettingsWindow dialog(texts, scheduler, stored);
  dialog.SelectColour(5);  // pink
  EXPECT_EQ(dialog.WorkingColour(), 0xFF00FFu);

  // Period 0 disables the colour, forces index 6 (white) and writes 6 into the highlight position
  // as well.
  dialog.SetPeriodText("");
  EXPECT_FALSE(dialog.State().colourEnabled);
  EXPECT_EQ(dialog.State().colour, 6);
  EXPECT_EQ(dialog.WorkingColour(), 0xFFFFFFu);
  EXPECT_EQ(dialog.WorkingSettings().HighlightPosition(), 6);
  dialog.SelectColour(2);  // locked while off
  EXPECT_EQ(dialog.State().colour, 6);

  // Going from zero to a nonzero period re-enables the colour at index 0. A later nonzero period
  // keeps the user's choice.
  dialog.SetPeriodText("3");
  EXPECT_TRUE(dialog.State().colourEnabled);
  EXPECT_EQ(dialog.State().colour, 0);
  EXPECT_EQ(dialog.WorkingColour(), 0x00FFFFu);
  dialog.SelectColour(2);
  dialog.SetPeriodText("4");  // still on: the choice stays
  EXPECT_EQ(dialog.State().colour, 2);
  EXPECT_EQ(dialog.WorkingColour(), 0x00FF00u);

  // Byte 5 is the period, so a stored zero opens with the colour disabled.
  stored.settings.bytes[5] = 0;
  SettingsWindow off(texts, scheduler, stored);
  EXPECT_FALSE(off.State().colourEnabled);
}

TEST_F(SettingsWindowTest, ALanguageChangeWhileOpenRefillsTheUnitListsOnTheNextTick) {
  SettingsWindow dialog(texts, scheduler, stored);
  dialog.SelectSpeed(1);
  // Index 7 is past the two temperature items, so the selection stays 0.
  dialog.SelectTemperature(7);  // not in the list: ignored
  texts.ApplyLanguage(LanguageId::German, stored.settings);
  // Until the timer fires, the list still holds the English text.
  EXPECT_EQ(dialog.State().speedItems[0], "Km/h");
  // One timer period refills the unit lists and labels, keeps the selected indices and clears the
  // pending Settings refresh.
  clock.AdvanceBy(SettingsWindow::kTimerMs);
  EXPECT_EQ(dialog.State().speedItems, (std::vector<std::string>{"km/h", "mph"}));
  EXPECT_EQ(dialog.State().speedLabel, "Geschwindigkeit:");
  EXPECT_EQ(dialog.State().speed, 1);
  EXPECT_EQ(dialog.State().temperature, 0);
  EXPECT_EQ(dialog.State().languageItems[3], "German");  // never translated
  EXPECT_FALSE(texts.IsRefreshPending(TextGroup::Settings));
}

TEST_F(SettingsWindowTest, TheListPositionOfGermanGivesLanguageNine) {
  SettingsWindow dialog(texts, scheduler, stored);
  dialog.SelectLanguage(3);
  EXPECT_EQ(dialog.WorkingLanguage(), 9);
  // Index 12 is past the twelve-item list, so the working language stays 9.
  dialog.SelectLanguage(12);
  EXPECT_EQ(dialog.WorkingLanguage(), 9);
  dialog.Ok();
  EXPECT_TRUE(dialog.IsDone());
  EXPECT_TRUE(dialog.Accepted());
  // Ok ends and accepts the dialog and stops its timer.
  EXPECT_FALSE(scheduler.IsTimerRunning(SettingsWindow::kTimerId));
}

TEST_F(SettingsWindowTest, ADamagedStoredChoiceSelectsNothingUntilTheUserChooses) {
  // Byte 0 (9) is past the speed items, byte 2 (4) past the four pressure units and byte 6 (7)
  // past the colours. Each therefore shows -1.
  stored.settings.bytes = {9, 0, 4, 0, 0, 5, 7, 0, 0, 0};
  SettingsWindow dialog(texts, scheduler, stored);
  EXPECT_EQ(dialog.State().speed, -1);
  EXPECT_EQ(dialog.State().pressure, -1);
  EXPECT_EQ(dialog.State().colour, -1);
  dialog.SelectSpeed(0);
  EXPECT_EQ(dialog.WorkingSettings().SpeedUnit(), 0);
  dialog.Cancel();
  EXPECT_FALSE(dialog.Accepted());
}

}  // namespace

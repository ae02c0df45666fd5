/*
 * Drives TextTable::ApplyLanguage with tiny fixed tables so the order in which it fills its text
 * store can be read off the results. The order is: the English parts in sequence, then the common
 * defaults, then the chosen language's non-empty entries, then model lists, the versioned title
 * and the unit labels. Each apply rebuilds the store from English, so texts of an earlier language
 * never survive a switch. The tests also cover the font character set, the fallback for unknown
 * language values, the per-group refresh flags, and reads past the last id.
 */
#include <gtest/gtest.h>

#include <string>

#include "lang/text_table.h"
#include "support/units.h"

namespace {

// Small hand-made tables, so that each step of ApplyLanguage leaves its own mark.
class TextTableOrder : public ::testing::Test {
 protected:
  // English is split over two parts. This first part also holds the TX_SET_* unit strings that
  // ApplyLanguage copies into the TX_UNIT_* slots, so editing them changes the expectations in
  // UnitLabelsFollowTheSettings.
  static constexpr TextEntry kEnglishA[] = {
      {TX_TITLE, "Title"},
      {TX_CONNECT, "Connect"},
      {TX_CLOSE, "Close"},
      {TX_TO_FI_ECU, "english"},
      {TX_SET_KMH, "Km/h"},
      {TX_SET_MPH, "MPH"},
      {TX_SET_CELSIUS, "°C"},
      {TX_SET_FAHRENHEIT, "°F"},
      {TX_SET_KPA, "kPa"},
      {TX_SET_MMHG, "mmHg"},
      {TX_SET_INHG, "inHg"},
      {TX_SET_PSIG, "psig"},
      {TX_SET_GRAMS_PER_SECOND, "g/s"},
      {TX_SET_POUNDS_PER_MINUTE, "lb/min"},
  };
  // Repeats TX_CLOSE. The tests expect this later part to win, which is how they prove the parts
  // are applied in order.
  static constexpr TextEntry kEnglishB[] = {{TX_CLOSE, "Close (second part)"}};
  // TX_TO_FI_ECU is also "english" in kEnglishA. Reading "common" afterwards shows the defaults
  // are applied after English and before any language.
  static constexpr TextEntry kCommon[] = {{TX_TO_FI_ECU, "common"}, {TX_SET_OK, "Ok"}};
  // The TX_MODELS_LIST_1 entry here must be overwritten by the model lists, and the empty TX_CLOSE
  // must not replace the English text.
  static constexpr TextEntry kGerman[] = {
      {TX_TITLE, "Titel"},
      {TX_CONNECT, "Verbinden"},
      {TX_SET_OK, "OK-de"},
      {TX_SET_KMH, "km/h-de"},
      {TX_MODELS_LIST_1, "a translated model list"},
      {TX_CLOSE, ""},  // not filled in yet
  };
  // Russian translates a single slot, so after switching from German every other slot must read
  // English again.
  static constexpr TextEntry kRussian[] = {{TX_CONNECT, "Подключить"}};

  TextTableOrder() : table_(MakeTables()) {}

  // Only the German and Russian translation slots are filled; every other index stays empty. Model
  // list 0 gets a distinctive string, and TX_MODELS_LIST_1 is expected to show it.
  static LanguageTables MakeTables() {
    LanguageTables tables;
    tables.english = {kEnglishA, kEnglishB};
    tables.commonDefaults = kCommon;
    // Translations are indexed by the integer value of LanguageId, not by list position.
    tables.translations[static_cast<int>(LanguageId::German)] = kGerman;
    tables.translations[static_cast<int>(LanguageId::Russian)] = kRussian;
    for (int i = 0; i < kModelListCount; ++i) {
      tables.modelLists[i] = i == 0 ? "ZG1400 (2007-2009)" : "other";
    }
    return tables;
  }

  TextTable table_;
};

TEST_F(TextTableOrder, EachStepOverwritesTheOneBefore) {
  table_.ApplyLanguage(LanguageId::English, UserSettings{});
  EXPECT_EQ(table_.Text(TX_CLOSE), "Close (second part)");  // English parts in order
  EXPECT_EQ(table_.Text(TX_TO_FI_ECU), "common");           // common defaults after English
  EXPECT_EQ(table_.Text(TX_SET_OK), "Ok");

  table_.ApplyLanguage(LanguageId::German, UserSettings{});
  EXPECT_EQ(table_.Text(TX_CONNECT), "Verbinden");  // the language after the common defaults
  EXPECT_EQ(table_.Text(TX_SET_OK), "OK-de");
  EXPECT_EQ(table_.Text(TX_TO_FI_ECU), "common");
  // German's own text for this slot is replaced, because model lists are copied after the language
  // table.
  EXPECT_EQ(table_.Text(TX_MODELS_LIST_1), "ZG1400 (2007-2009)");  // model lists come later
  // The default settings pick speed label 0, which is taken from TX_SET_KMH after German overwrote
  // it. That yields "km/h-de" rather than "Km/h".
  EXPECT_EQ(table_.Text(TX_UNIT_SPEED), "km/h-de");  // units from the language just applied
}

TEST_F(TextTableOrder, ASlotTheLanguageLeavesOutShowsEnglish) {
  table_.ApplyLanguage(LanguageId::German, UserSettings{});
  // German's TX_CLOSE is the empty string, and an empty entry leaves the English text in place.
  EXPECT_EQ(table_.Text(TX_CLOSE), "Close (second part)");  // an empty translation too
  EXPECT_EQ(table_.Text(TX_TO_FI_ECU), "common");

  // Switching away drops every translated text, including the ones the next language lacks.
  table_.ApplyLanguage(LanguageId::Russian, UserSettings{});
  EXPECT_EQ(table_.Text(TX_CONNECT), "Подключить");
  // Russian has no TX_TITLE, so the plain title comes from English. Nothing of German's "Titel" is
  // left.
  EXPECT_EQ(table_.Text(TX_TITLE_PLAIN), "Title");
  EXPECT_EQ(table_.Text(TX_SET_OK), "Ok");
  EXPECT_EQ(table_.Text(TX_UNIT_SPEED), "Km/h");
  table_.ApplyLanguage(LanguageId::English, UserSettings{});
  EXPECT_EQ(table_.Text(TX_CONNECT), "Connect");
}

// Six applies, including repeats of the same language. The version suffix still appears once, so
// it is added to a freshly rebuilt title rather than to the previous result.
TEST_F(TextTableOrder, TheVersionIsAppendedExactlyOnce) {
  for (LanguageId language : {LanguageId::English, LanguageId::German, LanguageId::German,
                              LanguageId::Russian, LanguageId::English, LanguageId::English}) {
    table_.ApplyLanguage(language, UserSettings{});
  }
  EXPECT_EQ(table_.Text(TX_TITLE), "Title V2.0.3.2");
  EXPECT_EQ(table_.Text(TX_TITLE_PLAIN), "Title");
  table_.ApplyLanguage(LanguageId::German, UserSettings{});
  EXPECT_EQ(table_.Text(TX_TITLE), "Titel V2.0.3.2");
  EXPECT_EQ(table_.Text(TX_TITLE_PLAIN), "Titel");
}

TEST_F(TextTableOrder, RussianFontsUseCharacterSet204UntilTheNextLanguage) {
  // A table that has never applied a language reports character set 1.
  EXPECT_EQ(table_.FontCharset(), 1);
  table_.ApplyLanguage(LanguageId::Russian, UserSettings{});
  EXPECT_EQ(table_.FontCharset(), 204);
  EXPECT_EQ(table_.CurrentLanguage(), LanguageId::Russian);
  table_.ApplyLanguage(LanguageId::German, UserSettings{});
  EXPECT_EQ(table_.FontCharset(), 1);
}

TEST_F(TextTableOrder, AnUnknownLanguageValueIsTakenAsEnglish) {
  table_.ApplyLanguage(LanguageId::German, UserSettings{});
  // 200 is no LanguageId value. Both CurrentLanguage and the texts fall back to English, replacing
  // German.
  table_.ApplyLanguage(static_cast<LanguageId>(200), UserSettings{});
  EXPECT_EQ(table_.CurrentLanguage(), LanguageId::English);
  EXPECT_EQ(table_.Text(TX_CONNECT), "Connect");
}

TEST_F(TextTableOrder, ApplyingMarksEveryGroupForRelabelling) {
  // A freshly built table flags no group until a language has been applied.
  EXPECT_FALSE(table_.IsRefreshPending(TextGroup::MainWindow));  // empty store: nothing to show
  table_.ApplyLanguage(LanguageId::English, UserSettings{});
  for (int group = 0; group < kTextGroupCount; ++group) {
    EXPECT_TRUE(table_.IsRefreshPending(static_cast<TextGroup>(group))) << group;
  }
  // Clearing one group leaves the others flagged. The next ApplyLanguage flags it again, even for
  // the same language.
  table_.MarkRefreshed(TextGroup::ItemListLive);
  EXPECT_FALSE(table_.IsRefreshPending(TextGroup::ItemListLive));
  EXPECT_TRUE(table_.IsRefreshPending(TextGroup::ItemListCodes));
  table_.ApplyLanguage(LanguageId::English, UserSettings{});
  EXPECT_TRUE(table_.IsRefreshPending(TextGroup::ItemListLive));
}

// Expected label for each unit kind under one set of settings.
struct UnitCase {
  UserSettings settings;
  const char* speed;
  const char* temperature;
  const char* pressure;
  const char* airflow;
};

TEST_F(TextTableOrder, UnitLabelsFollowTheSettings) {
  // From these rows, Units takes speed, temperature, pressure and airflow indices in that order.
  // Speed, temperature and airflow have two labels each; pressure has four (kPa, mmHg, inHg,
  // psig).
  const UnitCase cases[] = {
      {Units(0, 0, 0, 0), "Km/h", "°C", "kPa", "g/s"},
      {Units(1, 1, 1, 1), "MPH", "°F", "mmHg", "lb/min"},
      {Units(0, 0, 2, 0), "Km/h", "°C", "inHg", "g/s"},
      {Units(1, 0, 3, 1), "MPH", "°C", "psig", "lb/min"},
  };
  for (const UnitCase& c : cases) {
    table_.ApplyLanguage(LanguageId::English, c.settings);
    EXPECT_EQ(table_.Text(TX_UNIT_SPEED), c.speed);
    EXPECT_EQ(table_.Text(TX_UNIT_TEMPERATURE), c.temperature);
    EXPECT_EQ(table_.Text(TX_UNIT_PRESSURE), c.pressure);
    EXPECT_EQ(table_.Text(TX_UNIT_AIRFLOW), c.airflow);
  }
  // A setting outside its list leaves the label it had.
  table_.ApplyLanguage(LanguageId::English, Units(2, 2, 4, 2));
  // Units(2, 2, 4, 2) puts every index one past its last label. The labels keep the values from
  // the last row above, so an out-of-range index is skipped rather than cleared.
  EXPECT_EQ(table_.Text(TX_UNIT_SPEED), "MPH");
  EXPECT_EQ(table_.Text(TX_UNIT_TEMPERATURE), "°C");
  EXPECT_EQ(table_.Text(TX_UNIT_PRESSURE), "psig");
  EXPECT_EQ(table_.Text(TX_UNIT_AIRFLOW), "lb/min");
}

TEST_F(TextTableOrder, AnIdOutsideTheStoreReadsEmpty) {
  table_.ApplyLanguage(LanguageId::English, UserSettings{});
  // kTextIdCount is one past the last valid id, and 60000 is far beyond it. Both read as an empty
  // string.
  EXPECT_EQ(table_.Text(kTextIdCount), "");
  EXPECT_EQ(table_.Text(static_cast<TextId>(60000)), "");
}

}  // namespace

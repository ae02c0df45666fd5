#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lang/text_table.h"

namespace {

class BuiltInTexts : public ::testing::Test {
 protected:
  BuiltInTexts() { table_.ApplyLanguage(LanguageId::English, UserSettings{}); }
  TextTable table_;
};

TEST_F(BuiltInTexts, EverySlotHasTextInEveryLanguage) {
  for (int value = 0; value < kLanguageCount; ++value) {
    table_.ApplyLanguage(static_cast<LanguageId>(value), UserSettings{});
    for (int id = 0; id < kTextIdCount; ++id) {
      if (id != TX_DTC_NONE) {
        EXPECT_FALSE(table_.Text(static_cast<TextId>(id)).empty())
            << "language " << value << ", slot " << id;
      }
    }
  }
}

TEST_F(BuiltInTexts, TheEnglishTableAssignsEachSlotOnce) {
  std::set<int> seen;
  for (TextEntries part : BuiltInLanguageTables().english) {
    for (const TextEntry& entry : part) {
      EXPECT_TRUE(seen.insert(entry.id).second) << "slot " << entry.id << " assigned twice";
    }
  }
}

struct ExactText {
  TextId id;
  std::string text;
};

// The English texts are the program's own and are used exactly as they stand. The blank after
// "Time: " and the one before "sec" make the main window's "Time: 0.00  sec"; the 24 blanks clear a
// status line; a code's description keeps its trailing blanks; "\n\r" stays "\n\r". Every
// translation copies these blanks and line breaks (the Translations tests hold it to them), the
// dump the automation mode writes carries them byte for byte to the scripts that compare it, and
// a column layout is read piece by piece as "caption,width;". Tidying a blank, adding a missing
// one ("yearin") or turning a line break round changes what users and scripts see, so each case
// here stays as the program shows it.
TEST_F(BuiltInTexts, TextsKeepTheirOddSpacingAndLineBreaks) {
  const ExactText cases[] = {
      {TX_TITLE, "Tesmar motorcycles, ATVs and Jet-Skis V2.0.3.2"},
      {TX_TITLE_PLAIN, "Tesmar motorcycles, ATVs and Jet-Skis"},
      {TX_BLANK, std::string(24, ' ')},
      {TX_TIME, "Time: "},
      {TX_SEC, " sec"},
      {TX_NOT_SAVED, "Last session was not saved!\n\rWould you like to continue?"},
      {TX_ECU_UNSUPPORTED,
       "This ECU is not supported at this time, but we will resolve it as soon as possible.Please "
       "send the ECU ID shown on the screen along with the bike model/yearin an email to: "
       "support@tesmar.example"},
      {TX_FB_ALREADY_EXISTS, "already exists.\n\rWould you like to overwrite this file ?"},
      {TX_SET_CELSIUS,
       "\xC2\xB0"
       "C"},
      {TX_LIVE_UNIT_MICROSECONDS, "\xC2\xB5s"},
      {TX_FREEZE_CODE_COLUMNS, "Error No.:,60;Detected failure condition:"},
      {TX_FREEZE_FRAME_COLUMNS,
       "TPS(\xC2\xB0):,50;IAP(mmHg):,70;ET(\xC2\xB0"
       "C):,60;IAT(\xC2\xB0"
       "C):,60;AP(mmHg):,70;"
       "ES(rpm):,60;BV(V):,60;GP:,40;VSS(km/h):,70;"},
      {TX_DTC_P1527, "Engine Overheat Warning "},
      {TX_DTC_P1645, "[Test DTC] Rear wheel speed sensor wiring abnormal (open, shortage)  "},
      {TX_MODELS_LIST_5, "ZG1400 (2007-2009)"},
      {TX_ABOUT_WEB, kMakerWebAddress},
      {TX_UNIT_PRESSURE, "kPa"},
  };
  for (const ExactText& c : cases) {
    EXPECT_EQ(table_.Text(c.id), c.text) << "slot " << c.id;
  }
  const std::string& help = table_.Text(TX_GRAPH_HELP_TEXT);
  EXPECT_EQ(help.size(), 971u);
  EXPECT_EQ(help.substr(0, 24), "\n\rScale the Time axis:\n\r");
  EXPECT_NE(help.find("Press the ''Reset view'' button.\n\r\r\rNotes:"), std::string::npos);
  EXPECT_NE(help.find("real-time or recorded\r\n     sessions."), std::string::npos);
  EXPECT_NE(table_.Text(TX_MODELS_LIST_2).find("VN1500 (2002-2003), \rVN1600"), std::string::npos);
}

struct CodeCase {
  int number;
  const char* description;
};

TEST_F(BuiltInTexts, TroubleCodeDescriptionsByNumber) {
  const CodeCase cases[] = {
      {115, "Water temperature sensor malfunction, wiring open or short"},
      {1530, "VVT malfunction"},
      {5013, "Rear Inlet Valve Trouble (Open, Shortage)"},
      {5093, "Over Speed"},
      {500, "Speed Sensor Circuit Malfunction"},
      {720, "Speed Sensor Circuit Malfunction"},
      {511, "Idle Air Control System Malfunction"},  // the common default replaces it
      {0, ""},
      {1000, ""},   // P1000: no text
      {5094, ""},   // past the table
      {16665, ""},  // the largest number four nibbles give
      {-1, ""},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(table_.TroubleCodeDescription(c.number), c.description) << "P" << c.number;
  }
  int withText = 0;
  std::set<int> ids;
  for (int number = 0; number <= 16665; ++number) {
    if (auto id = TroubleCodeTextId(number)) {
      ++withText;
      ids.insert(*id);
      EXPECT_EQ(GroupOf(*id), TextGroup::TroubleCodes);
      EXPECT_FALSE(table_.TroubleCodeDescription(number).empty());
    }
  }
  EXPECT_EQ(withText, 182);
  EXPECT_EQ(ids.size(), 182u);
}

TEST(TextGroups, EachSlotBelongsToItsWindow) {
  const std::pair<TextId, TextGroup> cases[] = {
      {TX_FB_NO_PERMISSION, TextGroup::FileBrowser},
      {TX_FB_FILE_TYPE, TextGroup::FileBrowser},
      {TX_DTC_NONE, TextGroup::TroubleCodes},
      {TX_DTC_P5093, TextGroup::TroubleCodes},
      {TX_UNIT_SPEED, TextGroup::Units},
      {TX_UNIT_AIRFLOW, TextGroup::Units},
      {TX_TITLE, TextGroup::MainWindow},
      {TX_DOWNLOADING, TextGroup::MainWindow},
      {TX_LIVE_ENGINE_SPEED, TextGroup::LiveData},
      {TX_LIVE_UNIT_DEGREE, TextGroup::LiveData},
      {TX_ABS_COLUMNS, TextGroup::Abs},
      {TX_ABS_STORED_ERRORS, TextGroup::Abs},
      {TX_ET_THROTTLE_SENSOR, TextGroup::ErrorCounters},
      {TX_ET_UNIT, TextGroup::ErrorCounters},
      {TX_AT_IS_RUNNING, TextGroup::ActiveTests},
      {TX_AT_AIR_INTAKE_SOLENOID, TextGroup::ActiveTests},
      {TX_FREEZE_CODE_COLUMNS, TextGroup::FreezeFrames},
      {TX_FREEZE_THIRD_ERROR, TextGroup::FreezeFrames},
      {TX_ITEM_ENGINE_SPEED, TextGroup::ItemListLive},
      {TX_ITEM_UNIT_HOURS, TextGroup::ItemListLive},
      {TX_ITEM_CODES_FAILURE_COLUMNS, TextGroup::ItemListCodes},
      {TX_ITEM_CODES_FAIL_CAMSHAFT_ANGLE_SENSOR, TextGroup::ItemListCodes},
      {TX_ABOUT_CAPTION, TextGroup::About},
      {TX_ABOUT_TEXT, TextGroup::About},
      {TX_MODELS_CAPTION, TextGroup::Models},
      {TX_MODELS_LIST_12, TextGroup::Models},
      {TX_SET_CAPTION, TextGroup::Settings},
      {TX_SET_CANCEL, TextGroup::Settings},
      {TX_GRAPH_CAPTION, TextGroup::Graph},
      {TX_GRAPH_HELP_TEXT, TextGroup::Graph},
  };
  for (const auto& [id, group] : cases) {
    EXPECT_EQ(GroupOf(id), group) << "slot " << id;
  }
}

}  // namespace

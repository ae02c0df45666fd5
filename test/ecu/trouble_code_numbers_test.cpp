/*
 * Checks how two trouble-code bytes become a number, a "P" code and an English description, how
 * numbers are padded to four digits, that numbers without an entry give the empty text, and how a
 * column layout string splits into captions and widths. The fixture applies English before each
 * test so the descriptions have a table to read.
 */
#include "ecu/trouble_code_numbers.h"

#include <gtest/gtest.h>

#include "lang/text_table.h"

namespace {

class TroubleCodes : public testing::Test {
 protected:
  void SetUp() override { texts.ApplyLanguage(LanguageId::English, UserSettings{}); }

  TextTable texts;
};

TEST_F(TroubleCodes, TwoBytesGiveTheNumberTheCodeAndItsText) {
  struct Case {
    std::uint8_t hi;
    std::uint8_t lo;
    int number;
    const char* code;
    const char* description;
  };
  const Case cases[] = {
      {0x01, 0x15, 115, "P0115", "Water temperature sensor malfunction, wiring open or short"},
      {0x41, 0x15, 115, "P0115", "Water temperature sensor malfunction, wiring open or short"},
      {0xC1, 0x15, 115, "P0115", "Water temperature sensor malfunction, wiring open or short"},
      {0x15, 0x30, 1530, "P1530", "VVT malfunction"},
      {0x15, 0x54, 1554, "P1554", "Knock detection warning"},
      {0x00, 0x30, 30, "P0030", "HO2S Heater Control Circuit (Bank 1 Sensor 1)"},
      {0x00, 0x00, 0, "P0000", ""},     // entry 0: the empty text
      {0x00, 0x07, 7, "P0007", ""},     // a number with no text
      {0x0A, 0x00, 1000, "P1000", ""},  // a nibble above 9 counts its value times the weight
      {0x00, 0xAB, 111, "P0111", "High Air Temperature Warnings"},
      {0x3F, 0xFF, 4665, "P4665", ""},  // the largest number two bytes give
  };
  // The low six bits of the first byte and the second byte are four nibbles weighted 1000, 100, 10
  // and 1: 0x15 0x30 gives 1530, 0x0A 0x00 gives 10 x 100 = 1000, and 0x3F 0xFF gives 3000 + 1500
  // + 150 + 15 = 4665; 0x41 and 0xC1 drop their top bits and match 0x01.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.hi} << " " << int{c.lo});
    EXPECT_EQ(TroubleCodeNumber(c.hi, c.lo), c.number);
    const ShownTroubleCode shown = ShowTroubleCode(texts, c.hi, c.lo);
    EXPECT_EQ(shown.code, c.code);
    EXPECT_EQ(shown.description, c.description);
  }
}

TEST_F(TroubleCodes, NumbersOfEveryWidthArePaddedToFourDigits) {
  EXPECT_EQ(TroubleCodeText(0), "P0000");
  EXPECT_EQ(TroubleCodeText(9), "P0009");
  EXPECT_EQ(TroubleCodeText(10), "P0010");
  EXPECT_EQ(TroubleCodeText(99), "P0099");
  EXPECT_EQ(TroubleCodeText(100), "P0100");
  EXPECT_EQ(TroubleCodeText(999), "P0999");
  EXPECT_EQ(TroubleCodeText(1000), "P1000");
  // Five digits are not cut to four.
  EXPECT_EQ(TroubleCodeText(12345), "P12345");  // past the table: the digits as they are
  EXPECT_EQ(texts.TroubleCodeDescription(12345), "");
}

TEST_F(TroubleCodes, NumbersOutsideTheTableGiveTheEmptyText) {
  EXPECT_EQ(texts.TroubleCodeDescription(5093), "Over Speed");  // the table's last entry
  // 5094 is one past the last entry; -1 checks the lower bound.
  for (const int number : {5094, 9999, -1}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(texts.TroubleCodeDescription(number), "");
  }
}

// Pairs end at ';', and the width follows a pair's last comma, so a caption may hold commas; a
// missing or non-numeric width is 0, an empty piece adds no column, and an empty layout none.
TEST(ColumnLayout, SplitsCaptionsAndWidths) {
  struct Case {
    const char* layout;
    std::vector<ListColumn> columns;
  };
  const Case cases[] = {
      {"Error No.:,60;Detected failure condition:,890;",
       {{"Error No.:", 60}, {"Detected failure condition:", 890}}},
      {"TPS(°):,50;GP:,40;", {{"TPS(°):", 50}, {"GP:", 40}}},
      {"Error No.:,60;Detected failure condition:",  // no width on the last pair
       {{"Error No.:", 60}, {"Detected failure condition:", 0}}},
      {"A, b:,70;", {{"A, b:", 70}}},  // the width follows the last comma
      {"A:,wide;;B:,5", {{"A:", 0}, {"B:", 5}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(ParseColumnLayout(c.layout), c.columns);
  }
}

}  // namespace

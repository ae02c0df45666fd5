/*
 * Checks how a reply to a polled live-data identifier becomes shown text, a number, an ON/OFF or
 * Normal/Abnormal word and a live row. Most cases run through one parameterized test fed by
 * tables: each row gives a profile, an identifier, the value bytes, the unit settings and the
 * expected text, or nullptr where that profile must decode nothing. Separate tests cover the rest:
 * a part number that changes one profile's result, the number read back from the text, and unknown
 * inputs. They also check how value bytes are cut from a raw report by its length byte, and how
 * replies are sorted into value, other value, refused, pending or none.
 */
#include "ecu/polled_reply_decoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ecu/polled_live_rows.h"
#include "support/frames.h"
#include "support/units.h"

namespace {

// An input report holding the ECU's 0x61 reply for lid with the given value bytes.
HidReport Reply(std::uint8_t lid, std::initializer_list<std::uint8_t> bytes) {
  // 0x61 is the positive answer to the 0x21 request (request plus 0x40), the service the negative
  // replies below refuse; the identifier follows, then the value bytes.
  std::vector<std::uint8_t> data{0x61, lid};
  data.insert(data.end(), bytes);
  return EcuReply(0x11, data);
}

// Units takes the speed, temperature and pressure settings in that order, as CaseName reads them
// back; zero is km/h, °C and kPa.
const UserSettings kMetric = Units(0, 0, 0);
const UserSettings kImperial = Units(1, 1, 1);  // mph, °F, mmHg

struct DecodeCase {
  const char* profile;
  std::uint8_t lid;
  // Only the value bytes, without 0x61 and the identifier; a word is read high byte first, so
  // {0x03, 0x38} is 824.
  std::vector<std::uint8_t> bytes;
  UserSettings units;
  const char* text;  // nullptr: not decoded
};

constexpr char kHex[] = "0123456789ABCDEF";

// Two uppercase hex digits per byte, high nibble first: {0x03, 0x38} gives "0338".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

// "P20001_Lid8_0338_InHg": the profile, the identifier, the value bytes and the units not metric.
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info) {
  // GoogleTest needs each name in an instantiation to be unique and made of letters, digits and
  // underscores, so the profile, the decimal identifier and the hex bytes all go in, and rows
  // differing only in units are told apart by the suffixes.
  const DecodeCase& c = info.param;
  std::string name =
      std::string("P") + c.profile + "_Lid" + std::to_string(c.lid) + "_" + Hex(c.bytes);
  if (c.units == kImperial) {
    return name + "_Imperial";
  }
  if (c.units.SpeedUnit() == 1) {
    name += "_Mph";
  }
  if (c.units.TemperatureUnit() == 1) {
    name += "_Fahrenheit";
  }
  // Indexed by the pressure setting; setting 0 adds nothing, so an all-metric row has no unit
  // suffix.
  constexpr const char* kPressure[] = {"", "_MmHg", "_InHg", "_Psig"};
  if (c.units.PressureUnit() < std::size(kPressure)) {
    name += kPressure[c.units.PressureUnit()];
  }
  return name;
}

// GoogleTest finds this overload by argument-dependent lookup and prints it for a failing
// parameter; int{} shows the identifier as a number, not a character.
void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.profile << " LID " << int{c.lid} << " bytes " << Hex(c.bytes) << " -> "
       << (c.text == nullptr ? "not decoded" : c.text);
}

// Every profile decodes through one table walk: its own deviations, those of the profile it
// follows, then its base table. A wrong link in that chain shows as a wrong text here.
class PolledReplyDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PolledReplyDecoding, GivesTheProfilesTextOnTheIdentifiersRow) {
  const DecodeCase& c = GetParam();
  // Every row uses part number "21175-0001"; the part number that changes profile "20005" is
  // tested on its own.
  const auto value = DecodePolledReply(c.profile, "21175-0001", c.lid, c.bytes, c.units);
  if (c.text == nullptr) {
    EXPECT_FALSE(value.has_value());
    return;
  }
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->text, c.text);
  // The row is checked against PolledLiveRowOfLid for every decoded case, whatever the profile or
  // units.
  EXPECT_EQ(value->row, PolledLiveRowOfLid(c.lid));
}

// Profile "20001": 16-bit words, the base of "20003", "20005", "20008", "20009" and "30003".
const DecodeCase kReferenceTable[] = {
    {"20001", 9, {0x0C, 0x80}, kMetric, "12500"},
    {"20001", 6, {0x00, 120}, kMetric, "80"},
    {"20001", 6, {0x00, 120}, kImperial, "176"},
    {"20001", 7, {0x00, 0x00}, kMetric, "-40"},
    {"20001", 12, {0x00, 100}, kMetric, "100"},
    {"20001", 12, {0x00, 100}, kImperial, "62"},
    {"20001", 8, {0x03, 0x38}, kMetric, "101"},        // W 824: 101.927 kPa
    {"20001", 5, {0x03, 0x38}, kImperial, "764"},      // 764.45 mmHg
    {"20001", 8, {0x03, 0x38}, Units(0, 0, 2), "30"},  // inHg
    {"20001", 8, {0x03, 0x38}, Units(0, 0, 3), "14"},  // psig
    {"20001", 4, {0x03, 0xE8}, kMetric, "4.882"},      // W 1000
    {"20001", 10, {0x02, 0xBC}, kMetric, "12.82"},     // W 700: 12.817
    {"20001", 11, {0x07, 0x03}, kMetric, "3"},         // B8
    {"20001", 22, {0x01, 0x2C}, kMetric, "10.00"},     // 300 x 0.1 - 20
    {"20001", 14, {0x09, 0xC4}, kMetric, "10"},        // 2500 x 0.004
    {"20001", 30, {0x00, 0xC8}, kMetric, "2000"},
    {"20001", 68, {0x0E, 0x11}, kMetric, "3601"},  // plain number here
    {"20001", 71, {0x00, 0x64}, kMetric, "500"},
    {"20001", 95, {200, 0xFF}, kMetric, "3.906"},    // B7 only
    {"20001", 140, {0x03, 0x38}, kMetric, nullptr},  // supercharger: not this ECU
    {"20001", 158, {0x10, 0x00}, kMetric, nullptr},
};
// Word 824 ({0x03, 0x38}) shows as 101 kPa, 30 inHg or 14 psig on identifier 8 and as 764 mmHg on
// identifier 5; 120 on identifier 6 shows 80 metric, 176 imperial. Identifiers 140 and 158 decode
// nothing here, so the profiles that show them add them themselves.
INSTANTIATE_TEST_SUITE_P(ReferenceTable, PolledReplyDecoding, ::testing::ValuesIn(kReferenceTable),
                         CaseName);

// What the profiles built on "20001" decode otherwise, and the identifiers they add.
const DecodeCase kSixteenBitDeviations[] = {
    {"20003", 10, {0x03, 0x8E}, kMetric, "12.82"},  // (910 - 210) x 0.01831055
    {"20001", 10, {0x03, 0x8E}, kMetric, "16.66"},  // the reference for comparison
    {"20003", 140, {0x03, 0x38}, kMetric, nullptr},
    {"20005", 30, {200, 0x00}, kMetric, "56"},  // B7 x 0.78125 - 100
    {"20005", 95, {200, 0x00}, kMetric, "0.976"},
    {"20005", 68, {0x00, 100}, kMetric, "100"},  // any other part number
    {"20005", 140, {0x03, 0x38}, kImperial, "764"},
    {"20005", 141, {0x00, 120}, kImperial, "176"},
    {"20005", 158, {0x10, 0x01}, kMetric, "10"},   // 4097 x 0.002441
    {"20008", 31, {0xC8, 0x00}, kMetric, "2000"},  // B7 x 10, not W x 10
    {"20009", 34, {0xC8, 0x00}, kMetric, "2000"},
    {"20009", 152, {0x00, 100}, kMetric, "60"},
};
// On identifier 10 the word 910 gives 12.82 under "20003" but 16.66 under "20001", and "20005"
// reads identifier 30 from B7: 200 x 0.78125 - 100 = 56.25, shown "56". Identifier 140 decodes in
// "20005" but not in "20003".
INSTANTIATE_TEST_SUITE_P(SixteenBitDeviations, PolledReplyDecoding,
                         ::testing::ValuesIn(kSixteenBitDeviations), CaseName);

// The same word 100 on identifier 68 gives "300" for this part number, where the table row with
// "21175-0001" gives "100".
TEST(PolledReplyDecoder, OneEcuOfProfile20005CountsHoursThreefold) {
  const auto value =
      DecodePolledReply("20005", "21175-0883", 68, std::vector<std::uint8_t>{0x00, 100}, kMetric);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->text, "300");
  EXPECT_EQ(value->row, polled_row::kTotalHours);
}

// "30003" reads most values from B7 and inverts two of the words.
const DecodeCase kProfile30003[] = {
    {"30003", 9, {0x0C, 0x80}, kMetric, "800"},
    {"30003", 12, {100, 0xFF}, kMetric, "100"},
    {"30003", 12, {100, 0xFF}, kImperial, "62"},
    {"30003", 5, {101, 0x00}, kMetric, "101"},
    {"30003", 8, {0x03, 0x38}, kMetric, "101"},  // reference
    {"30003", 4, {200, 0x00}, kMetric, "3.662"},
    {"30003", 6, {120, 0x00}, kMetric, "80"},
    {"30003", 91, {100, 0x00}, kMetric, "39.22"},
    {"30003", 22, {100, 0x00}, kMetric, "-14.0"},
    {"30003", 107, {1, 0}, kMetric, "Abnormal"},  // inverted
    {"30003", 107, {0, 0}, kMetric, "Normal"},
    {"30003", 106, {1, 0}, kMetric, "Normal"},  // not inverted
    {"30003", 140, {0x03, 0x38}, kMetric, nullptr},
};
// Identifier 8 still gives the reference 101, yet 107 reads 1 as "Abnormal" while 106 reads it
// "Normal".
INSTANTIATE_TEST_SUITE_P(Profile30003, PolledReplyDecoding, ::testing::ValuesIn(kProfile30003),
                         CaseName);

// Profile "20002": byte values and operating hours counted in seconds.
const DecodeCase kByteOrientedTable[] = {
    {"20002", 9, {0x0C, 0x80}, kMetric, "1250"},
    {"20002", 12, {0x00, 200}, kMetric, "100"},
    {"20002", 12, {0x00, 200}, kImperial, "62"},
    {"20002", 8, {0x1B, 0x58}, kMetric, "13"},  // 7000 x 0.01449585 mmHg -> kPa
    {"20002", 6, {112, 0xFF}, kMetric, "40"},
    {"20002", 10, {160, 0x00}, kMetric, "12.50"},
    {"20002", 11, {4, 0x09}, kMetric, "4"},        // B7 here
    {"20002", 22, {100, 0x00}, kMetric, "12.89"},  // 12.8886
    {"20002", 14, {0x01, 0xF4}, kMetric, "1000"},
    {"20002", 30, {200, 0x00}, kMetric, "576"},
    {"20002", 68, {0x00, 0x00, 0x0E, 0x11}, kMetric, "1h 00m 01s"},
    {"20002", 68, {0x00, 0x05, 0x7E, 0x3F}, kMetric, "99h 59m 59s"},
    {"20002", 102, {0x10, 0x00}, kMetric, nullptr},
    {"20002", 71, {0x10, 0x00}, kMetric, nullptr},
    {"20002", 140, {0x03, 0x38}, kMetric, nullptr},
};
// Identifier 68 takes four bytes of seconds, high first: 0x00000E11 is 3601 s, "1h 00m 01s", and
// 0x00057E3F is 359999 s, "99h 59m 59s"; "20001" shows 0x0E11 as plain 3601.
INSTANTIATE_TEST_SUITE_P(ByteOrientedTable, PolledReplyDecoding,
                         ::testing::ValuesIn(kByteOrientedTable), CaseName);

// The profiles built on "20002", some taking another profile's deviations where they list none.
const DecodeCase kByteOrientedVariants[] = {
    {"20006", 9, {0x0C, 0x80}, kMetric, "625"},
    {"20006", 12, {0x03, 0xE8}, kMetric, "100"},
    {"20006", 12, {0x03, 0xE8}, kImperial, "62"},
    {"20006", 5, {0xB7, 0x98}, kMetric, "99"},  // 47000 x 0.00254364 - 20
    {"20006", 91, {200, 0}, kMetric, "0.976"},
    {"20006", 68, {0x00, 0x00, 0x0E, 0x11}, kMetric, "1h 00m 01s"},
    {"20007", 9, {0x0C, 0x80}, kMetric, "625"},
    {"20007", 12, {100, 0}, kMetric, "100"},
    {"20007", 5, {0x5D, 0xC0}, kMetric, "102"},  // 24000 x 0.00509 - 20
    {"20007", 8, {0xB7, 0x98}, kMetric, "99"},
    {"20007", 4, {200, 0}, kMetric, "3.662"},
    {"20007", 11, {4, 0}, kMetric, nullptr},
    {"20007", 6, {112, 0}, kMetric, "40"},  // byte-oriented base
    {"20011", 6, {120, 0}, kImperial, "176"},
    {"20011", 11, {4, 0}, kMetric, "4"},
    {"20011", 5, {0x5D, 0xC0}, kMetric, "102"},  // as "20007"
    {"20011", 9, {0x0C, 0x80}, kMetric, "625"},
    {"20012", 9, {0x03, 0xE8}, kMetric, "300"},
    {"20012", 7, {120, 0}, kMetric, "80"},  // as "20011"
    {"20012", 11, {4, 0}, kMetric, "4"},
    {"20012", 4, {200, 0}, kMetric, "3.662"},  // as "20007"
    {"20017", 9, {0x0C, 0x80}, kMetric, "800"},
    {"20017", 4, {150, 0}, kMetric, "2.940"},
    {"20017", 11, {4, 0}, kMetric, nullptr},
    {"20017", 6, {112, 0}, kMetric, "40"},
    {"20010", 9, {0x0C, 0x80}, kMetric, "800"},
    {"20010", 12, {100, 0}, kImperial, "62"},
    {"20010", 8, {0x1B, 0x58}, kMetric, "101"},  // 7000 x 0.01449585, no mmHg-to-kPa factor
    {"20010", 5, {101, 0}, kImperial, "757"},
    {"20010", 4, {255, 0}, kMetric, "100.0"},
    {"20010", 6, {120, 0}, kMetric, "80"},
    {"20010", 91, {100, 0}, kMetric, "39.22"},
    {"20010", 102, {100, 0}, kMetric, "1.953"},
    {"20010", 22, {128, 0}, kMetric, "0.000"},
    {"20010", 14, {0x09, 0xC4}, kMetric, "10"},
    {"20010", 95, {100, 0}, kMetric, nullptr},
    {"20010", 97, {100, 0}, kMetric, "1.953"},
};
// "20011" decodes identifier 5 as "20007" does, "20012" matches "20011" on identifier 7 and
// "20007" on identifier 4, and "20007" and "20017" decode nothing on identifier 11, which "20002"
// decodes.
INSTANTIATE_TEST_SUITE_P(ByteOrientedVariants, PolledReplyDecoding,
                         ::testing::ValuesIn(kByteOrientedVariants), CaseName);

// Switch and status identifiers give a PolledWord and a number, 1 for ON or Normal and 0 for OFF
// or Abnormal, so the number follows the word even where "30003" inverts it.
TEST(PolledReplyDecoder, WordsAndTheirNumbers) {
  struct Case {
    const char* profile;
    std::uint8_t lid;
    std::vector<std::uint8_t> bytes;
    const char* text;
    PolledWord word;
    double number;
  } const cases[] = {
      {"20001", 2, {0, 1}, "ON", PolledWord::kOn, 1},  // B8 counts too
      {"20001", 98, {0, 0}, "OFF", PolledWord::kOff, 0},
      {"20002", 2, {1, 0}, "ON", PolledWord::kOn, 1},
      {"30003", 2, {1, 0}, "OFF", PolledWord::kOff, 0},  // inverted
      {"30003", 98, {1, 0}, "ON", PolledWord::kOn, 1},   // not inverted
      {"20001", 107, {1, 0}, "Normal", PolledWord::kNormal, 1},
      {"20001", 106, {0, 9}, "Abnormal", PolledWord::kAbnormal, 0},  // B7 alone
      {"20002", 106, {1, 0}, "Normal", PolledWord::kNormal, 1},
      {"30003", 107, {1, 0}, "Abnormal", PolledWord::kAbnormal, 0},  // inverted
  };
  // Loop cases have no names, so each check streams profile and identifier; ASSERT ends the whole
  // test at the first case that decodes nothing.
  for (const Case& c : cases) {
    const auto value = DecodePolledReply(c.profile, "", c.lid, c.bytes, kMetric);
    ASSERT_TRUE(value.has_value()) << c.profile << " " << int{c.lid};
    EXPECT_EQ(value->text, c.text) << c.profile << " " << int{c.lid};
    EXPECT_EQ(value->word, c.word) << c.profile << " " << int{c.lid};
    EXPECT_EQ(value->number, c.number) << c.profile << " " << int{c.lid};
  }
}

// The number is the shown text read back: 12.817385 shows "12.82" and reads 12.82, 7201 s shows
// "2h 00m 01s" and gives 2.
TEST(PolledReplyDecoder, TheNumberIsTheTextReadBack) {
  const auto num = DecodePolledReply("20001", "", 10, std::vector<std::uint8_t>{0x02, 0xBC},
                                     kMetric);  // 12.817385
  EXPECT_DOUBLE_EQ(num->number, 12.82);
  const auto hours = DecodePolledReply(
      "20002", "", 68, std::vector<std::uint8_t>{0x00, 0x00, 0x1C, 0x21}, kMetric);  // 7201 s
  EXPECT_EQ(hours->text, "2h 00m 01s");
  EXPECT_EQ(hours->number, 2);
  const auto temperature =
      DecodePolledReply("20001", "", 6, std::vector<std::uint8_t>{0x00, 120}, kImperial);
  EXPECT_EQ(temperature->number, 176);
}

TEST(PolledReplyDecoder, UnknownProfilesAndIdentifiersDecodeNothing) {
  const std::vector<std::uint8_t> bytes{0x0C, 0x80};
  // An empty or unknown profile, or an identifier outside the profile's tables such as 0x56 or 0,
  // gives an empty optional, which tests false.
  EXPECT_FALSE(DecodePolledReply("", "", 9, bytes, kMetric));
  EXPECT_FALSE(DecodePolledReply("10020", "", 9, bytes, kMetric));
  EXPECT_FALSE(DecodePolledReply("20001", "", 0x56, bytes, kMetric));
  EXPECT_FALSE(DecodePolledReply("20001", "", 0, bytes, kMetric));
}

TEST(PolledReplyDecoder, ReadsOnlyTheFramesOwnBytes) {
  // A one-byte reply: byte 8 is the checksum, not B8, so the switch reads OFF.
  const HidReport report = Reply(2, {0x00});
  // Were byte 8 zero, reading it as B8 would also give OFF and the test would prove nothing.
  ASSERT_NE(report[8], 0);
  // Byte 4 is the reply length counting 0x61 and the identifier, so 3 leaves one value byte.
  EXPECT_EQ(PolledReplyData(report).size(), 1u);
  const auto value = DecodePolledReport("20001", "", report, kMetric);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->word, PolledWord::kOff);

  const auto speed = DecodePolledReport("20001", "", Reply(9, {0x0C, 0x80}), kMetric);
  EXPECT_EQ(speed->text, "12500");

  HidReport odd = Reply(9, {0x0C, 0x80});
  odd[4] = 1;  // shorter than the identifier itself
  // A length of 1 is less than the two header bytes and yields no data.
  EXPECT_TRUE(PolledReplyData(odd).empty());
  odd[4] = 255;  // longer than the report
  // Value bytes start at byte 7, so a length past the report is clipped to the kReportSize - 7
  // bytes left.
  EXPECT_EQ(PolledReplyData(odd).size(), kReportSize - 7);
  EXPECT_FALSE(DecodePolledReport("20001", "", HidReport{}, kMetric));
}

TEST(PolledReplyDecoder, ClassifiesReplies) {
  // The identifier at byte 6 is compared with the one asked for: a match is kValue, another
  // identifier kOtherValue.
  EXPECT_EQ(ClassifyPolledReply(Reply(9, {1, 2}), 9), PolledReplyKind::kValue);
  EXPECT_EQ(ClassifyPolledReply(Reply(12, {1, 2}), 9), PolledReplyKind::kOtherValue);

  HidReport consumed = Reply(9, {1, 2});
  consumed[6] = 0;  // the page clears byte 6 once it took the reply
  // Even when 0 is asked for, a cleared byte 6 counts as another value, so a taken reply is not
  // handed out again.
  EXPECT_EQ(ClassifyPolledReply(consumed, 0), PolledReplyKind::kOtherValue);

  auto negative = [](std::uint8_t service, std::uint8_t code) {
    HidReport report{};
    report[4] = 3;
    report[5] = 0x7F;
    report[6] = service;
    report[7] = code;
    return report;
  };
  // Codes 0x12 and 0x31 are refusals; 0x78, response pending in KWP2000, keeps the request open
  // like busy.
  EXPECT_EQ(ClassifyPolledReply(negative(0x21, 0x12), 102), PolledReplyKind::kRefused);
  EXPECT_EQ(ClassifyPolledReply(negative(0x21, 0x31), 102), PolledReplyKind::kRefused);
  EXPECT_EQ(ClassifyPolledReply(negative(0x21, 0x78), 102), PolledReplyKind::kPending);
  // Busy is no refusal: the row must stay, and the module's next round asks again.
  EXPECT_EQ(ClassifyPolledReply(negative(0x21, 0x21), 102), PolledReplyKind::kPending);
  // The trouble-code request polled beside ours may be refused too: not our identifier.
  EXPECT_EQ(ClassifyPolledReply(negative(0x13, 0x22), 102), PolledReplyKind::kNone);
  EXPECT_EQ(ClassifyPolledReply(HidReport{}, 9), PolledReplyKind::kNone);
}

}  // namespace

/*
 * Tests the ECU identification tables and the functions that turn a part number into a profile
 * code and parameter mask. Polled ECUs are found by exact part number through LookUpPolledProfile
 * and IdentifyEcu. Item-list ECUs build their part number from item/value pairs spread over HID
 * reports, via AssembleItemListPartNumber. When the finished number matches no item-list row, that
 * function rewrites the report as an identification reply, so the polled lookup can take over on
 * the controller's next tick. The last group checks which parameter boxes each profile code offers
 * through AvailabilityOf and OffersParameter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ecu/ecu_identification.h"

namespace {

// Expected masks of the item-list rows, compared character for character and checked for length
// kParameterMaskLength; their contents are not interpreted here.
constexpr std::string_view kMaskA = "1111111011111100111111100000000000000011111110";
constexpr std::string_view kMaskB = "1111111001100011110000011110000000000000000000";
constexpr std::string_view kMaskC = "1111101001111111110010000000000000000010000111";
constexpr std::string_view kMaskD = "1111101101111111110010000000111111111110000111";

// An item-list report whose pair at byte `position` (3..22) carries `value` for item `item`.
struct ItemReport {
  // Starts all zero, so every pair not written carries item 0 and value 0.
  HidReport bytes{};
  // The value goes at `position` and its item 30 bytes later: position 5 puts the value in byte 5
  // and the item in byte 35. Returning *this lets calls chain.
  ItemReport& Pair(std::size_t position, std::uint8_t item, char value) {
    bytes[position] = static_cast<std::uint8_t>(value);
    bytes[position + 30] = item;
    return *this;
  }
  // Characters [first, last) of the part number, placed from byte `position` on.
  ItemReport& Chars(std::string_view partNumber, std::size_t first, std::size_t last,
                    std::size_t position) {
    // `c` indexes both kPartNumberItems and the text, so character c always travels with item c
    // wherever it lands; `position` moves one byte per character.
    for (std::size_t c = first; c < last; ++c) {
      Pair(position++, kPartNumberItems[c], partNumber[c]);
    }
    return *this;
  }
};

// All ten characters in one report, values at bytes 5..14 and items at 35..44.
HidReport ItemsOf(std::string_view partNumber) {
  return ItemReport{}.Chars(partNumber, 0, 10, 5).bytes;
}

}  // namespace

// A slip while copying the tables shows here first.
TEST(EcuIdentificationTable, PolledGroupsHoldTheListedKeys) {
  // Code and key count of each group in table order; messages name groups from 1.
  const std::vector<std::pair<std::string_view, std::size_t>> expected{
      {"20001", 100}, {"20002", 208}, {"20003", 1}, {"20005", 93}, {"20006", 3},
      {"20007", 23},  {"20017", 6},   {"20008", 6}, {"20009", 7},  {"20010", 11},
      {"20011", 25},  {"20012", 2},   {"30003", 25}};
  const auto table = PolledProfileTable();
  // Stops before expected[g] could be read past its end if the table grew.
  ASSERT_EQ(table.size(), 13U);
  std::map<std::string_view, int> groupsPerKey;
  std::size_t entries = 0;
  for (std::size_t g = 0; g < table.size(); ++g) {
    EXPECT_EQ(table[g].profileCode, expected[g].first) << "group " << g + 1;
    EXPECT_EQ(table[g].keys.size(), expected[g].second) << table[g].profileCode;
    for (std::string_view key : table[g].keys) {
      EXPECT_EQ(key.size(), kPartNumberLength) << key;
      EXPECT_EQ(key.substr(0, 6), "21175-") << key;
      ++groupsPerKey[key];
      ++entries;
    }
  }
  // 510 is the sum of the counts above (100 + 208 + ... + 25).
  EXPECT_EQ(entries, 510U);
  EXPECT_EQ(groupsPerKey.size(), 509U);  // "21175-0952" is listed twice
  // Every key other than the one duplicate must sit in exactly one group.
  for (const auto& [key, groups] : groupsPerKey) {
    EXPECT_TRUE(groups == 1 || key == "21175-0952") << key << " in " << groups << " groups";
  }
}

TEST(EcuIdentificationTable, ItemListRowsHoldTheListedKeysAndMasks) {
  // Per-row counts sum to 2+2+10+5+2+11+2+3+2+5 = 44, the total checked at the end.
  const std::vector<std::tuple<std::string_view, std::size_t, std::string_view>> expected{
      {"10020", 2, kMaskA}, {"10030", 2, kMaskA},  {"10040", 10, kMaskB}, {"10041", 5, kMaskB},
      {"10050", 2, kMaskA}, {"10060", 11, kMaskA}, {"10080", 2, kMaskC},  {"10090", 3, kMaskD},
      {"10100", 2, kMaskD}, {"10110", 5, kMaskD}};
  const auto table = ItemListProfileTable();
  // Guards expected[r] against a table longer than the list.
  ASSERT_EQ(table.size(), expected.size());
  std::set<std::string_view> keys;
  for (std::size_t r = 0; r < table.size(); ++r) {
    const auto& [code, count, mask] = expected[r];
    EXPECT_EQ(table[r].profileCode, code);
    EXPECT_EQ(table[r].keys.size(), count) << code;
    EXPECT_EQ(table[r].parameterMask, mask) << code;
    EXPECT_EQ(table[r].parameterMask.size(), kParameterMaskLength) << code;
    // Slot 27 is decoded by no profile, so no mask may offer it.
    EXPECT_EQ(table[r].parameterMask[27], '0') << code;
    for (std::string_view key : table[r].keys) {
      // The set spans all rows, so a key repeated in two different rows fails too, not only one
      // repeated within a row.
      EXPECT_TRUE(keys.insert(key).second) << key << " listed twice";
      // An item-list ECU must never reach the other table through the hand-over.
      EXPECT_EQ(LookUpPolledProfile(key), "") << key;
    }
  }
  EXPECT_EQ(keys.size(), 44U);
}

// The one duplicate key resolves to "20010", the later of its two groups; every other key must map
// back to its own group.
TEST(EcuIdentificationTable, EveryPolledKeyYieldsItsGroupsCode) {
  for (const PolledProfileGroup& group : PolledProfileTable()) {
    for (std::string_view key : group.keys) {
      const std::string_view expected = key == "21175-0952" ? "20010" : group.profileCode;
      EXPECT_EQ(LookUpPolledProfile(key), expected) << key;
    }
  }
}

TEST(IdentifyEcu, FindsTheProfileByExactPartNumber) {
  // Matching is on the whole string, length included: padding, a missing digit, a space for the
  // dash and an embedded NUL (an 11-character string) all miss.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"21175-0883", "20005"},
      {"21175-0952", "20010"},  // also in "20002": the later group wins
      {"21175-3744", "20003"},
      {"21175-0017", "20001"},  // first key of the first group
      {"21175-1629", "30003"},  // last key of the last group
      {"21175-9999", ""},
      {"21175-1064", ""},  // an item-list key is not in this table
      {"21175-0883 ", ""},
      {" 21175-0883", ""},
      {"21175-088", ""},
      {"21175 0883", ""},
      {std::string("21175-0883\0", 11), ""},
      {"", ""},
  };
  for (const auto& [partNumber, code] : cases) {
    EcuProfile profile;
    // A stale code shows that a miss clears profileCode to "" rather than keeping it.
    profile.profileCode = "20001";  // left over from an earlier ECU
    profile.parameterMask = kMaskA;
    const IdentifyResult result = IdentifyEcu(profile, partNumber);
    EXPECT_EQ(profile.profileCode, code) << '"' << partNumber << '"';
    EXPECT_EQ(result, code.empty() ? IdentifyResult::Unsupported : IdentifyResult::Identified)
        << '"' << partNumber << '"';
    // The part number is stored even when unsupported; the message test relies on it.
    EXPECT_EQ(profile.partNumber, partNumber);
    EXPECT_EQ(profile.parameterMask, kMaskA);  // not this table's business
  }
}

TEST(IdentifyEcu, UnsupportedMessageEndsWithTheEcmId) {
  EcuProfile profile;
  ASSERT_EQ(IdentifyEcu(profile, "21175-9999"), IdentifyResult::Unsupported);
  // The message is the given text, "\r\n\nECM ID: " and the stored part number.
  EXPECT_EQ(UnsupportedEcuMessage("Not supported.", profile.partNumber),
            "Not supported.\r\n\nECM ID: 21175-9999");
}

TEST(IdentifyItemListEcu, SetsCodeAndMaskOnAMatchAndClearsTheMaskOtherwise) {
  struct Case {
    std::string_view items;
    bool matches;
    std::string_view code;
    std::string_view mask;
  };
  // "21175-0883" is a polled key, so the item-list lookup misses it; '.' marks a character not
  // received yet, so incomplete numbers never match.
  const std::vector<Case> cases{
      {"21175-1064", true, "10020", kMaskA}, {"21175-0009", true, "10041", kMaskB},
      {"21175-3725", true, "10080", kMaskC}, {"21175-3737", true, "10090", kMaskD},
      {"21175-3730", true, "10110", kMaskD}, {"21175-0883", false, "", ""},
      {"..........", false, "", ""},         {"21175-106.", false, "", ""},
  };
  for (const Case& c : cases) {
    EcuProfile profile;
    profile.itemPartNumber = c.items;
    profile.parameterMask = kAllParametersMask;  // a stale mask must not survive
    EXPECT_EQ(IdentifyItemListEcu(profile), c.matches) << c.items;
    EXPECT_EQ(profile.profileCode, c.code) << c.items;
    EXPECT_EQ(profile.parameterMask, c.mask) << c.items;
    // Item-list identification works on itemPartNumber only and leaves partNumber empty.
    EXPECT_EQ(profile.partNumber, "");
  }
}

TEST(ItemListAssembly, CollectsCharactersOverSeveralReportsUntilIdentified) {
  EcuProfile profile;
  // Byte 4 carries item 0x40, not a part-number item, so it is ignored; characters 0..4 land at
  // bytes 10..14.
  HidReport first = ItemReport{}.Pair(4, 0x40, 'x').Chars("21175-1064", 0, 5, 10).bytes;
  EXPECT_EQ(AssembleItemListPartNumber(profile, first), ItemListProgress::Waiting);
  EXPECT_EQ(profile.itemPartNumber, "21175.....");
  // The rest at the two edges of the pair area and in between.
  HidReport second = ItemReport{}
                         .Pair(3, kPartNumberItems[9], '4')
                         .Pair(22, kPartNumberItems[5], '-')
                         .Chars("21175-1064", 6, 9, 12)
                         .bytes;
  const HidReport untouched = second;
  EXPECT_EQ(AssembleItemListPartNumber(profile, second), ItemListProgress::Identified);
  EXPECT_EQ(profile.itemPartNumber, "21175-1064");
  EXPECT_EQ(profile.profileCode, "10020");
  EXPECT_EQ(profile.parameterMask, kMaskA);
  // A match leaves the report as it was; only the hand-over rewrites it.
  EXPECT_EQ(second, untouched);
}

TEST(ItemListAssembly, IgnoresBytesOutsideThePairAreaAndOtherItems) {
  EcuProfile profile;
  // Each value byte is paired with the byte 30 above it: positions 2 and 23 lie outside 3..22, and
  // position 7 carries an item that is no part-number item.
  HidReport report{};
  report[2] = '9';
  report[32] = kPartNumberItems[0];  // item byte of a value outside 3..22
  report[23] = '9';
  report[53] = kPartNumberItems[1];
  report[7] = '9';
  report[37] = 0xE5;  // between the part-number items, but not one of them
  EXPECT_EQ(AssembleItemListPartNumber(profile, report), ItemListProgress::Waiting);
  EXPECT_EQ(profile.itemPartNumber, kNoPartNumberYet);
}

TEST(ItemListAssembly, ALaterValueOverwritesACharacter) {
  EcuProfile profile;
  HidReport garbled = ItemReport{}.Chars("X1175-1064", 0, 10, 3).bytes;
  // A complete number that matches no row is handed over.
  EXPECT_EQ(AssembleItemListPartNumber(profile, garbled), ItemListProgress::HandedOver);
  // A fresh profile with the garbled characters preset isolates the overwrite from the hand-over's
  // state.
  profile = EcuProfile{};
  profile.itemPartNumber = "X1175-1064";
  // One pair for item 0, placed at byte 20, replaces the leading 'X' with '2'.
  HidReport fix = ItemReport{}.Pair(20, kPartNumberItems[0], '2').bytes;
  EXPECT_EQ(AssembleItemListPartNumber(profile, fix), ItemListProgress::Identified);
  EXPECT_EQ(profile.profileCode, "10020");
}

TEST(ItemListAssembly, CompleteUnknownPartNumberIsHandedToThePolledTable) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases{
      {"21175-0883", "20005"},
      {"21175-0952", "20010"},
      {"21175-9999", ""},  // in neither table: the controller shows the message
  };
  // Even "21175-9999", in neither table, is handed over; the polled lookup then reports it
  // unsupported.
  for (const auto& [partNumber, code] : cases) {
    EcuProfile profile;
    HidReport report = ItemsOf(partNumber);
    const HidReport before = report;
    ASSERT_EQ(AssembleItemListPartNumber(profile, report), ItemListProgress::HandedOver);
    EXPECT_EQ(profile.profileCode, "");
    EXPECT_EQ(profile.parameterMask, "");
    // Only the length, the response id and the ten characters change.
    for (std::size_t i = 0; i < kReportSize; ++i) {
      // Bytes 4..15 may change; every byte outside that range must survive the rewrite.
      if (i < 4 || i > 15) {
        EXPECT_EQ(report[i], before[i]) << "byte " << i;
      }
    }
    // The session controller's next tick sees an identification reply.
    const std::optional<std::string> reply = IdentificationPartNumber(report);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, partNumber);
    const IdentifyResult result = IdentifyEcu(profile, *reply);
    EXPECT_EQ(profile.profileCode, code) << partNumber;
    EXPECT_EQ(result, code.empty() ? IdentifyResult::Unsupported : IdentifyResult::Identified);
  }
}

TEST(ItemListAssembly, DoesNothingOnceIdentified) {
  // A profile code already set makes the call return Identified at once, with no characters
  // collected and the report untouched.
  EcuProfile profile;
  profile.profileCode = "20005";
  HidReport report = ItemsOf("21175-1064");
  const HidReport before = report;
  EXPECT_EQ(AssembleItemListPartNumber(profile, report), ItemListProgress::Identified);
  EXPECT_EQ(profile.profileCode, "20005");
  EXPECT_EQ(profile.itemPartNumber, kNoPartNumberYet);
  EXPECT_EQ(report, before);
}

TEST(ItemListAssembly, ABufferOfTheWrongLengthStartsAgain) {
  std::string partNumber = "21175";
  // A string not ten characters long is reset to dots before the pair is placed, so "21175" leaves
  // no trace.
  CollectPartNumberItems(ItemReport{}.Pair(3, kPartNumberItems[9], '7').bytes, partNumber);
  EXPECT_EQ(partNumber, ".........7");
}

TEST(IdentificationReply, IsRecognisedByLengthAndResponseId) {
  // The reply is recognised only when byte 4 is 11 and byte 5 is 0x5A; changing either alone makes
  // it unrecognised.
  HidReport report{};
  WriteIdentificationReply(report, "21175-0883");
  EXPECT_EQ(report[4], 11);
  EXPECT_EQ(report[5], 0x5A);
  EXPECT_EQ(IdentificationPartNumber(report), "21175-0883");
  HidReport otherLength = report;
  otherLength[4] = 10;
  EXPECT_EQ(IdentificationPartNumber(otherLength), std::nullopt);
  HidReport otherService = report;
  otherService[5] = 0x61;
  EXPECT_EQ(IdentificationPartNumber(otherService), std::nullopt);
}

TEST(ParameterAvailability, OffersTheBoxesOfEachProfile) {
  // Boxes on the page: 1341..1379 and 1385..1391.
  std::vector<int> boxes;
  // 39 ids from 1341..1379 plus 7 from 1385..1391 give the 46 boxes.
  for (int id = 1341; id <= 1379; ++id) {
    boxes.push_back(id);
  }
  for (int id = 1385; id <= 1391; ++id) {
    boxes.push_back(id);
  }
  ASSERT_EQ(boxes.size(), 46U);
  // Offered count per code; the unknown code "" and the item-list code "10020" get the same 16.
  const std::vector<std::pair<std::string_view, std::size_t>> offered{
      {"20001", 42}, {"20002", 34}, {"20006", 34}, {"20005", 46}, {"20008", 46},
      {"20009", 46}, {"20010", 46}, {"30003", 46}, {"20003", 46}, {"20007", 46},
      {"20011", 46}, {"20012", 46}, {"20017", 46}, {"", 16},      {"10020", 16}};
  for (const auto& [code, count] : offered) {
    const ParameterAvailability availability = AvailabilityOf(code);
    std::size_t n = 0;
    // The scan is wider than the boxes, so an offer outside the page would fail the box check.
    for (int id = 1300; id < 1400; ++id) {
      const bool offers = OffersParameter(availability, id);
      n += offers ? 1 : 0;
      if (offers) {
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), id), boxes.end()) << code << " " << id;
      }
    }
    EXPECT_EQ(n, count) << '"' << code << '"';
  }
}

TEST(ParameterAvailability, MapsTheWordBitsToTheRightBoxes) {
  struct Case {
    std::string_view code;
    int id;
    bool offered;
  };
  const std::vector<Case> cases{
      {"20002", 1353, false},                          // exhaust valve: bit 12 of the first word
      {"20002", 1352, true},  {"20002", 1356, true},   // last box of group 1
      {"20002", 1357, true},  {"20002", 1372, true},   // group 2, always
      {"20002", 1373, false}, {"20002", 1379, false},  // operating-hours counters
      {"20002", 1387, true},  {"20002", 1385, true},  {"20002", 1386, true},
      {"20002", 1388, false}, {"20001", 1386, true},  {"20001", 1388, false},
      {"20001", 1391, false}, {"20001", 1379, true},  {"20005", 1391, true},
      {"20005", 1380, false},  // not a box of the page
      {"", 1357, true},       {"", 1341, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OffersParameter(AvailabilityOf(c.code), c.id), c.offered)
        << '"' << c.code << "\" " << c.id;
  }
}

TEST(ParameterAvailability, EveryPolledProfileHasItsWords) {
  for (const PolledProfileGroup& group : PolledProfileTable()) {
    // Each polled code must find an entry carrying that same code.
    EXPECT_EQ(AvailabilityOf(group.profileCode).profileCode, group.profileCode);
  }
}

/*
 * Tests for ItemListCodesPage, wired to a scripted HID backend, a ModuleLink and an English text
 * table. The fixture plays the session controller by setting SessionState fields and ticking. It
 * also plays the reader by placing "V" records on the link as pending input, one Tick per record.
 * Each test then checks the shown lists, snapshot rows and counters, the "KDS" item list written
 * to the bus, session.dtcCount and the counter texts. Between cases, the tests set ecuMode to
 * kNone and tick so the page ends its session and the next Show starts a new visit.
 */
#include "ecu/item_list_codes_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/hid_device.h"
#include "link/module_link.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

using Items = std::map<std::uint8_t, std::uint8_t>;
using SnapshotRows = std::array<std::optional<SnapshotRow>, kSnapshotRowCount>;

// "V" records carrying the given (item, value) pairs, twenty to a record.
std::vector<HidReport> Records(const Items& items) {
  // Byte 1 holds 'V', byte 2 holds how many pairs the record carries so far, values start at byte
  // 3 and item codes at byte 33. Starting j at 20 opens the first record, so 25 items give two
  // records, the second with byte 2 = 5.
  std::vector<HidReport> records;
  std::size_t j = 20;
  for (const auto& [item, value] : items) {
    if (j == 20) {
      records.emplace_back();
      records.back()[1] = 'V';
      j = 0;
    }
    HidReport& r = records.back();
    r[2] = static_cast<std::uint8_t>(j + 1);
    r[3 + j] = value;
    r[33 + j] = item;
    ++j;
  }
  return records;
}

// Every bit item, counter and snapshot item at zero: what a clean ECU reports.
Items CleanEcu() {
  // Item codes missing from this map never arrive, which the tests use to show "---" or to hold
  // back the failure count.
  Items items;
  for (const std::uint8_t item : kItemCodesList) {
    items[item] = 0;
  }
  return items;
}

// Takes its base by value, so callers keep their own map; changes replace or add entries.
Items With(Items items, const Items& changes) {
  for (const auto& [item, value] : changes) {
    items[item] = value;
  }
  return items;
}

// The page with what it reads around it; the test plays the reader (records) and the session
// controller (the shown page and its list).
class CodesPage : public testing::Test {
 protected:
  // The first Tick runs before any session is set up, so the page starts outside an item-list
  // session.
  void SetUp() override {
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    page.Tick();
  }

  // An item-list session of the profile with the code page shown.
  void Show(const std::string& profileCode = "10020") {
    // Setting all of ecuMode, currentPage and listedPage and then ticking is what starts a visit
    // and makes the page send its list.
    profile.profileCode = profileCode;
    session.ecuMode = ecu_mode::kFiItemList;
    session.currentPage = page::kItemListCodes;
    session.listedPage = PollingList::kItemListCodes;
    page.Tick();
  }

  // Each record is handed over as pending input and consumed by exactly one Tick; the check
  // confirms the page took it off the link.
  void Deliver(const Items& items) {
    for (const HidReport& record : Records(items)) {
      link.SetInputReport(record);
      link.MarkReportPending();
      page.Tick();
      EXPECT_FALSE(link.ReportPending());
    }
  }

  // Only reports holding "KDS" count as item lists, so other bus writes are ignored.
  std::vector<HidReport> ListsSent() const {
    std::vector<HidReport> lists;
    for (const HidReport& r : bus.writes) {
      if (ReportHoldsText(r, "KDS")) {
        lists.push_back(r);
      }
    }
    return lists;
  }

  const ItemListCodesDisplay& Shown() const { return page.Display(); }

  // Results are ordered from kFirstShownCounter upward, which the cases below compare against 18
  // entries for counters 1 to 18.
  std::vector<std::string> Counters() const {
    std::vector<std::string> values;
    for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
      values.push_back(Shown().counters[k].value);
    }
    return values;
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  EcuProfile profile;
  bool replaying = false;
  // The lambda reads replaying at each call, so a test switches replay mode just by assigning the
  // field.
  ItemListCodesPage page{session, link, texts, profile, [this] { return replaying; }};
};

TEST_F(CodesPage, LabelsItsListsAndCounterRows) {
  // Each column pairs a label with a width.
  const std::vector<ListColumn> failure = {{"Detected current failure(s):", 540}};
  EXPECT_EQ(Shown().failureColumns, failure);
  const std::vector<ListColumn> snapshot = {
      {"TPS (V)", 50},  {"IAP (mmHg)", 70}, {"ET (°C)", 45},
      {"IAT (°C)", 55}, {"AP (mmHg)", 75},  {"ES (rpm)", 65},
      {"BV (V)", 50},   {"VSS (km/h)", 70}, {"Time (min)", 60},
  };
  EXPECT_EQ(Shown().snapshotColumns, snapshot);
  EXPECT_EQ(Shown().counters[1].label, "Throttle Sensor Failure(s)");
  EXPECT_EQ(Shown().counters[18].label, "Internal Control 1");
  // Before any record arrives, every shown counter and its copy in CounterTexts read "---".
  for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Shown().counters[k].unit, "times");
    EXPECT_EQ(Shown().counters[k].value, "---");
    EXPECT_EQ(page.CounterTexts()[k], "---");
  }
}

TEST_F(CodesPage, SendsItsItemListOncePerVisitByteForByte) {
  // Filling with 0xAA shows which bytes the list writes and which it leaves as they were.
  link.outputReport.fill(0xAA);  // leftovers of an earlier command stay past the list
  page.Tick();
  EXPECT_TRUE(ListsSent().empty()) << "no list outside an item-list session";

  Show();
  // Further ticks within the same visit must not resend the list.
  page.Tick();
  page.Tick();
  const std::vector<HidReport> lists = ListsSent();
  ASSERT_EQ(lists.size(), 1u);
  const HidReport& list = lists[0];
  EXPECT_TRUE(ReportHoldsText(list, "KDS1"));
  for (std::size_t i = 0; i < kItemCodesList.size(); ++i) {
    EXPECT_EQ(list[5 + i], kItemCodesList[i]) << "byte " << 5 + i;
  }
  // kItemCodesList fills bytes 5 to 41, from item 0x40 to 0x53. Three zero bytes follow at 42 to
  // 44, and everything from byte 45 onward keeps the 0xAA fill.
  EXPECT_EQ(list[5], 0x40);
  EXPECT_EQ(list[41], 0x53);
  EXPECT_EQ(list[42], 0);
  EXPECT_EQ(list[43], 0);
  EXPECT_EQ(list[44], 0);
  EXPECT_EQ(list[45], 0xAA);
  EXPECT_EQ(list[64], 0xAA);

  // Back on "Engine" the live page lists its own items; a new visit sends the list again.
  session.currentPage = page::kItemListLive;
  session.listedPage = PollingList::kItemListLive;
  page.Tick();
  Show();
  EXPECT_EQ(ListsSent().size(), 2u);

  // A recording is never sent anywhere.
  replaying = true;
  session.currentPage = page::kItemListLive;
  page.Tick();
  session.currentPage = page::kItemListCodes;
  page.Tick();
  EXPECT_EQ(ListsSent().size(), 2u);
}

TEST_F(CodesPage, EnginesWithTheOilWarningBitAlsoListItem63) {
  // For these two profiles, item 63 takes byte 42, which shifts the zero bytes to 43 to 45 and
  // leaves byte 46 untouched.
  for (const char* profileCode : {"10100", "10110"}) {
    SCOPED_TRACE(profileCode);
    link.outputReport.fill(0xAA);
    Show(profileCode);
    const HidReport list = ListsSent().back();
    EXPECT_EQ(list[41], 0x53);
    EXPECT_EQ(list[42], 63);
    EXPECT_EQ(list[43], 0);
    EXPECT_EQ(list[45], 0);
    EXPECT_EQ(list[46], 0xAA);
    session.ecuMode = ecu_mode::kNone;
    page.Tick();
  }
  // Profile "10090" keeps byte 42 at zero, so it lists no item 63.
  Show("10090");
  EXPECT_EQ(ListsSent().back()[42], 0);
}

TEST_F(CodesPage, FailureBitsGiveTheirGroupsTextsInOrderAndTheCount) {
  struct Case {
    const char* profile;
    Items bits;  // items 63..66
    std::vector<std::string> failures;
  };
  // Each case gives a profile, the bit items to set and the failure texts expected in order. For
  // example, item 65 = 0x09 on "10020" sets bits 0 and 3, giving "Throttle Sensor" then "Water
  // Temperature Sensor".
  const Case cases[] = {
      {"10020", {{65, 0x09}}, {"Throttle Sensor", "Water Temperature Sensor"}},
      {"10060",
       {{64, 0xFF}},
       {"Vehicle Speed Sensor", "Injector #1", "Injector #2", "Fuel Pump", "Ignition Coil #1",
        "Ignition Coil #2", "Internal Control 2", "Internal Control Sensor 1"}},
      {"10030",
       {{65, 0xF0}, {66, 0xFF}, {63, 0xFF}},  // items 63 and 66 are not group A's
       {"Atmospheric Pressure Sensor", "Crankshaft Sensor #1", "Crankshaft Sensor #2",
        "Vehicle-Down Sensor"}},
      {"10040",
       {{64, 0xFF}},  // bit 2 has no text
       {"Camshaft Position Sensor", "Crankshaft Sensor", "Atmospheric Pressure Sensor",
        "Water Temperature Sensor", "Inlet Air Temperature Sensor", "Inlet Pressure Sensor",
        "Throttle Sensor"}},
      {"10041",
       {{65, 0xFF}},  // bit 4 has no text
       {"Injector #4", "Injector #3", "Injector #2", "Injector #1", "Vehicle-Down Sensor",
        "Gear Position Sensor", "Vehicle Speed Sensor"}},
      {"10070",
       {{66, 0xFF}},  // bits 0 and 1 have no text
       {"Ignition Coil #4", "Ignition Coil #3", "Ignition Coil #2", "Ignition Coil #1",
        "Fuel Pump Relay Closed", "Fuel Pump Relay Open"}},
      {"10070", {{64, 0x04}, {65, 0x10}, {66, 0x03}}, {}},
      {"10080",
       {{64, 0xFF}},
       {"Injector #2", "Injector #3", "Injector #4", "Ignition #1 / #4", "Ignition #2 / #3",
        "Over Heat Warning", "Oil Pressure Warning", "Oil Temperature Sensor"}},
      {"10090",
       {{63, 0x02}, {65, 0xFF}},  // no oil temperature warning bit on "10090"
       {"Throttle Sensor", "Inlet Pressure Sensor", "Inlet Air Temperature Sensor",
        "Water Temperature Sensor", "Crankshaft Angle Sensor", "Camshaft Angle Sensor",
        "Vehicle-Down Sensor", "Injector #1"}},
      {"10100",
       {{63, 0x02}, {64, 0x01}, {65, 0x80}},
       {"Over Heat Oil Temperature Warning", "Injector #2", "Injector #1"}},
      {"10110", {{63, 0xFD}}, {}},  // only bit 1 of item 63 counts
      {"10110", {{63, 0x02}}, {"Over Heat Oil Temperature Warning"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " " << c.failures.size());
    Show(c.profile);
    Deliver(With(CleanEcu(), c.bits));
    EXPECT_EQ(Shown().failures, c.failures);
    // The failure count written to the session equals the number of texts shown, including zero.
    EXPECT_EQ(session.dtcCount, c.failures.size());
    // Leave the session so the next case starts a new one.
    session.ecuMode = ecu_mode::kNone;
    page.Tick();
    // Setting 99 between cases proves that each case's count is written by the page, not left over
    // from the case before.
    session.dtcCount = 99;
  }
}

TEST_F(CodesPage, CountWaitsForEveryBitItemOfTheProfile) {
  session.dtcCount = 7;  // what the main window shows from before
  // "10100" also needs item 63, so delivering items 64 and 65 alone must not touch the count of 7.
  Show("10100");
  Deliver({{64, 0x01}, {65, 0x00}});
  EXPECT_EQ(session.dtcCount, 7) << "item 63 of \"10100\" has not come yet";
  EXPECT_TRUE(Shown().failures.empty());
  Deliver({{63, 0x00}});
  EXPECT_EQ(session.dtcCount, 1);
  EXPECT_EQ(Shown().failures, std::vector<std::string>{"Injector #2"});

  // A profile of no group lists nothing and leaves the count alone.
  session.ecuMode = ecu_mode::kNone;
  page.Tick();
  // An empty profile code has no group, so even a full set of bits leaves the failures empty and
  // keeps the count at 1.
  Show("");
  Deliver(With(CleanEcu(), {{64, 0xFF}}));
  EXPECT_TRUE(Shown().failures.empty());
  EXPECT_EQ(session.dtcCount, 1);
}

TEST_F(CodesPage, ListsChangeOnlyWhenTheirTextsDo) {
  Show("10020");
  const Items first = With(CleanEcu(), {{64, 0x22}});  // Injector #1, Ignition Coil #2
  Deliver(first);
  ASSERT_EQ(Shown().failures, (std::vector<std::string>{"Injector #1", "Ignition Coil #2"}));
  const ItemListCodesDisplay before = Shown();
  // Delivering identical records again must leave every revision where it was.
  Deliver(first);
  EXPECT_EQ(Shown().failuresRevision, before.failuresRevision);
  EXPECT_EQ(Shown().snapshotsRevision, before.snapshotsRevision);
  EXPECT_EQ(Shown().countersRevision, before.countersRevision);
  EXPECT_EQ(Shown().revision, before.revision);

  // Injector #2 and Ignition Coil #1: the same characters, other failures.
  Deliver(With(first, {{64, 0x14}}));
  EXPECT_EQ(Shown().failures, (std::vector<std::string>{"Injector #2", "Ignition Coil #1"}));
  EXPECT_NE(Shown().failuresRevision, before.failuresRevision);
  EXPECT_EQ(Shown().snapshotsRevision, before.snapshotsRevision);
  EXPECT_EQ(Shown().countersRevision, before.countersRevision);

  // Item 115 belongs to a snapshot row and item 66 to a counter, so each moves only its own
  // revision.
  Deliver({{115, 10}});
  EXPECT_NE(Shown().snapshotsRevision, before.snapshotsRevision);
  Deliver({{66, 4}});
  EXPECT_NE(Shown().countersRevision, before.countersRevision);
}

TEST_F(CodesPage, SnapshotRowsTakeTheProfilesColumnsScaledAndTruncated) {
  // Row 1 items 133, 115, 113, 114, 135, 116, 136, 134, 117; row 2 items 144, 125, 123, 124,
  // 146, 126, 147, 145, 127.
  const Items snapshots = {
      {133, 171}, {115, 205}, {113, 85},  {114, 30}, {135, 204}, {116, 42},
      {136, 181}, {134, 60},  {117, 12},  {144, 0},  {125, 1},   {123, 0},
      {124, 255}, {146, 1},   {126, 255}, {147, 1},  {145, 255}, {127, 255},
  };
  struct Case {
    const char* profile;
    SnapshotRows rows;
  };
  // Values are scaled, then cut to whole numbers: 760.7 shows as "760". Time is the item times 5,
  // so 12 gives "60" and 255 gives "1275". A column the profile does not use shows "---".
  const Case cases[] = {
      // 205 x 3.710938 = 760.7; 42 x 31.25 = 1312.5; 1 x 3.710938 = 3.7; 255 x 31.25 = 7968.75
      {"10020",
       SnapshotRows{SnapshotRow{"---", "760", "85", "30", "---", "1312", "---", "---", "60"},
                    SnapshotRow{"---", "3", "0", "255", "---", "7968", "---", "---", "1275"}}},
      // 171 x 0.019531 = 3.34; 204 x 3.710938 = 757.03; 181 x 0.0732421 = 13.26
      {"10060", SnapshotRows{SnapshotRow{"3", "760", "85", "30", "757", "1312", "13", "60", "60"},
                             SnapshotRow{"0", "3", "0", "255", "3", "7968", "0", "255", "1275"}}},
      // group C/D: engine speed in steps of 62.5
      {"10080",
       SnapshotRows{SnapshotRow{"3", "760", "85", "30", "---", "2625", "13", "---", "60"},
                    SnapshotRow{"0", "3", "0", "255", "---", "15937", "0", "---", "1275"}}},
      {"10040", {std::nullopt, std::nullopt}},  // group B keeps no snapshots
      {"10070", {std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    Show(c.profile);
    Deliver(snapshots);
    EXPECT_EQ(Shown().snapshots, c.rows);
    session.ecuMode = ecu_mode::kNone;
    page.Tick();
  }
}

TEST_F(CodesPage, ASnapshotRowStaysOutUntilItsInletPressureCame) {
  Show("10020");
  EXPECT_EQ(Shown().snapshots, SnapshotRows{});
  // Item 125 is row 2's inlet pressure. 200 x 3.710938 = 742.19 shows as "742", while row 1 stays
  // empty without item 115.
  Deliver({{113, 85}, {116, 42}, {125, 200}});  // row 1 without IAP, row 2 with it only
  EXPECT_FALSE(Shown().snapshots[0]);
  const SnapshotRow second = {"---", "742", "---", "---", "---", "---", "---", "---", "---"};
  EXPECT_EQ(Shown().snapshots[1], second);
  Deliver({{115, 205}});
  ASSERT_TRUE(Shown().snapshots[0]);
  // Item 117, row 1's time, was never delivered.
  EXPECT_EQ((*Shown().snapshots[0])[kSnapshotColumnCount - 1], "---");  // time not come yet
  // Item 116 from the earlier delivery scales to 42 x 31.25 = 1312.5, shown as "1312".
  EXPECT_EQ((*Shown().snapshots[0])[5], "1312");
}

TEST_F(CodesPage, CountersFollowTheProfilesColumns) {
  // Every counter item with its own number as the count, so each row names its item.
  Items counters = CleanEcu();
  // Items 66 to 85 each carry their own number, so a shown value names the item behind that
  // counter.
  for (std::uint8_t item = 66; item <= 85; ++item) {
    counters[item] = item;
  }
  struct Case {
    const char* profile;
    std::vector<std::string> values;  // counters 1..18
  };
  const std::string d = "---";
  // "---" marks a counter that the profile has no item for; "10020", for example, shows item 73
  // nowhere even though it arrived.
  const Case cases[] = {
      {"10020",
       {"66", "67", "68", "69", "70", "71", "72", d, d, "74", "77", "78", d, d, "79", "80", "81",
        d}},
      {"10030",
       {"66", "67", "68", "69", "70", "71", "72", d, d, "74", "77", "78", d, d, "79", "80", "81",
        d}},
      {"10060",
       {"66", "67", "68", "69", "70", "71", "72", d, "73", "74", "77", "78", d, d, "79", "80", "81",
        "83"}},
      {"10080",
       {"66", "67", "68", "69", d, "71", d, "72", d, "74", "77", "78", "84", "85", d, "80", "81",
        d}},
      {"10110",
       {"66", "67", "68", "69", d, "71", d, "72", "73", "74", "77", "78", "84", "85", d, "80", "81",
        d}},
      {"10040", std::vector<std::string>(18, d)},
      {"10041", std::vector<std::string>(18, d)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    Show(c.profile);
    Deliver(counters);
    EXPECT_EQ(Counters(), c.values);
    for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
      // c.values starts at counter 1, hence k - 1.
      EXPECT_EQ(page.CounterTexts()[k], c.values[k - 1]);  // the report's copy
    }
    session.ecuMode = ecu_mode::kNone;
    page.Tick();
    // Ending the session clears both the shown counters and CounterTexts.
    EXPECT_EQ(Counters(), std::vector<std::string>(18, d)) << "a session's end resets them";
    EXPECT_EQ(page.CounterTexts()[1], d);
  }
}

TEST_F(CodesPage, TheClearCommandNeitherEndsTheVisitNorResetsTheCounters) {
  Show("10020");
  Deliver({{66, 3}});
  // Passing through the clearing mode and back must neither resend the list nor reset the
  // counters.
  session.ecuMode = ecu_mode::kItemListClearing;
  page.Tick();
  session.ecuMode = ecu_mode::kFiItemList;
  page.Tick();
  EXPECT_EQ(Shown().counters[1].value, "3");
  EXPECT_EQ(ListsSent().size(), 1u);
}

TEST_F(CodesPage, ACounterShowsOnlyOnceItsItemCame) {
  Show("10020");
  Deliver({{66, 3}});
  EXPECT_EQ(Shown().counters[1].value, "3");
  EXPECT_EQ(Shown().counters[2].value, "---") << "0 before item 67 came would read as clean";
}

TEST_F(CodesPage, TakesOnlyItemRecordsAndSkipsItem255) {
  Show("10020");
  // A report without 'V' at byte 1 must not be decoded, even though byte 33 names a counter item.
  HidReport text{};
  const std::string disconnected = "Disconnected";
  std::copy(disconnected.begin(), disconnected.end(), text.begin() + 1);
  text[33] = 66;  // would be taken as counter 1
  link.SetInputReport(text);
  link.MarkReportPending();
  page.Tick();
  EXPECT_EQ(page.Item(66), 0);
  EXPECT_EQ(Shown().counters[1].value, "---");
  EXPECT_FALSE(link.ReportPending()) << "taken off the input all the same";

  // Item 255 is dropped while the other pair in the same record is still taken.
  Deliver({{255, 0x02}, {66, 5}});
  EXPECT_EQ(page.Item(255), 0);
  EXPECT_EQ(page.Item(66), 5);
}

TEST_F(CodesPage, AVisitStartsFromAnEmptyItemTable) {
  Show("10020");
  Deliver(With(CleanEcu(), {{65, 0x01}}));
  ASSERT_EQ(Shown().failures.size(), 1u);
  // Moving to the live page ends the visit, and the next visit starts with item 65 back at zero
  // and no failures.
  session.currentPage = page::kItemListLive;
  session.listedPage = PollingList::kItemListLive;
  page.Tick();
  Show("10020");
  EXPECT_TRUE(Shown().failures.empty());
  EXPECT_EQ(page.Item(65), 0);
}

TEST_F(CodesPage, ReplayDecodesTheRecordsOfItsPage) {
  profile.profileCode = "10020";
  replaying = true;
  session.currentPage = page::kItemListCodes;
  // In replay, each record is decoded from the input without MarkReportPending, and no list goes
  // to the bus.
  for (const HidReport& record : Records(With(CleanEcu(), {{65, 0x08}, {69, 4}}))) {
    link.SetInputReport(record);
    page.Tick();
  }
  EXPECT_EQ(Shown().failures, std::vector<std::string>{"Water Temperature Sensor"});
  EXPECT_EQ(Shown().counters[4].value, "4");
  EXPECT_TRUE(ListsSent().empty());
}

TEST_F(CodesPage, ANewLanguageRelabelsRowsAndFailures) {
  Show("10020");
  Deliver(With(CleanEcu(), {{65, 0x01}}));
  const std::string english = Shown().failures.at(0);
  // After a language change, one Tick rebuilds the failure texts, counter labels, units and column
  // layout from the new text table.
  texts.ApplyLanguage(LanguageId::Russian, UserSettings{});
  page.Tick();
  ASSERT_EQ(Shown().failures.size(), 1u);
  EXPECT_EQ(Shown().failures[0], texts.Text(TX_ITEM_CODES_FAIL_THROTTLE_SENSOR));
  EXPECT_EQ(Shown().counters[1].label, texts.Text(TX_ITEM_CODES_COUNT_THROTTLE_SENSOR));
  EXPECT_EQ(Shown().counters[1].unit, texts.Text(TX_ITEM_CODES_TIMES));
  EXPECT_EQ(Shown().failureColumns, ParseColumnLayout(texts.Text(TX_ITEM_CODES_FAILURE_COLUMNS)));
}

}  // namespace

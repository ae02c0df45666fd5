#include "ecu/item_list_live_page.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/virtual_clock.h"
#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/hid_device.h"
#include "link/module_link.h"
#include "settings/settings.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

constexpr RgbColour kRed = 0x0000FF;

using Pairs = std::vector<std::pair<std::uint8_t, std::uint8_t>>;  // (item, value)

HidReport ItemReport(const Pairs& pairs) {
  HidReport report{};
  for (std::size_t j = 0; j < pairs.size() && j < kItemPairsPerReport; ++j) {
    report[kItemNumberByte + j] = pairs[j].first;
    report[kItemValueByte + j] = pairs[j].second;
  }
  return report;
}

// A selection with "1" at the given slots.
std::string Selecting(std::initializer_list<std::size_t> slots) {
  std::string selection(kItemListSlotCount, '0');
  for (const std::size_t slot : slots) {
    selection[slot] = '1';
  }
  return selection;
}

// Counts the writes, failed ones too.
struct CountingBus : ScriptedHidBackend {
  bool Write(HidHandle handle, const HidReport& report) override {
    ++attempts;
    return ScriptedHidBackend::Write(handle, report);
  }
  int attempts = 0;
};

// The page with everything it reads around it; the test plays the reader (input reports) and the
// session controller (connection state and the identified profile).
class ItemPage : public testing::Test {
 protected:
  void SetUp() override {
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
    settings.highlightColor = kRed;
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    page.Tick();
  }

  // An item-list session on the live page with the ECU known as `profileCode` and the boxes of
  // `mask` offered; the first tick sends the lists.
  void Connect(const std::string& profileCode = "10020",
               std::string_view mask = kAllParametersMask) {
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiItemList;
    session.listedPage = PollingList::kItemListLive;
    session.currentPage = page::kItemListLive;
    profile.profileCode = profileCode;
    profile.parameterMask = std::string(mask);
    page.Tick();
  }

  void Deliver(const Pairs& pairs) {
    link.SetInputReport(ItemReport(pairs));
    link.MarkReportPending();
    page.Tick();
  }

  // The item lists written since the last call, as ("KDS1"/"KDS2", the 50 items) each.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> TakeLists() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> lists;
    for (const HidReport& report : bus.writes) {
      lists.emplace_back(std::string(report.begin() + 1, report.begin() + 5),
                         std::vector<std::uint8_t>(report.begin() + 5, report.begin() + 55));
    }
    bus.writes.clear();
    return lists;
  }

  const ItemListLiveRowDisplay& Row(std::size_t slot) const { return page.Display().rows[slot]; }

  CountingBus bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  EcuProfile profile;
  PersistedState settings;
  LiveValues live;
  GraphValues graph;
  bool replaying = false;
  ItemListLivePage page{session,  link, texts, profile,
                        settings, live, graph, [this] { return replaying; }};
};

TEST_F(ItemPage, EachGroupDecodesItsSlotsInTheChosenUnits) {
  struct Case {
    const char* profileCode;
    std::uint8_t temperatureUnit;
    std::uint8_t pressureUnit;
    Pairs pairs;
    std::size_t slot;
    const char* text;
    double number;
  };
  const Case cases[] = {
      {"10020", 0, 0, {{7, 80}}, 0, "2500", 2500},
      {"10040", 0, 0, {{7, 80}}, 0, "4000", 4000},
      {"10080", 0, 0, {{7, 80}}, 0, "5000", 5000},
      {"10020", 0, 0, {{4, 48}}, 3, "0", 0},
      {"10020", 1, 0, {{4, 48}}, 3, "32", 32},
      {"10040", 0, 0, {{5, 0}}, 4, "-30.0", -30},
      {"10020", 0, 0, {{3, 206}}, 2, "101.9", 206 * 3.710938 * 0.13333333333333333},
      {"10020", 0, 1, {{3, 206}}, 2, "764.5", 206 * 3.710938 * 0.13333333333333333 * 7.5},
      {"10040", 0, 0, {{3, 100}}, 2, "45.10", (100 * 4.882813 - 150) * 0.13333333333333333},
      {"10020", 0, 0, {{8, 171}}, 6, "12.52", 171 * 0.073242},
      {"10020", 0, 0, {{8, 1}}, 6, "0.000", 0},  // a tiny value graphs 0
      {"10020", 0, 0, {{13, 0x10}}, 8, "ON", 1},
      {"10020", 0, 0, {{13, 0xEF}}, 8, "OFF", 0},
      {"10020", 0, 0, {{255, 0x02}}, 16, "ON", 1},
      {"10080", 0, 0, {{255, 0xFD}}, 16, "OFF", 0},
      {"10020", 0, 0, {{1, 160}}, 17, "ON", 1},
      {"10040", 0, 0, {{1, 161}}, 17, "OFF", 0},
      {"10020", 0, 0, {{14, 1}, {15, 0x80}}, 9, "1536", 1536},
      {"10040", 0, 0, {{16, 1}, {17, 0x80}}, 9, "768", 768},
      {"10090", 0, 0, {{24, 2}, {25, 1}}, 14, "2052", 2052},
      {"10020", 0, 0, {{18, 10}}, 11, "-10", -10},
      {"10090", 0, 0, {{18, 10}}, 11, "-16.0", -16},
      {"10040", 0, 0, {{32, 1}}, 23, "-12.15", 0.3515625 - 12.5},  // no "0" appended
      {"10090", 0, 0, {{9, 3}}, 7, "3", 3},
      {"10090", 0, 0, {{37, 7}}, 30, "35", 35},
      {"10090", 0, 0, {{58, 1}}, 37, "5", 5},
      {"10020", 0, 0, {{32, 1}, {33, 2}}, 38, "258", 258},
      {"10090", 0, 0, {{96, 4}, {97, 0}}, 43, "1.000", 1024 * 0.000977},
      {"10020", 0, 0, {{103, 64}}, 43, "1.000", 1},
      {"10110", 0, 0, {{106, 8}, {107, 0}}, 45, "2.000", 2048 * 0.000977},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profileCode << " slot " << c.slot << " " << c.text);
    settings.settings.bytes[1] = c.temperatureUnit;
    settings.settings.bytes[2] = c.pressureUnit;
    Connect(c.profileCode);
    Deliver(c.pairs);
    EXPECT_EQ(Row(c.slot).value, c.text);
    EXPECT_EQ(live[c.slot], c.text);
    EXPECT_NEAR(graph[c.slot], c.number, 1e-9);
    // Back to zero for the next case.
    Pairs zeros = c.pairs;
    for (auto& pair : zeros) {
      pair.second = 0;
    }
    Deliver(zeros);
  }
}

TEST_F(ItemPage, SlotsTheGroupDoesNotComputeKeepTheirText) {
  struct Case {
    const char* profileCode;
    std::size_t slot;
  };
  // Oil temperature only from "10090" on; the engine-stopped bit only in group A; gear position
  // never.
  const Case cases[] = {{"10080", 7}, {"10040", 8}, {"10020", 27}, {"10090", 27}, {"10040", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profileCode << " slot " << c.slot);
    live[c.slot] = "kept";
    graph[c.slot] = 7;
    Connect(c.profileCode);
    Deliver({{9, 4}, {13, 0x10}, {21, 8}});
    EXPECT_EQ(live[c.slot], "kept");
    EXPECT_EQ(graph[c.slot], 7);
  }
}

TEST_F(ItemPage, ListsStartWithTheHeadItemsAndFollowTheGroupsColumn) {
  struct Case {
    const char* profileCode;
    std::string selection;
    std::vector<std::uint8_t> items;  // after 0x40, 0x41, 0x42
  };
  const Case cases[] = {
      {"10020", Selecting({0, 9, 16}), {7, 14, 15, 255}},
      {"10040", Selecting({0, 9, 14}), {7, 16, 17, 20, 21}},
      {"10090", Selecting({9, 43, 44}), {14, 15, 96, 97, 98, 99}},
      {"10020", Selecting({43, 44}), {103, 104}},
      {"10060", Selecting({30, 37, 38}), {37, 58, 32, 33}},
      {"", Selecting({10}), {16, 17}},  // no group yet: column A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profileCode << " " << c.selection);
    std::vector<std::uint8_t> expected{0x40, 0x41, 0x42};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    expected.resize(kItemRequestLength, 0);
    EXPECT_EQ(BuildItemRequest(c.selection, ItemGroupOf(c.profileCode).value_or(ItemGroup::kA)),
              expected);
  }
  // Everything selected fits; a selection of the wrong length lists nothing.
  for (const ItemGroup group : {ItemGroup::kA, ItemGroup::kB, ItemGroup::kCD}) {
    const std::vector<std::uint8_t> all = BuildItemRequest(kAllParametersMask, group);
    ASSERT_EQ(all.size(), kItemRequestLength);
    EXPECT_EQ(all.back(), 0);
    EXPECT_EQ(all[all.size() - 40], 0);
  }
  EXPECT_TRUE(BuildItemRequest("111", ItemGroup::kA).empty());
}

TEST_F(ItemPage, IdentificationAppliesTheMaskAndSendsOnePairOfLists) {
  EXPECT_TRUE(bus.writes.empty());
  for (const ItemListLiveRowDisplay& row : page.Display().rows) {
    EXPECT_FALSE(row.enabled || row.checked) << row.controlId;
  }
  // The ECU names itself through the part-number items.
  session.ecuConnected = true;
  session.ecuMode = ecu_mode::kFiItemList;
  session.listedPage = PollingList::kItemListLive;
  session.currentPage = page::kItemListLive;
  const std::string partNumber = "21175-1065";  // "10040"
  Pairs pairs;
  for (std::size_t i = 0; i < kPartNumberItems.size(); ++i) {
    pairs.emplace_back(kPartNumberItems[i], static_cast<std::uint8_t>(partNumber[i]));
  }
  // Half the part number: nothing is sent that would replace the items being read.
  Deliver(Pairs(pairs.begin(), pairs.begin() + 5));
  EXPECT_FALSE(profile.Identified());
  EXPECT_EQ(bus.attempts, 0);
  Deliver(pairs);
  ASSERT_EQ(profile.profileCode, "10040");
  const std::string mask = "1111111001100011110000011110000000000000000000";
  EXPECT_EQ(page.Selection(), mask);
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    EXPECT_EQ(Row(slot).enabled, mask[slot] == '1') << slot;
    EXPECT_EQ(Row(slot).checked, mask[slot] == '1') << slot;
  }
  EXPECT_TRUE(page.Display().buttonsEnabled);

  auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 2u);
  const std::vector<std::uint8_t> request =
      BuildItemRequest(mask, ItemGroup::kB);  // 0x40.. then 7, 2, 3, 4, 5, 6, 8, 16, 17, ...
  EXPECT_EQ(lists[0].first, "KDS1");
  EXPECT_EQ(lists[0].second, std::vector<std::uint8_t>(request.begin(), request.begin() + 50));
  EXPECT_EQ(lists[1].first, "KDS2");
  EXPECT_EQ(lists[1].second, std::vector<std::uint8_t>(request.begin() + 50, request.end()));
  EXPECT_EQ((std::vector<std::uint8_t>(request.begin(), request.begin() + 12)),
            (std::vector<std::uint8_t>{0x40, 0x41, 0x42, 7, 2, 3, 4, 5, 6, 8, 16, 17}));
  EXPECT_EQ(page.WatchedItem(), 35);  // slot 26's item closes the list

  // Nothing changed: nothing more is sent.
  page.Tick();
  page.Tick();
  EXPECT_TRUE(TakeLists().empty());
}

TEST_F(ItemPage, OneTickedBoxSendsExactlyOneNewPair) {
  Connect("10020", "1111111011111100111111100000000000000011111110");
  TakeLists();
  page.SetChecked(1341, false);  // engine speed
  page.SetChecked(1348, true);   // oil temperature: not offered, ignored
  EXPECT_EQ(page.Selection()[0], '0');
  EXPECT_EQ(page.Selection()[7], '0');
  EXPECT_TRUE(TakeLists().empty());  // sent by the tick, not the click
  page.Tick();
  page.Tick();
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].first, "KDS1");
  EXPECT_EQ(lists[1].first, "KDS2");
  EXPECT_EQ(lists[0].second[3], 2);  // the throttle now comes first

  // A failed "KDS1" write sends no "KDS2", and the same selection is not tried again.
  page.SetChecked(1341, true);
  bus.writeFails = true;
  bus.attempts = 0;
  page.Tick();
  bus.writeFails = false;
  page.Tick();
  EXPECT_EQ(bus.attempts, 1);
  EXPECT_TRUE(TakeLists().empty());
}

TEST_F(ItemPage, SelectAllTicksOnlyWhatTheMaskOffersAndUnselectAllTicksNothing) {
  const std::string mask = "1111101001111111110010000000000000000010000111";  // "10080"
  Connect("10080", mask);
  TakeLists();
  page.UnselectAll();
  EXPECT_EQ(page.Selection(), kNoParametersMask);
  page.Tick();
  EXPECT_EQ(TakeLists().size(), 2u);
  for (const ItemListLiveRowDisplay& row : page.Display().rows) {
    EXPECT_FALSE(row.checked);
    EXPECT_EQ(row.valueColour, kUntickedGrey);
    EXPECT_EQ(row.unitColour, kUntickedGrey);
  }
  page.SelectAll();
  EXPECT_EQ(page.Selection(), mask);
  // A mask of the wrong length changes nothing.
  page.ApplyMask("1111");
  EXPECT_EQ(page.Selection(), mask);
  EXPECT_FALSE(Row(5).enabled);
  page.Tick();
  EXPECT_EQ(TakeLists().size(), 2u);

  // The same ECU found again brings its mask back.
  page.UnselectAll();
  profile.profileCode.clear();
  page.Tick();
  profile.profileCode = "10080";
  profile.parameterMask = mask;  // as the identification sets them
  page.Tick();
  EXPECT_EQ(page.Selection(), mask);
}

TEST_F(ItemPage, ChangedItemsLightTheirSlotsForTheHighlightPeriod) {
  settings.settings.bytes[5] = 1;  // one second: 60 ticks
  Connect("10020");
  Deliver({{7, 80}, {14, 1}});
  EXPECT_EQ(page.HighlightCountdown(7), 59);  // set to 60, one tick gone
  EXPECT_EQ(Row(0).valueColour, kRed);
  EXPECT_EQ(Row(9).valueColour, kRed);  // its first item changed
  EXPECT_EQ(Row(0).unitColour, kValueWhite);
  EXPECT_EQ(Row(1).valueColour, kValueWhite);
  // The same value again lights nothing anew.
  Deliver({{7, 80}});
  EXPECT_EQ(page.HighlightCountdown(7), 58);
  for (int i = 0; i < 58; ++i) {
    page.Tick();
  }
  EXPECT_EQ(page.HighlightCountdown(7), 0);
  page.Tick();  // the display follows the countdown of the tick before
  EXPECT_EQ(Row(0).valueColour, kValueWhite);
  // A change of the second item of injector #1 does not colour it.
  Deliver({{15, 9}});
  EXPECT_EQ(Row(9).valueColour, kValueWhite);
  page.SetChecked(1341, false);
  EXPECT_EQ(Row(0).valueColour, kUntickedGrey);
}

TEST_F(ItemPage, TheWatchedItemCountsEachReportOnceUpToAHundred) {
  Connect("10020", Selecting({0, 1}));
  ASSERT_EQ(page.WatchedItem(), 2);
  Deliver({{2, 1}, {7, 1}});
  page.Tick();  // no new report: nothing counted
  EXPECT_EQ(page.WatchedCount(), 1);
  // The report's pairs are taken: all twenty.
  for (std::size_t j = 0; j < kItemPairsPerReport; ++j) {
    EXPECT_EQ(link.InputReport()[kItemNumberByte + j], 0) << j;
  }
  for (int i = 0; i < 120; ++i) {
    Deliver(Pairs(kItemPairsPerReport, {2, 5}));
  }
  EXPECT_EQ(page.WatchedCount(), kWatchedCountCap);
  // Another page's list: no watched item, the lists go out again on return.
  session.listedPage = PollingList::kItemListCodes;
  page.Tick();
  EXPECT_EQ(page.WatchedItem(), kNoWatchedItem);
  EXPECT_EQ(page.WatchedCount(), 0);
  TakeLists();
  session.listedPage = PollingList::kItemListLive;
  page.Tick();
  EXPECT_EQ(TakeLists().size(), 2u);
  EXPECT_EQ(page.WatchedItem(), 2);
  // Leaving the family resets the part number the items build.
  profile.itemPartNumber = "21175-10..";
  session.ecuMode = ecu_mode::kFiPolled;
  page.Tick();
  EXPECT_EQ(profile.itemPartNumber, kNoPartNumberYet);
  EXPECT_EQ(page.WatchedItem(), kNoWatchedItem);
}

TEST_F(ItemPage, ReplayDecodesTheRecordedReportWithoutSendingOrTakingIt) {
  replaying = true;
  Connect("10020");
  EXPECT_TRUE(TakeLists().empty());
  const HidReport report = ItemReport({{7, 32}});
  link.SetInputReport(report);
  page.Tick();
  EXPECT_EQ(Row(0).value, "1000");
  EXPECT_EQ(link.InputReport(), report);
}

TEST_F(ItemPage, ANewLanguageRelabelsAndKeepsTheTicks) {
  Connect("10020", Selecting({0, 3}));
  Deliver({{7, 80}});
  texts.ApplyLanguage(LanguageId::Russian, settings.settings);
  page.Tick();
  EXPECT_EQ(page.Selection(), Selecting({0, 3}));
  EXPECT_TRUE(Row(0).checked);
  EXPECT_NE(Row(0).caption, "Engine Speed");
  EXPECT_EQ(Row(0).value, "2500");
  EXPECT_NE(page.Display().selectAllText, "Select All");
}

}  // namespace

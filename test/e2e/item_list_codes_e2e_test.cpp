// The "Error codes" page of the item-list family end to end: the main window, the session
// controller, link, inline reader and page against the virtual item-list vehicle, at K-line pace
// on a virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecu/item_list_codes_page.h"
#include "support/app_on_vehicle.h"
#include "support/settings_temp_folder.h"

namespace {

constexpr int kTabEngine = 0;
constexpr int kTabErrorCodes = 1;

// A group C/D engine ("10100") with the oil temperature warning bit and the clear command
// reaching every failure and snapshot item.
constexpr std::string_view kScenario10100 = R"(
[module]
firmware = 200
[ecu]
family = itemlist
part_number = 21175-3729              # profile "10100"
item = 63 const 0x02                  # oil temperature warning
item = 64 const 0x01                  # injector #2
item = 65 const 0x80                  # injector #1
item = 84 const 6                     # counter: injector #3
item = 72 const 2                     # counter: camshaft sensor
item = 133 const 171                  # snapshot 1: TPS, IAP, ET, IAT, ES, BV, time
item = 115 const 205
item = 113 const 85
item = 114 const 30
item = 116 const 42
item = 136 const 181
item = 117 const 12
clears = 63 64 65 113 114 115 116 117 133 136
)";

struct ItemCodesOnVehicle : AppOnVehicle {
  ItemListCodesPage* page = nullptr;

  void StartOn(const std::string& scenario) {
    ASSERT_NO_FATAL_FAILURE(Start(scenario));
    page = ctx->ItemListCodes();
    ASSERT_NE(page, nullptr);
  }

  const ItemListCodesDisplay& Shown() const { return page->Display(); }

  // Connect on "Engine"; the "V" records make it an item-list session, the items identify it.
  void ConnectAndOpenErrorCodes(const std::string& partNumber, const std::string& profileCode) {
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.connectEnabled; }));
    window->TabSelected(kTabEngine);
    window->ConnectCommand();
    ASSERT_TRUE(TicksUntil([this] { return ctx->session.ecuMode == ecu_mode::kFiItemList; }));
    ASSERT_TRUE(TicksUntil([&] { return ctx->profile.profileCode == profileCode; }));
    ASSERT_TRUE(TicksUntil([&] { return ctx->window.ecuId == partNumber; }));
    reportsSeen = sim->ReceivedReports().size();
    window->TabSelected(kTabErrorCodes);
    ASSERT_TRUE(TicksUntil([this] { return ctx->session.currentPage == page::kItemListCodes; }));
  }

  // The item lists ("KDS1".."KDS5") the program wrote since the last call.
  std::vector<HidReport> TakeItemLists() {
    const std::vector<HidReport> all = sim->ReceivedReports();
    std::vector<HidReport> lists;
    for (; reportsSeen < all.size(); ++reportsSeen) {
      if (ReportHoldsText(all[reportsSeen], "KDS")) {
        lists.push_back(all[reportsSeen]);
      }
    }
    return lists;
  }

  std::size_t reportsSeen = 0;
};

TEST_F(ItemCodesOnVehicle, ShowsFailuresSnapshotsAndCountersAndClearsThem) {
  ASSERT_NO_FATAL_FAILURE(StartOn("itemlist"));
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpenErrorCodes("21175-1064", "10020"));

  // The page's own list, once.
  ASSERT_TRUE(TicksUntil([this] { return !Shown().failures.empty(); }));
  const std::vector<HidReport> lists = TakeItemLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(ReportHoldsText(lists[0], "KDS1"));
  EXPECT_EQ(std::vector<std::uint8_t>(lists[0].begin() + 5, lists[0].begin() + 42),
            std::vector<std::uint8_t>(kItemCodesList.begin(), kItemCodesList.end()));
  EXPECT_EQ(lists[0][42], 0);

  EXPECT_EQ(Shown().failures,
            (std::vector<std::string>{"Injector #1", "Water Temperature Sensor"}));
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "2"; }));
  EXPECT_TRUE(ctx->window.clearErrorsEnabled);

  // Both snapshots and the counters of "10020" once the module went round the list.
  ASSERT_TRUE(TicksUntil([this] { return Shown().snapshots[1].has_value(); }));
  const SnapshotRow first = {"---", "760", "85", "30", "---", "1312", "---", "---", "60"};
  const SnapshotRow second = {"---", "742", "90", "32", "---", "2500", "---", "---", "150"};
  ASSERT_TRUE(TicksUntil([&] { return Shown().snapshots[0] == first; }));
  ASSERT_TRUE(TicksUntil([&] { return Shown().snapshots[1] == second; }));
  ASSERT_TRUE(TicksUntil([this] { return Shown().counters[11].value == "3"; }));
  EXPECT_EQ(Shown().counters[4].value, "2");
  EXPECT_EQ(Shown().counters[6].value, "1");
  EXPECT_EQ(Shown().counters[1].value, "0");
  EXPECT_EQ(Shown().counters[8].value, "---");  // "10020" has no camshaft counter
  EXPECT_EQ(page->CounterTexts()[11], "3");

  // Clear errors, confirmed: the command reaches the ECU and its failures are gone.
  ui.answers.push_back(MsgAnswer::Yes);
  window->ClearErrorsCommand();
  std::vector<HidReport> clear = TakeItemLists();
  ASSERT_EQ(clear.size(), 1u);
  EXPECT_TRUE(ReportHoldsText(clear[0], "KDS1"));
  EXPECT_EQ(clear[0][5], 0xFA);
  EXPECT_EQ(clear[0][6], 0xF1);
  EXPECT_EQ(clear[0][7], 0x00);
  ASSERT_TRUE(TicksUntil([this] { return Shown().failures.empty(); }));
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "0"; }));
  EXPECT_FALSE(ctx->window.clearErrorsEnabled);
  ASSERT_TRUE(
      TicksUntil([this] { return Shown().snapshots[1] && (*Shown().snapshots[1])[1] == "0"; }));
  EXPECT_EQ(Shown().counters[11].value, "3") << "the counters are the ECU's history";

  // Back to "Engine" and again to "Error codes": the list goes out once more.
  window->TabSelected(kTabEngine);
  ASSERT_TRUE(TicksUntil([this] { return ctx->session.currentPage == page::kItemListLive; }));
  clock.AdvanceBy(500);
  TakeItemLists();  // the live page's own lists
  window->TabSelected(kTabErrorCodes);
  ASSERT_TRUE(TicksUntil([this] {
    for (const HidReport& list : TakeItemLists()) {
      if (ReportHoldsText(list, "KDS1") && list[8] == kItemCodesList[3]) {
        return true;
      }
    }
    return false;
  }));
}

TEST_F(ItemCodesOnVehicle, AGroupCDEngineShowsItsOilWarningFirst) {
  const auto file = folder.Path() / "bike_10100.scn";
  WriteBytes(file, std::string(kScenario10100));
  ASSERT_NO_FATAL_FAILURE(StartOn(file.string()));
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpenErrorCodes("21175-3729", "10100"));

  ASSERT_TRUE(TicksUntil([this] { return Shown().failures.size() == 3; }));
  EXPECT_EQ(Shown().failures, (std::vector<std::string>{"Over Heat Oil Temperature Warning",
                                                        "Injector #2", "Injector #1"}));
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "3"; }));
  const SnapshotRow first = {"3", "760", "85", "30", "---", "2625", "13", "---", "60"};
  ASSERT_TRUE(TicksUntil([&] { return Shown().snapshots[0] == first; }));
  ASSERT_TRUE(TicksUntil([this] { return Shown().counters[13].value == "6"; }));
  EXPECT_EQ(Shown().counters[8].value, "2");    // camshaft on item 72
  EXPECT_EQ(Shown().counters[7].value, "---");  // no second crankshaft sensor

  // Ending the session puts the counters back to "---".
  window->ConnectCommand();
  ASSERT_TRUE(TicksUntil([this] { return ctx->session.ecuMode == ecu_mode::kNone; }));
  ASSERT_TRUE(TicksUntil([this] { return Shown().counters[13].value == "---"; }));
}

TEST_F(ItemCodesOnVehicle, AGroupBEngineShowsItsFailuresWithoutSnapshotsOrCounters) {
  ASSERT_NO_FATAL_FAILURE(StartOn("itemlist10041"));
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpenErrorCodes("21175-0009", "10041"));
  ASSERT_TRUE(TicksUntil([this] { return Shown().failures.size() == 2; }));
  EXPECT_EQ(Shown().failures,
            (std::vector<std::string>{"Water Temperature Sensor", "Ignition Coil #1"}));
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "2"; }));
  clock.AdvanceBy(2000);  // the module went round the list several times
  EXPECT_FALSE(Shown().snapshots[0] || Shown().snapshots[1]);
  for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
    EXPECT_EQ(Shown().counters[k].value, "---") << k;
  }

  ui.answers.push_back(MsgAnswer::Yes);
  window->ClearErrorsCommand();
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "0"; }));
  EXPECT_TRUE(Shown().failures.empty());
}

}  // namespace

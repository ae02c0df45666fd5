// The "Error times" page end to end: the real session controller, link, inline reader and page
// against the virtual vehicle "polled" at K-line pace on a virtual clock. The vehicle counts
// 2, 1 and 3 failures on LIDs 42, 46 and 52, refuses seven counters and never answers two.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ecu/error_counter_page.h"
#include "support/virtual_rig.h"

namespace {

constexpr int kTabEngine = 0;
constexpr int kTabErrorTimes = 2;

const std::set<std::uint16_t> kRefused{117, 118, 119, 121, 139, 142, 143};
const std::set<std::uint16_t> kSilent{161, 163};

std::vector<std::uint16_t> CounterLids() {
  std::vector<std::uint16_t> lids;
  for (const ErrorCounterRow& row : ErrorCounterRows()) {
    lids.push_back(row.lid);
  }
  return lids;
}

struct Rig : VirtualRig {
  Rig() : VirtualRig("polled") {}

  void Seconds(int s) { clock.AdvanceBy(static_cast<std::int64_t>(s) * 1000); }

  // Connect on "Engine"; the codes switch to "Error codes" by themselves; then "Error times".
  void ConnectAndShowErrorTimes() {
    UntilReady();
    Connect(kTabEngine);
    ASSERT_TRUE(session.ecuConnected);
    for (int i = 0; i < 100 && session.currentPage != page::kFreezeFrames; ++i) {
      Ticks(1);
    }
    ASSERT_EQ(session.currentPage, page::kFreezeFrames);
    TakeRequests();
    controller.SelectTab(kTabErrorTimes);
    Ticks(1);
    ASSERT_EQ(session.currentPage, page::kErrorCounters);
  }

  // The identifiers stored in slot 23 since the last call (a store repeated at once: once).
  std::vector<std::uint16_t> TakeRequests() {
    std::vector<std::uint16_t> lids;
    for (const HidReport& r : TakeWrites()) {
      if (ReportHoldsText(r, "Comm23") && (lids.empty() || lids.back() != r[13])) {
        lids.push_back(r[13]);
      }
    }
    return lids;
  }

  const ErrorCounterRowDisplay& RowOfLid(std::uint16_t lid) const {
    return counters.Display().rows[*ErrorCounterRowOfLid(lid)];
  }

  ErrorCounterPage& counters = *ctx.ErrorCounters();
};

TEST(ErrorCounterE2e, FillsTheCountersInOrderAndAsksAgainForTheOnesItDidNotGet) {
  Rig rig;
  rig.ConnectAndShowErrorTimes();
  rig.Seconds(60);
  const std::vector<std::uint16_t> asked = rig.TakeRequests();
  const std::vector<std::uint16_t> lids = CounterLids();
  ASSERT_GE(asked.size(), lids.size() + 10);
  // Every pass asks for all 67 in order, refused and silent ones included, and starts over.
  EXPECT_EQ(std::vector<std::uint16_t>(asked.begin(), asked.begin() + lids.size()), lids);
  EXPECT_EQ(
      std::vector<std::uint16_t>(asked.begin() + lids.size(), asked.begin() + lids.size() + 10),
      std::vector<std::uint16_t>(lids.begin(), lids.begin() + 10));
  const auto again = std::count(asked.begin(), asked.end(), 117);
  EXPECT_GE(again, 2) << "a refused counter is asked for on every pass";

  for (const std::uint16_t lid : lids) {
    const std::string& value = rig.RowOfLid(lid).value;
    if (kRefused.count(lid) != 0 || kSilent.count(lid) != 0) {
      EXPECT_EQ(value, "---") << lid;
    } else if (lid == 42) {
      EXPECT_EQ(value, "2");
    } else if (lid == 46) {
      EXPECT_EQ(value, "1");
    } else if (lid == 52) {
      EXPECT_EQ(value, "3");
    } else {
      EXPECT_EQ(value, "0") << lid;
    }
  }
  EXPECT_EQ(rig.RowOfLid(52).caption, "Injector 1# failure");
  EXPECT_EQ(rig.RowOfLid(52).unit, "time(s)");
  EXPECT_EQ(rig.ctx.counterTexts[*ErrorCounterRowOfLid(52)], "3");
}

TEST(ErrorCounterE2e, AVisitElsewhereStartsTheNextOneAtTheTopAndDisconnectForgetsTheCounts) {
  Rig rig;
  rig.ConnectAndShowErrorTimes();
  rig.Seconds(5);
  EXPECT_EQ(rig.RowOfLid(39).value, "0");
  EXPECT_EQ(rig.RowOfLid(42).value, "2");
  rig.controller.SelectTab(kTabEngine);
  rig.Seconds(3);
  rig.TakeRequests();
  rig.controller.SelectTab(kTabErrorTimes);
  rig.Seconds(2);
  const std::vector<std::uint16_t> asked = rig.TakeRequests();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[0], 39);
  EXPECT_EQ(asked[1], 40);
  EXPECT_EQ(rig.RowOfLid(42).value, "2") << "the counts stay between visits";

  rig.controller.ConnectCommand();  // Disconnect
  rig.Ticks(1);
  ASSERT_FALSE(rig.session.ecuConnected);
  EXPECT_EQ(rig.RowOfLid(42).value, "---") << "nothing of the last ECU's counts is left";
}

TEST(ErrorCounterE2e, ARefusalLateForThePreviousCounterDoesNotCostTheNextOneItsTurn) {
  // A quick ECU answers slot 23 several times per main tick, so the request the controller
  // replaces is often still on the line: its refusal arrives after the store.
  SimScenario scenario = VirtualRig::BuiltIn("polled");
  SimEcuSetup& ecu = scenario.ecus.at(0);
  ecu.refused.clear();
  ecu.silent.clear();
  ecu.counters.clear();
  const auto& rows = ErrorCounterRows();
  for (std::size_t row = 0; row < rows.size(); row += 2) {
    ecu.refused.insert(rows[row].lid);
  }
  VirtualRig rig(std::move(scenario), SimPacing::Fast());
  rig.UntilReady();
  rig.Connect(kTabEngine);
  for (int i = 0; i < 100 && rig.session.currentPage != page::kFreezeFrames; ++i) {
    rig.Ticks(1);
  }
  rig.controller.SelectTab(kTabErrorTimes);
  const ErrorCounterPage& counters = *rig.ctx.ErrorCounters();
  rig.Ticks(1);
  ASSERT_EQ(rig.session.currentPage, page::kErrorCounters);
  // The first pass, up to its last counter: every one answered shows its count.
  for (int i = 0; i < 1000 && counters.LastRequested() != rows.back().lid; ++i) {
    rig.Ticks(1);
  }
  ASSERT_EQ(counters.LastRequested(), rows.back().lid);
  for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
    EXPECT_EQ(counters.Display().rows[row].value, row % 2 == 0 ? "---" : "0") << int{rows[row].lid};
  }
}

}  // namespace

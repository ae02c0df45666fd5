// The program's logic against the virtual vehicle on virtual time: what a person does in the
// main window, and what the module receives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/app_on_vehicle.h"
#include "support/settings_temp_folder.h"

namespace {

// Connect waits until Connect is enabled, picks the tab and connects, then waits until the ECU
// identifier leaves "---". Its ASSERTs end only the helper, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE. ListsSince scans the module's received reports from index `from` on.
struct AppOnVehicleTest : AppOnVehicle {
  void Connect(int tab) {
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.connectEnabled; }));
    window->TabSelected(tab);
    window->ConnectCommand();
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.ecuId != "---"; }));
  }

  // The polling lists the module received from report `from` on.
  std::vector<std::vector<int>> ListsSince(std::size_t from) const {
    std::vector<std::vector<int>> lists;
    const auto reports = sim->ReceivedReports();
    for (std::size_t i = from; i < reports.size(); ++i) {
      if (ReportHoldsText(reports[i], "List")) {
        // Copies the eight bytes at offsets 7 to 14 of each report holding "List"; these are the
        // polling-list values compared in the ABS test.
        lists.emplace_back(reports[i].begin() + 7, reports[i].begin() + 15);
      }
    }
    return lists;
  }
};

TEST_F(AppOnVehicleTest, ConnectingShowsTheModuleAndIdentifiesTheEngineEcu) {
  Start("polled");
  ASSERT_NO_FATAL_FAILURE(Connect(0));
  EXPECT_EQ(ctx->window.hardwareId, "200");
  EXPECT_EQ(ctx->window.hardwareSn, "123456");
  EXPECT_EQ(ctx->window.ecuId, "21175-0883");
  EXPECT_EQ(ctx->window.connectText, "Disconnect");
  EXPECT_TRUE(ctx->profile.Identified());
  // Trouble codes arrive some ticks after identification, so the test polls for the count rather
  // than reading it at once.
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "2"; }));
  // The first trouble codes of the session bring up the "Error codes" tab.
  EXPECT_EQ(ctx->window.shownPage, 2);
  EXPECT_EQ(ctx->window.selectedTab, 1);
  EXPECT_TRUE(ctx->window.clearErrorsEnabled);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AppOnVehicleTest, AbsClearErrorsSendsSixClearSlotsThenTheAbsListTwoSecondsLater) {
  Start("abs");
  ASSERT_NO_FATAL_FAILURE(Connect(1));
  EXPECT_EQ(ctx->window.ecuId, "16082-0031");
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.clearErrorsEnabled; }));

  const std::size_t before = sim->ReceivedReports().size();
  // Answering No first proves that a refused confirmation writes no report, since the count stays
  // at `before`.
  ui.answers = {MsgAnswer::No};
  window->ClearErrorsCommand();
  EXPECT_EQ(sim->ReceivedReports().size(), before);

  ui.answers = {MsgAnswer::Yes};
  const auto start = clock.NowMs();
  window->ClearErrorsCommand();
  // The whole clear runs inside one command call, so the 2000 ms gap shows up as virtual time
  // passed during it.
  EXPECT_EQ(clock.NowMs() - start, 2000);
  EXPECT_EQ(ListsSince(before),
            (std::vector<std::vector<int>>{{4, 4, 4, 4, 4, 4, 0, 0}, {2, 1, 5, 5, 5, 0, 0, 0}}));
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_TRUE(ctx->session.ecuConnected);
}

TEST_F(AppOnVehicleTest, ClosingDuringASessionStopsTheModuleAndLetsTheVehicleGo) {
  Start("polled");
  ASSERT_NO_FATAL_FAILURE(Connect(0));
  ASSERT_TRUE(ctx->link.RecordingStarted());
  // Answers are used in order: the first close request gets No and returns false while polling
  // goes on, and the second gets Yes.
  ui.answers = {MsgAnswer::No, MsgAnswer::Yes};
  EXPECT_FALSE(window->CloseRequest());
  EXPECT_TRUE(sim->Polling());
  EXPECT_TRUE(window->CloseRequest());
  EXPECT_TRUE(ReportHoldsText(sim->ReceivedReports().back(), "Stop"));
  EXPECT_FALSE(sim->SessionOpen());
  EXPECT_EQ(store.keys[kProgramKey]["Language"], "\x01");
}

}  // namespace

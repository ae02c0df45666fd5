// The program's logic against the virtual vehicle on virtual time: what a person does in the
// main window, and what the module receives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "settings/settings_store_memory.h"
#include "sim/sim_module.h"
#include "support/scripted_ui.h"
#include "support/settings_temp_folder.h"

namespace {

struct AppOnVehicleTest : ::testing::Test {
  TempFolder folder;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  SettingsStoreMemory store;
  std::unique_ptr<SimModule> sim;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<MainWindow> window;

  void Start(const std::string& scenario) {
    SimOptions options;
    options.scenario = scenario;
    std::string error;
    sim = MakeSimModule(options, &clock, error);
    ASSERT_TRUE(sim) << error;
    auto& key = store.keys[kProgramKey];
    key["Language"] = "\x01";  // not a first run: no Settings window
    ctx = std::make_unique<AppContext>(
        AppEnvironment{clock, scheduler, ui, *sim, store, folder.Path(), folder.Path()});
    ctx->RunReaderInline(clock);
    lock = std::make_unique<InstanceLock>(folder.Path() / InstanceLock::kFileName);
    window = std::make_unique<MainWindow>(*ctx, *lock);
    window->Initialize(StartupInputs{96, {}});
  }

  // Main-timer ticks until the condition holds; false when it did not within the limit.
  bool TicksUntil(const std::function<bool()>& condition, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) {
        return true;
      }
      clock.AdvanceBy(50);
    }
    return condition();
  }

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
  ui.answers = {MsgAnswer::No};
  window->ClearErrorsCommand();
  EXPECT_EQ(sim->ReceivedReports().size(), before);

  ui.answers = {MsgAnswer::Yes};
  const auto start = clock.NowMs();
  window->ClearErrorsCommand();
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
  ui.answers = {MsgAnswer::No, MsgAnswer::Yes};
  EXPECT_FALSE(window->CloseRequest());
  EXPECT_TRUE(sim->Polling());
  EXPECT_TRUE(window->CloseRequest());
  EXPECT_TRUE(ReportHoldsText(sim->ReceivedReports().back(), "Stop"));
  EXPECT_FALSE(sim->SessionOpen());
  EXPECT_EQ(store.keys[kProgramKey]["Language"], "\x01");
}

}  // namespace

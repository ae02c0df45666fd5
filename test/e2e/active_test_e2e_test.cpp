// The "Active tests" page end to end: the main window, the session controller, link, inline
// reader and page against a virtual engine ECU of the identifier-polled family, at K-line pace on
// a virtual clock. What counts is what reaches the ECU: every routine started is stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ecu/active_test_page.h"
#include "support/app_on_vehicle.h"
#include "support/settings_temp_folder.h"

namespace {

constexpr int kTabEngine = 0;
constexpr int kTabActiveTests = 3;

// No trouble codes, so Connect stays on "Engine"; one routine refused, one answered oddly.
constexpr std::string_view kScenario = R"(
[module]
firmware = 200
[ecu]
family = polled
part_number = 21175-0883
refuse_routine = 0xD0                 # injector #5
odd_routine = 0xE7                    # air intake solenoid valve
)";

using Event = PolledEcu::RoutineEvent;

struct ActiveTestsOnVehicle : AppOnVehicle {
  ActiveTestPage* page = nullptr;

  void SetUp() override {
    const auto scenarioFile = folder.Path() / "bike_tests.scn";
    WriteBytes(scenarioFile, std::string(kScenario));
    ASSERT_NO_FATAL_FAILURE(Start(scenarioFile.string()));
    page = ctx->ActiveTests();
    ASSERT_NE(page, nullptr);
  }

  void ConnectAndOpenActiveTests() {
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.connectEnabled; }));
    window->TabSelected(kTabEngine);
    window->ConnectCommand();
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.ecuId == "21175-0883"; }));
    EXPECT_TRUE(page->Display().buttonsEnabled) << "enabled by the connection alone";
    window->TabSelected(kTabActiveTests);
    ASSERT_TRUE(TicksUntil([this] {
      return ctx->session.listedPage == PollingList::kActiveTests &&
             ctx->session.currentPage == page::kActiveTests;
    }));
  }

  // The starts and stops the ECU received since `from`.
  std::vector<Event> EventsSince(std::size_t from) const {
    const std::vector<Event> log = sim->RoutineLog();
    return std::vector<Event>(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())),
                              log.end());
  }
};

TEST_F(ActiveTestsOnVehicle, EachReplyGivesItsMessageAndClosingItStopsTheRoutine) {
  struct Case {
    std::uint16_t index;
    std::uint8_t routine;
    std::string text;
    std::string caption;
    std::uint8_t runningWhileShown;
  };
  const Case cases[] = {
      {19, 0xD4, "Fuel Pump Test\r\nis running", "Attention", 0xD4},
      {9, 0xD0, "Injector #5 Test\r\ncan not be executed", "Error", 0},
      {25, 0xE5, "Radiator Fan Test\r\nis running", "Attention", 0xE5},
  };
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpenActiveTests());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t logged = sim->RoutineLog().size();
    const std::size_t boxes = ui.boxes.size();
    std::vector<Event> whileShown;
    std::uint8_t runningWhileShown = 0xFF;
    ui.onBox = [&] {
      whileShown = EventsSince(logged);
      runningWhileShown = sim->RunningRoutine();
    };
    ui.answers.push_back(MsgAnswer::Ok);
    page->StartTest(c.index);
    ASSERT_TRUE(TicksUntil([&] { return ui.boxes.size() > boxes; }, 100));
    EXPECT_EQ(ui.boxes.back().text, c.text);
    EXPECT_EQ(ui.boxes.back().caption, c.caption);
    EXPECT_EQ(runningWhileShown, c.runningWhileShown);
    ASSERT_FALSE(whileShown.empty());
    EXPECT_EQ(whileShown.back(), (Event{true, c.routine})) << "stopped before the box closed";
    // Closed: the stop reaches the ECU through the module's stop slot.
    ASSERT_TRUE(TicksUntil([&] { return EventsSince(logged).back() == Event{false, 0}; }, 40));
    EXPECT_EQ(sim->RunningRoutine(), 0);
    EXPECT_EQ(ui.boxes.size(), boxes + 1);
  }
}

// The page sends the stop pair at once; the controller holds the next page's list until the
// module has polled the stop, or the ECU would keep the routine running.
TEST_F(ActiveTestsOnVehicle, LeavingThePageStopsARoutineNobodyWasToldAbout) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpenActiveTests());
  // A positive reply of another kind shows nothing, but the ECU runs the routine.
  page->StartTest(27);
  ASSERT_TRUE(TicksUntil([this] { return sim->RunningRoutine() == 0xE7; }, 40));
  clock.AdvanceBy(1000);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(sim->RunningRoutine(), 0xE7);

  window->TabSelected(kTabEngine);
  ASSERT_TRUE(TicksUntil([this] { return sim->RunningRoutine() == 0; }, 40));
  // The engine page gets its own list back.
  ASSERT_TRUE(TicksUntil([this] { return ctx->session.listedPage == PollingList::kLive; }));
  const std::vector<std::uint8_t> list = sim->PollList();
  EXPECT_TRUE(std::find(list.begin(), list.end(), slot::kFrameOrRoutine) == list.end());
  const std::size_t logged = sim->RoutineLog().size();
  clock.AdvanceBy(2000);
  EXPECT_EQ(sim->RoutineLog().size(), logged) << "routines still sent from the engine page";
}

TEST_F(ActiveTestsOnVehicle, PageSwitchWhileATestIsPendingLeavesNothingRunning) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndOpenActiveTests());
  for (const int pendingMs : {50, 150}) {  // before the module was told to send the start
    SCOPED_TRACE(pendingMs);
    page->StartTest(25);
    clock.AdvanceBy(pendingMs);
    window->TabSelected(kTabEngine);
    clock.AdvanceBy(2000);
    EXPECT_EQ(sim->RunningRoutine(), 0);
    EXPECT_TRUE(ui.boxes.empty());
    window->TabSelected(kTabActiveTests);
    ASSERT_TRUE(
        TicksUntil([this] { return ctx->session.listedPage == PollingList::kActiveTests; }));
  }
}

}  // namespace

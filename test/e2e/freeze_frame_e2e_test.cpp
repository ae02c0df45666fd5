// The "Error codes" page of the identifier-polled family end to end: the main window, the session
// controller, link, inline reader and page against a virtual engine ECU of profile "20001"
// (part number 21175-0017), read from a scenario file, at K-line pace on a virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ecu/freeze_frame_page.h"
#include "support/app_on_vehicle.h"
#include "support/settings_temp_folder.h"
#include "support/virtual_rig.h"

namespace {

constexpr int kTabEngine = 0;
constexpr int kTabErrorCodes = 1;

// Raw freeze-frame values picked so that "20001" has something to do with each: a fraction to
// cut off, temperatures below zero, a gear position in the low byte only, a battery voltage
// with four significant digits.
constexpr std::string_view kScenario = R"(
[module]
firmware = 200
[ecu]
family = polled
part_number = 21175-0017              # profile "20001"
code = P0115 current
code = P0201 current
code = P0120 stored                   # kept by the ECU, not current: on no list of the page
#              frame code  TPS  IAP ET  IAT AP  ES   BV  GP     VSS  (parameters 4..12, raw)
freeze_frame = 1 P0115 4096 819 125 70  820 3328 715 0x0103 35
freeze_frame = 2 P0201 2048 700 130 72  819 4096 720 2      52
freeze_frame = 3 P0335 0    760 30  35  819 2816 546 1      0
)";

// The same values scaled by hand with the "20001" factors: TPS d x 0.004883, IAP and AP
// d x 0.927734, ET and IAT d - 40, ES d x 0.390625, BV d x 0.018311, GP the low byte, VSS d.
const FreezeValues kFrameTexts[kFreezeFrameCount] = {
    // 20.0008, 759.81, 85, 30, 760.74, 1300, 13.0924, 0x03, 35
    {"20", "759", "85", "30", "760", "1300", "13.09", "3", "35"},
    // 10.0004, 649.41, 90, 32, 759.81, 1600, 13.1839, 2, 52
    {"10", "649", "90", "32", "759", "1600", "13.18", "2", "52"},
    // 0, 705.08, -10, -5, 759.81, 1100, 9.9978, 1, 0
    {"0", "705", "-10", "-5", "759", "1100", "9.998", "1", "0"},
};

const ShownTroubleCode kP0115{"P0115",
                              "Water temperature sensor malfunction, wiring open or short"};
const ShownTroubleCode kP0201{"P0201", "Injector #1"};
const ShownTroubleCode kP0335{"P0335", "Crankshaft sensor malfunction, wiring open or short"};

const FreezeValues kDashes = {"---", "---", "---", "---", "---", "---", "---", "---", "---"};

// The program as the main window runs it, on the vehicle of kScenario.
struct FreezeFrameOnVehicle : AppOnVehicle {
  std::size_t reportsSeen = 0;

  void SetUp() override {
    const auto scenarioFile = folder.Path() / "bike_20001.scn";
    WriteBytes(scenarioFile, std::string(kScenario));
    Start(scenarioFile.string());
  }

  const FreezeFramePage& Page() const { return *ctx->FreezeFrames(); }
  const FreezeFrameDisplay& Shown() const { return Page().Display(); }

  // Connect on "Engine"; the ECU's codes bring up "Error codes" by themselves.
  void ConnectAndSeeErrorCodes() {
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.connectEnabled; }));
    window->TabSelected(kTabEngine);
    window->ConnectCommand();
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.ecuId == "21175-0017"; }));
    ASSERT_EQ(ctx->profile.profileCode, "20001");
    ASSERT_TRUE(TicksUntil([this] { return ctx->session.currentPage == page::kFreezeFrames; }));
    EXPECT_EQ(ctx->window.selectedTab, kTabErrorCodes);
    EXPECT_EQ(ctx->window.shownPage, page::kFreezeFrames);
  }

  bool AllFramesRead() const {
    for (std::size_t f = 0; f < kFreezeFrameCount; ++f) {
      if (Shown().frameValues[f] != kFrameTexts[f]) {
        return false;
      }
    }
    return true;
  }

  // The freeze-frame requests (frame, record) stored in slot 24 since the last call.
  std::vector<std::pair<int, int>> TakeFreezeRequests() {
    const std::vector<HidReport> all = sim->ReceivedReports();
    std::vector<std::pair<int, int>> requests;
    for (; reportsSeen < all.size(); ++reportsSeen) {
      const HidReport& r = all[reportsSeen];
      if (ReportHoldsText(r, "Comm24") && r[12] == 0x12) {
        requests.emplace_back(r[13], r[15]);
      }
    }
    return requests;
  }
};

TEST_F(FreezeFrameOnVehicle, ShowsTheCurrentCodesTheLastThreeErrorsAndFillsTheirFreezeFrames) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeErrorCodes());
  EXPECT_EQ(Shown().captions[kCaptionCurrentErrors], "Current Error(s):");
  EXPECT_EQ(Shown().captions[kCaptionThirdError], "Third Error:");

  ASSERT_TRUE(TicksUntil([this] { return !Shown().currentErrors.empty(); }));
  EXPECT_EQ(Shown().currentErrors, (std::vector<ShownTroubleCode>{kP0115, kP0201}));
  EXPECT_EQ(ctx->window.errorCount, "2");
  EXPECT_TRUE(ctx->window.clearErrorsEnabled);

  ASSERT_TRUE(TicksUntil([this] { return Page().MaxFrame() == 3; }));
  EXPECT_EQ(Shown().storedErrors[0], kP0115);
  EXPECT_EQ(Shown().storedErrors[1], kP0201);
  EXPECT_EQ(Shown().storedErrors[2], kP0335);

  // The values come one by one, PID 4 to 12, frame after frame: at some point the first frame
  // holds values while the third still shows dashes.
  ASSERT_TRUE(TicksUntil([this] { return Shown().frameValues[0] == kFrameTexts[0]; }, 1200));
  EXPECT_EQ(Shown().frameValues[2], kDashes);
  ASSERT_TRUE(TicksUntil([this] { return AllFramesRead(); }, 2400));
  for (std::size_t f = 0; f < kFreezeFrameCount; ++f) {
    SCOPED_TRACE(f + 1);
    EXPECT_EQ(Shown().frameValues[f], kFrameTexts[f]);
    EXPECT_EQ(Page().Report().frames[f].values, kFrameTexts[f]);
  }
  EXPECT_EQ(Page().Report().frames[1].caption, "P0201, Injector #1");
  EXPECT_EQ(Page().Report().currentCodes, (std::vector<ShownTroubleCode>{kP0115, kP0201}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FreezeFrameOnVehicle, AsksForEveryValueOfEveryFrameInTurnAndStartsOverAtTheFirst) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeErrorCodes());
  ASSERT_TRUE(TicksUntil([this] { return Page().MaxFrame() == 3; }));
  TakeFreezeRequests();
  // Two whole rounds from wherever the page is now.
  ASSERT_TRUE(TicksUntil([this] { return AllFramesRead(); }, 2400));
  clock.AdvanceBy(60'000);
  const std::vector<std::pair<int, int>> asked = TakeFreezeRequests();
  ASSERT_GE(asked.size(), 2u * 27u);
  for (std::size_t i = 1; i < asked.size(); ++i) {
    SCOPED_TRACE(i);
    const auto [frame, pid] = asked[i - 1];
    const std::pair<int, int> next = pid == kLastFreezePid
                                         ? std::pair<int, int>{frame % 3 + 1, kFirstFreezePid}
                                         : std::pair<int, int>{frame, pid + 1};
    ASSERT_EQ(asked[i], next);
  }
}

TEST_F(FreezeFrameOnVehicle, ClearErrorsEmptiesTheCurrentCodes) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeErrorCodes());
  ASSERT_TRUE(TicksUntil([this] { return AllFramesRead(); }, 2400));
  ASSERT_EQ(Shown().currentErrors.size(), 2u);

  ui.answers = {MsgAnswer::Yes};
  window->ClearErrorsCommand();
  ASSERT_TRUE(TicksUntil([this] { return Shown().currentErrors.empty(); }));
  EXPECT_EQ(ctx->window.errorCount, "0");
  EXPECT_FALSE(ctx->window.clearErrorsEnabled);
  EXPECT_TRUE(Page().Report().currentCodes.empty());
  EXPECT_TRUE(ctx->session.ecuConnected);
}

TEST(FreezeFrameBuiltInVehicle, TheDemoVehicleOfProfile20001ShowsItsFirstFreezeFrame) {
  VirtualRig rig("polled20001");
  rig.UntilReady();
  rig.Connect(kTabEngine);
  ASSERT_TRUE(rig.session.ecuConnected);
  const FreezeFramePage& page = *rig.ctx.FreezeFrames();
  const FreezeValues frame1 = {"1", "759", "85", "30", "759", "1300", "13.09", "2", "35"};
  for (int i = 0; i < 1200 && page.Display().frameValues[0] != frame1; ++i) {
    rig.Ticks(1);
  }
  EXPECT_EQ(rig.session.currentPage, page::kFreezeFrames);
  EXPECT_EQ(page.Display().storedErrors[0], kP0115);
  EXPECT_EQ(page.Display().frameValues[0], frame1);
}

// The ECU cleared its freeze frames too, so the page comes to show none of them. The
// identification reply that follows the clear puts the list with the identification request on
// the module; the page's own list must go out again after it, or the frames are never asked for
// again.
TEST_F(FreezeFrameOnVehicle, AfterClearErrorsTheFreezeFramesAreReadAgainAndAreEmpty) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeErrorCodes());
  ASSERT_TRUE(TicksUntil([this] { return AllFramesRead(); }, 2400));

  ui.answers = {MsgAnswer::Yes};
  window->ClearErrorsCommand();
  ASSERT_TRUE(TicksUntil([this] { return Shown().storedErrors[0].code.empty(); }, 600));
  clock.AdvanceBy(20'000);
  for (std::size_t f = 0; f < kFreezeFrameCount; ++f) {
    SCOPED_TRACE(f + 1);
    EXPECT_EQ(Shown().storedErrors[f], ShownTroubleCode{});
    EXPECT_EQ(Shown().frameValues[f], kDashes);
    EXPECT_EQ(Page().Report().frames[f].caption, "");
  }
  EXPECT_EQ(Page().MaxFrame(), 0);
}

}  // namespace

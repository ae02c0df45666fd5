// The ABS page against the virtual vehicle: the codes the ABS ECU holds, sorted by status, and
// what Clear errors leaves of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecu/abs_page.h"
#include "support/app_on_vehicle.h"
#include "support/settings_temp_folder.h"

namespace {

// Index of the ABS tab passed to TabSelected before Connect.
constexpr int kTabAbs = 1;

// Normal and test codes, current and stored, one of them without a text.
constexpr std::string_view kScenario = R"(
[module]
firmware = 200
[ecu]
family = abs
address = 0x28
part_number = 16082-0031
code = P5013 current                  # rear inlet valve
code = P5043 stored                   # front wheel speed sensor wiring
code = P1642 current                  # test code: front wheel speed sensor signal
code = P5093 0x01                     # over speed, stored by a status without bit 0x40
code = P0005 stored                   # no text
)";

struct AbsOnVehicle : AppOnVehicle {
  AbsPage* page = nullptr;

  // An ASSERT in a helper returns only from the helper, so callers wrap these calls in
  // ASSERT_NO_FATAL_FAILURE.
  void StartOn(const std::string& scenario) {
    ASSERT_NO_FATAL_FAILURE(Start(scenario));
    page = ctx->Abs();
    ASSERT_NE(page, nullptr);
  }

  // The tab is chosen before ConnectCommand, and the wait ends once the session runs in ABS mode.
  void ConnectToAbs() {
    ASSERT_TRUE(TicksUntil([this] { return ctx->window.connectEnabled; }));
    window->TabSelected(kTabAbs);
    window->ConnectCommand();
    ASSERT_TRUE(TicksUntil([this] { return ctx->session.ecuMode == ecu_mode::kAbs; }));
  }

  // Keeps only the codes, in list order, so whole lists compare at once.
  static std::vector<std::string> CodesOf(const std::vector<ShownTroubleCode>& list) {
    std::vector<std::string> codes;
    for (const ShownTroubleCode& code : list) {
      codes.push_back(code.code);
    }
    return codes;
  }

  const AbsDisplay& Shown() const { return page->Display(); }
};

// P5093 stored with status 0x01 must land among the stored codes, and P0005 shows an empty
// description. The count of 5 covers all codes, current and stored.
TEST_F(AbsOnVehicle, ShowsTheEcusCurrentAndStoredCodesAfterConnect) {
  const auto file = folder.Path() / "abs.scn";
  WriteBytes(file, std::string(kScenario));
  ASSERT_NO_FATAL_FAILURE(StartOn(file.string()));
  ASSERT_NO_FATAL_FAILURE(ConnectToAbs());
  ASSERT_TRUE(TicksUntil([this] { return !Shown().currentErrors.empty(); }));
  EXPECT_EQ(ctx->window.ecuId, "16082-0031");
  EXPECT_EQ(CodesOf(Shown().currentErrors), (std::vector<std::string>{"P5013", "P1642"}));
  EXPECT_EQ(CodesOf(Shown().storedErrors), (std::vector<std::string>{"P5043", "P5093", "P0005"}));
  EXPECT_EQ(Shown().currentErrors[0].description, "Rear Inlet Valve Trouble (Open, Shortage)");
  EXPECT_EQ(Shown().storedErrors[1].description, "Over Speed");
  EXPECT_EQ(Shown().storedErrors[2].description, "");
  EXPECT_TRUE(TicksUntil([this] { return ctx->window.errorCount == "5"; }));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AbsOnVehicle, ClearErrorsEmptiesBothLists) {
  // By the expectations, this scenario name holds one current code, P5013, and one stored code,
  // P5043.
  ASSERT_NO_FATAL_FAILURE(StartOn("abs"));
  ASSERT_NO_FATAL_FAILURE(ConnectToAbs());
  ASSERT_TRUE(TicksUntil([this] { return !Shown().storedErrors.empty(); }));
  EXPECT_EQ(CodesOf(Shown().currentErrors), std::vector<std::string>{"P5013"});
  EXPECT_EQ(CodesOf(Shown().storedErrors), std::vector<std::string>{"P5043"});
  ASSERT_TRUE(TicksUntil([this] { return ctx->window.clearErrorsEnabled; }));

  // Answers Yes to the confirmation box that Clear errors shows.
  ui.answers = {MsgAnswer::Yes};
  window->ClearErrorsCommand();
  ASSERT_TRUE(
      TicksUntil([this] { return Shown().currentErrors.empty() && Shown().storedErrors.empty(); }));
  EXPECT_TRUE(ctx->session.ecuConnected);
  // The ECU keeps answering without codes; the lists stay empty.
  ASSERT_FALSE(TicksUntil([this] { return !Shown().storedErrors.empty(); }, 40));
  EXPECT_EQ(ctx->window.errorCount, "0");
}

}  // namespace

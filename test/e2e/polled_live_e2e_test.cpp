// The identifier-polled live page end to end: the real session controller, link, inline reader
// and page against the virtual vehicle "polled" (ECU 21175-0883, profile "20005") at K-line pace
// on a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "app/session_controller.h"
#include "base/live_values.h"
#include "base/number_format.h"
#include "base/session_state.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "ecu/local_id_poller.h"
#include "ecu/polled_live_page.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"
#include "sim/built_in_scenarios.h"
#include "sim/sim_module.h"
#include "sim/value_generator.h"
#include "support/scripted_ui.h"
#include "support/virtual_rig.h"

namespace {

constexpr std::size_t kTabEngine = 0;
constexpr std::size_t kTabErrorCounters = 2;

// The identifiers the "polled" vehicle answers with 0x7F although "20005" offers them.
const std::vector<std::uint16_t> kRefusedOffered{18, 19, 20, 21, 140, 141, 152, 158};

SimScenario Polled() {
  return VirtualRig::BuiltIn("polled");
}

struct Rig : VirtualRig {
  explicit Rig(SimScenario scenario = Polled()) : VirtualRig(std::move(scenario)) {}

  void Seconds(int s) { clock.AdvanceBy(static_cast<std::int64_t>(s) * 1000); }

  // Found on a probe, handshake, 30 "Power OK", then Connect on the "Engine" tab.
  void Connect() {
    int ticks = 0;
    while (!window.connectEnabled && ticks < 400) {
      Ticks(1);
      ++ticks;
    }
    ASSERT_TRUE(window.connectEnabled) << "the module never became ready";
    EXPECT_GE(ticks, SessionController::kProbeTicks + SessionController::kPowerOkNeeded);
    controller.SelectTab(kTabEngine);
    controller.ConnectCommand();
    ASSERT_TRUE(session.ecuConnected);
    TakeRequests();
  }

  // The trouble codes the vehicle holds switch to "Error codes" once; back to "Engine".
  void BackToEngine() {
    for (int i = 0; i < 100 && session.currentPage != page::kFreezeFrames; ++i) {
      Ticks(1);
    }
    controller.SelectTab(kTabEngine);
    Ticks(1);
    ASSERT_EQ(session.currentPage, page::kPolledLive);
  }

  // The identifiers stored in slot 23 since the last call, each checked byte for byte.
  std::vector<std::uint16_t> TakeRequests() {
    const std::vector<HidReport> all = sim->ReceivedReports();
    std::vector<std::uint16_t> lids;
    for (std::size_t i = requestsSeen; i < all.size(); ++i) {
      const HidReport& r = all[i];
      if (!ReportHoldsText(r, "Comm23")) {
        continue;
      }
      const std::uint8_t lid = r[13];
      const std::vector<std::uint8_t> frame(r.begin() + 7, r.begin() + 15);
      EXPECT_EQ(frame, (std::vector<std::uint8_t>{0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, lid,
                                                  static_cast<std::uint8_t>(0xA5 + lid)}));
      EXPECT_EQ(r[0], 0);
      lids.push_back(lid);
    }
    requestsSeen = all.size();
    return lids;
  }

  const PolledLiveRowDisplay& Row(std::size_t row) const { return polledLive.Display().rows[row]; }
  const PolledLiveRowDisplay& RowOfLid(std::uint16_t lid) const {
    return Row(*PolledLiveRowOfLid(lid));
  }

  std::size_t requestsSeen = 0;
};

// The identifiers "20005" offers, in poll order.
std::vector<std::uint16_t> OfferedInPollOrder() {
  const ParameterAvailability availability = AvailabilityOf("20005");
  std::vector<std::uint16_t> lids;
  for (const std::size_t row : LocalIdPollOrder()) {
    if (OffersParameter(availability, PolledLiveRows()[row].controlId)) {
      lids.push_back(PolledLiveRows()[row].lid);
    }
  }
  return lids;
}

bool Contains(const std::vector<std::uint16_t>& lids, std::uint16_t lid) {
  return std::find(lids.begin(), lids.end(), lid) != lids.end();
}

TEST(PolledLiveE2e, PollsEveryOfferedParameterInOrderAndShowsTheValues) {
  Rig rig;
  rig.Connect();
  rig.BackToEngine();
  EXPECT_EQ(rig.profile.profileCode, "20005");

  // Selected once by the profile; from then on the requests follow the poll order.
  const std::vector<std::uint16_t> offered = OfferedInPollOrder();
  for (const std::uint16_t lid : offered) {
    EXPECT_TRUE(rig.RowOfLid(lid).checked || Contains(kRefusedOffered, lid)) << lid;
  }
  rig.Seconds(30);
  std::vector<std::uint16_t> asked = rig.TakeRequests();
  // Until the ECU is identified only engine speed is asked for; then the first pass begins.
  const auto top = std::search(asked.begin(), asked.end(), offered.begin(), offered.begin() + 2);
  ASSERT_NE(top, asked.end());
  EXPECT_TRUE(std::all_of(asked.begin(), top, [](std::uint16_t lid) { return lid == 9; }));
  asked.erase(asked.begin(), top);
  ASSERT_GE(asked.size(), offered.size() * 2 - kRefusedOffered.size());
  // The first pass asks for everything offered, once, in order; the refused ones are dropped
  // from the passes after it.
  EXPECT_EQ(std::vector<std::uint16_t>(asked.begin(), asked.begin() + offered.size()), offered);
  std::vector<std::uint16_t> secondPass;
  for (const std::uint16_t lid : offered) {
    if (!Contains(kRefusedOffered, lid)) {
      secondPass.push_back(lid);
    }
  }
  EXPECT_EQ(std::vector<std::uint16_t>(asked.begin() + offered.size(),
                                       asked.begin() + offered.size() + secondPass.size()),
            secondPass);

  for (const std::uint16_t lid : kRefusedOffered) {
    EXPECT_FALSE(rig.RowOfLid(lid).enabled) << lid;
    EXPECT_FALSE(rig.RowOfLid(lid).checked) << lid;
    EXPECT_EQ(rig.RowOfLid(lid).value, "---") << lid;
  }
  for (const std::uint16_t lid : secondPass) {
    EXPECT_NE(rig.RowOfLid(lid).value, "---") << lid;
    EXPECT_EQ(rig.live[*PolledLiveRowOfLid(lid)], rig.RowOfLid(lid).value) << lid;
  }
  const double rpm = ParseLeadingNumber(rig.RowOfLid(9).value);
  EXPECT_GE(rpm, 1200);
  EXPECT_LE(rpm, 9000);
  EXPECT_DOUBLE_EQ(rig.graph[0], rpm);
  EXPECT_EQ(rig.RowOfLid(11).value, "3");
  EXPECT_EQ(rig.RowOfLid(8).value, "101");
  EXPECT_EQ(rig.RowOfLid(68).value, "1236");  // x 3 for this part number
  EXPECT_EQ(rig.RowOfLid(107).value, "Normal");
  EXPECT_EQ(rig.RowOfLid(6).unit, "°C");
}

TEST(PolledLiveE2e, TextsFollowTheUnitSettings) {
  SimScenario scenario = Polled();
  scenario.ecus.at(0).values.at(6).generator = ValueGenerator::Const(120);   // 80 °C
  scenario.ecus.at(0).values.at(12).generator = ValueGenerator::Const(100);  // 100 km/h
  Rig rig(std::move(scenario));
  rig.Connect();
  rig.BackToEngine();
  rig.Seconds(15);
  EXPECT_EQ(rig.RowOfLid(6).value, "80");
  EXPECT_EQ(rig.RowOfLid(12).value, "100");
  EXPECT_EQ(rig.RowOfLid(8).value, "101");

  // What the Settings window's OK does: new bytes, the language applied again.
  rig.settings.settings.bytes[0] = 1;  // mph
  rig.settings.settings.bytes[1] = 1;  // °F
  rig.settings.settings.bytes[2] = 3;  // psig
  rig.texts.ApplyLanguage(LanguageId::English, rig.settings.settings);
  rig.Ticks(1);
  EXPECT_EQ(rig.RowOfLid(6).unit, "°F");
  EXPECT_EQ(rig.RowOfLid(12).unit, "MPH");
  EXPECT_EQ(rig.RowOfLid(8).unit, "psig");
  EXPECT_EQ(rig.RowOfLid(6).value, "---");

  rig.Seconds(15);
  EXPECT_EQ(rig.RowOfLid(6).value, "176");
  EXPECT_EQ(rig.RowOfLid(12).value, "62");
  EXPECT_EQ(rig.RowOfLid(8).value, "14");  // 101.07 kPa
  EXPECT_DOUBLE_EQ(rig.graph[*PolledLiveRowOfLid(6)], 176);
}

TEST(PolledLiveE2e, PollingGoesOnAfterAVisitToErrorCounters) {
  // The first error counter is refused, so that page leaves refusals behind in the buffer.
  SimScenario scenario = Polled();
  scenario.ecus.at(0).refused.insert(39);
  Rig rig(std::move(scenario));
  rig.Connect();
  rig.BackToEngine();
  rig.Seconds(5);
  rig.controller.SelectTab(kTabErrorCounters);  // its list reprograms slot 23
  rig.Seconds(2);
  rig.TakeRequests();
  rig.controller.SelectTab(kTabEngine);
  rig.Seconds(10);
  const std::vector<std::uint16_t> asked = rig.TakeRequests();
  const std::vector<std::uint16_t> offered = OfferedInPollOrder();
  ASSERT_GE(asked.size(), 20u);
  EXPECT_EQ(asked.front(), offered.front());
  EXPECT_EQ(std::vector<std::uint16_t>(asked.begin(), asked.begin() + 12),
            std::vector<std::uint16_t>(offered.begin(), offered.begin() + 12));
  EXPECT_TRUE(rig.RowOfLid(9).enabled);
  EXPECT_TRUE(rig.RowOfLid(9).checked);
}

}  // namespace

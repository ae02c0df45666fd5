/*
 * Checks the request and reply bytes of the simulated ECUs. The polled family answers
 * identification, identifiers, counters, codes, freeze frames and routines. The ABS family reports
 * and clears codes by status. The item-list family is read through ItemValue rather than through
 * requests. Answer returns an optional reply, where an empty one means the ECU stays silent. Its
 * time argument in milliseconds drives the generated live values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "sim/polled_ecu.h"
#include "sim/sim_ecu.h"
#include "support/sim_bench.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One labelled request with its expected reply; the label is printed when they differ.
struct Exchange {
  const char* what;
  Bytes request;
  Bytes reply;
};

// Builds the first ECU of a built-in scenario; .at(0) throws if the scenario has none.
std::unique_ptr<SimEcu> EcuOf(const std::string& scenario) {
  return MakeSimEcu(SimBench::Scenario(scenario).ecus.at(0));
}

// Appends the text's characters after the head bytes, so {0x5A} and "21175-0883" give 11 bytes.
Bytes Chars(Bytes head, const std::string& text) {
  head.insert(head.end(), text.begin(), text.end());
  return head;
}

// Every request is sent at time 0, in table order. State such as cleared codes or a running
// routine carries over from one entry to the next.
void ExpectReplies(SimEcu& ecu, const std::vector<Exchange>& table) {
  for (const Exchange& e : table) {
    EXPECT_EQ(ecu.Answer(e.request, 0), e.reply) << e.what;
  }
}

}  // namespace

// A positive reply starts with the request's first byte plus 0x40 (0x21 becomes 0x61 and 0x1A
// becomes 0x5A). A refusal is 0x7F, then the request's service byte, then a code. Identifiers and
// freeze frame requests are echoed in their replies.
TEST(PolledEcu, AnswersWhatThePagesDecode) {
  auto ecu = EcuOf("polled");
  ExpectReplies(
      *ecu, {
                {"start communication", {0x81}, {0xC1, 0xEA, 0x8F}},
                {"session", {0x10, 0x80}, {0x50, 0x80}},
                {"identification, byte 4 = 11", {0x1A}, Chars({0x5A}, "21175-0883")},
                {"gear: B8", {0x21, 11}, {0x61, 11, 0x00, 0x03}},
                {"total hours", {0x21, 68}, {0x61, 68, 0x01, 0x9C}},
                {"identifier without a value", {0x21, 0x56}, {0x61, 0x56, 0x00, 0x00}},
                {"block: 18..21 not answered", {0x21, 0x00}, {0x61, 0x00, 0xFF, 0xFF, 0x87, 0xFF}},
                {"refused identifier", {0x21, 140}, {0x7F, 0x21, 0x31}},
                {"counter with a count", {0x21, 52}, {0x61, 52, 3}},
                {"counter without one", {0x21, 39}, {0x61, 39, 0}},
                {"refused counter", {0x21, 117}, {0x7F, 0x21, 0x31}},
                {"current codes", {0x13, 0x01}, {0x53, 2, 0x01, 0x15, 0x02, 0x01}},
                {"freeze frame 1 code", {0x12, 1, 0x01, 0x54}, {0x52, 1, 0x01, 0x15, 0x01, 0x54}},
                {"freeze frame 2 ES", {0x12, 2, 0x01, 9}, {0x52, 2, 0x10, 0x00, 0x01, 9}},
                {"freeze frame 3 VSS", {0x12, 3, 0x01, 12}, {0x52, 3, 0x00, 12, 0x01, 12}},
                {"no frame 4", {0x12, 4, 0x01, 0x54}, {0x7F, 0x12, 0x12}},
                {"routine runs", {0x31, 0x81, 0xCC}, {0x71, 0x81}},
                {"routine refused", {0x31, 0x81, 0xD0}, {0x7F, 0x31, 0x22}},
                {"routine stopped", {0x32, 0x81, 0xCC}, {0x72, 0x81}},
                {"routine with another reply", {0x31, 0x81, 0xE7}, {0x71, 0x80}},
                {"not an FI service", {0x18, 0x00, 0x40, 0x00}, {0x7F, 0x18, 0x11}},
            });
}

// The five requests give four log entries, because a second start of the already running 0xCC is
// not logged. A stop without a routine byte logs 0 and clears the running routine. The refused
// 0xD0 is logged on start and stop but never becomes the running routine.
TEST(PolledEcu, LogsEachStartAndStopThatReachesIt) {
  PolledEcu ecu(SimBench::Scenario("polled").ecus.at(0));
  using Event = PolledEcu::RoutineEvent;
  const Bytes requests[] = {
      {0x31, 0x81, 0xCC}, {0x31, 0x81, 0xCC}, {0x32, 0x81}, {0x31, 0x81, 0xD0}, {0x32, 0x81, 0xD0}};
  const std::uint8_t running[] = {0xCC, 0xCC, 0, 0, 0};
  for (std::size_t i = 0; i < std::size(requests); ++i) {
    ecu.Answer(requests[i], 0);
    EXPECT_EQ(ecu.RunningRoutine(), running[i]) << i;
  }
  const std::vector<Event> log = {{true, 0xCC}, {false, 0}, {true, 0xD0}, {false, 0xD0}};
  EXPECT_EQ(ecu.RoutineLog(), log);
}

// Clearing empties the code list and zeroes frame 1's code bytes, while the requested identifier
// is still echoed. Counter 52 keeps its count of 3.
TEST(PolledEcu, ClearingRemovesCodesAndFreezeFramesButKeepsCounters) {
  auto ecu = EcuOf("polled");
  ExpectReplies(*ecu, {
                          {"clear", {0x14, 0x01}, {0x54, 0x01}},
                          {"no codes", {0x13, 0x01}, {0x53, 0}},
                          {"empty frame", {0x12, 1, 0x01, 0x54}, {0x52, 1, 0, 0, 0x01, 0x54}},
                          {"counter kept", {0x21, 52}, {0x61, 52, 3}},
                      });
}

// All 256 identifiers are scanned, keeping only those IsCounter accepts, and each reply is sorted
// into answered (three bytes echoing the identifier), refused or silent (no reply). The tallies
// 58, 7 and 2 must match the scenario's lists.
TEST(PolledEcu, EveryCounterIsAnsweredRefusedOrLeftSilentAsTheScenarioSays) {
  auto ecu = EcuOf("polled");
  int answered = 0;
  int refused = 0;
  int silent = 0;
  for (int lid = 0; lid < 256; ++lid) {
    if (!PolledEcu::IsCounter(static_cast<std::uint8_t>(lid))) {
      continue;
    }
    const auto reply = ecu->Answer({0x21, static_cast<std::uint8_t>(lid)}, 0);
    if (!reply) {
      ++silent;
    } else if ((*reply)[0] == 0x7F) {
      EXPECT_EQ(*reply, (Bytes{0x7F, 0x21, 0x31})) << lid;
      ++refused;
    } else {
      ASSERT_EQ(reply->size(), 3u) << lid;  // one byte of count
      EXPECT_EQ((*reply)[1], lid);
      ++answered;
    }
  }
  EXPECT_EQ(answered, 58);
  EXPECT_EQ(refused, 7);
  EXPECT_EQ(silent, 2);
  EXPECT_FALSE(ecu->Answer({0x21, 161}, 0));
  // Silence is for those identifiers only: the other services still answer.
  EXPECT_EQ(ecu->Answer({0x13, 0x01}, 0), (Bytes{0x53, 2, 0x01, 0x15, 0x02, 0x01}));
}

// Each reply's two value bytes are read high byte first and then scaled and offset. Sampling ten
// minutes every 250 ms, each channel must stay within its band, give or take 0.05. It must also
// cover more than 80% of that band. For example, a raw value of 2304 × 3.90625 is 9000 rpm.
TEST(PolledEcu, LiveValuesDecodeToARunningEngineWithThe0883Profile) {
  // Decoded as the identifier-polled live page does for 21175-0883.
  struct Channel {
    std::uint8_t lid;
    double scale;
    double offset;
    double low;
    double high;
  };
  const Channel channels[] = {
      {9, 3.90625, 0, 1200, 9000},      // rpm
      {6, 1, -40, 20, 95},              // water temperature
      {10, 0.01831055, 0, 12.2, 14.4},  // battery volts
  };
  auto ecu = EcuOf("polled");
  for (const Channel& c : channels) {
    double seenLow = 1e9;
    double seenHigh = -1e9;
    for (std::int64_t ms = 0; ms <= 600000; ms += 250) {
      const Bytes reply = *ecu->Answer({0x21, c.lid}, ms);
      ASSERT_EQ(reply.size(), 4u);
      const double value = (reply[2] * 256 + reply[3]) * c.scale + c.offset;
      seenLow = std::min(seenLow, value);
      seenHigh = std::max(seenHigh, value);
    }
    EXPECT_GE(seenLow, c.low - 0.05) << int(c.lid);
    EXPECT_LE(seenHigh, c.high + 0.05) << int(c.lid);
    // It moves across its range: the ramp, the warm-up, the wobble.
    EXPECT_GT(seenHigh - seenLow, (c.high - c.low) * 0.8) << int(c.lid);
  }
}

// This ECU sits at address 0x28 and rejects identifier reads with 0x11. Its code reply gives a
// count, then three bytes per code. After clearing, the count is 0.
TEST(AbsEcu, ReportsCodesByStatusAndClearsThem) {
  auto ecu = EcuOf("abs");
  EXPECT_EQ(ecu->Address(), 0x28);
  ExpectReplies(
      *ecu, {
                {"identification", {0x1A}, Chars({0x5A}, "16082-0031")},
                {"codes", {0x18, 0x00, 0x40, 0x00}, {0x58, 2, 0x50, 0x13, 0x40, 0x50, 0x43, 0x00}},
                {"no identifiers", {0x21, 0x09}, {0x7F, 0x21, 0x11}},
                {"clear", {0x14, 0x40, 0x00}, {0x54, 0x40, 0x00}},
                {"none left", {0x18, 0x00, 0x40, 0x00}, {0x58, 0}},
            });
}

// The part number is spelled one character per item, with 0xF0 down to 0xEC and then 0xE4 down to
// 0xE0. An item never set reads 0. The battery band of 12.2 to 14.4 V allows raw values of about
// 167 to 196. ClearFailures zeroes the failure and snapshot items but leaves counters and the part
// number.
TEST(ItemListEcu, HoldsThePartNumberFailuresAndCounters) {
  auto ecu = EcuOf("itemlist");
  const std::uint8_t partItems[] = {0xF0, 0xEF, 0xEE, 0xED, 0xEC, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0};
  std::string part;
  for (std::uint8_t item : partItems) {
    part += static_cast<char>(ecu->ItemValue(item, 0));
  }
  EXPECT_EQ(part, "21175-1064");
  EXPECT_EQ(ecu->ItemValue(64, 0), 0x02);
  EXPECT_EQ(ecu->ItemValue(65, 0), 0x08);
  EXPECT_EQ(ecu->ItemValue(113, 0), 85);
  EXPECT_EQ(ecu->ItemValue(200, 0), 0);  // never set
  // Battery item 8 wobbles within 12.2..14.4 V (x 0.073242).
  for (std::int64_t ms = 0; ms < 8000; ms += 100) {
    const double volts = ecu->ItemValue(8, ms) * 0.073242;
    EXPECT_GE(volts, 12.2);
    EXPECT_LE(volts, 14.4);
  }
  ecu->ClearFailures();
  EXPECT_EQ(ecu->ItemValue(64, 0), 0);
  EXPECT_EQ(ecu->ItemValue(65, 0), 0);
  EXPECT_EQ(ecu->ItemValue(113, 0), 0);
  EXPECT_EQ(ecu->ItemValue(69, 0), 2);  // counters stay
  EXPECT_EQ(ecu->ItemValue(0xF0, 0), '2');
  // It does not answer slot requests: the module reads it through its item tables.
  EXPECT_EQ(ecu->Answer({0x1A}, 0), (Bytes{0x7F, 0x1A, 0x11}));
}

// For each item-list vehicle, the failure bits and snapshot items must be non-zero before
// ClearFailures and zero after it. The kept items must hold the same values after it. SCOPED_TRACE
// adds the scenario name to every failure inside the loop.
TEST(ItemListEcu, EveryGroupsVehicleHoldsWhatItsCodePageReadsAndClearsIt) {
  struct Case {
    const char* scenario;
    std::map<std::uint8_t, std::uint8_t> failures;  // bit items before the clear
    std::map<std::uint8_t, std::uint8_t> kept;      // counters and live items after it
    std::vector<std::uint8_t> snapshots;            // non-zero before, zero after
  };
  const Case cases[] = {
      {"itemlist",
       {{64, 0x02}, {65, 0x08}},
       {{69, 2}, {77, 3}, {71, 1}, {6, 204}},
       {113, 115, 116, 117, 123, 125, 126, 127}},
      {"itemlist10041", {{64, 0x10}, {66, 0x20}}, {{1, 160}, {255, 0x02}, {32, 100}}, {}},
      {"itemlist10100",
       {{63, 0x02}, {64, 0x01}},
       {{69, 1}, {72, 2}, {84, 4}, {106, 4}},
       {113, 115, 116, 117, 133, 136, 123, 125, 126, 127, 144, 147}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    auto ecu = EcuOf(c.scenario);
    for (const auto& [item, value] : c.failures) {
      EXPECT_EQ(ecu->ItemValue(item, 0), value) << int{item};
    }
    for (const std::uint8_t item : c.snapshots) {
      EXPECT_NE(ecu->ItemValue(item, 0), 0) << int{item};
    }
    ecu->ClearFailures();
    for (const auto& [item, value] : c.failures) {
      EXPECT_EQ(ecu->ItemValue(item, 0), 0) << int{item};
    }
    for (const std::uint8_t item : c.snapshots) {
      EXPECT_EQ(ecu->ItemValue(item, 0), 0) << int{item};
    }
    for (const auto& [item, value] : c.kept) {
      EXPECT_EQ(ecu->ItemValue(item, 0), value) << int{item};
    }
  }
}

/*
 * Drives a simulated module in tests the way the program does. SimBench opens one read/write
 * handle, and after every virtual-clock event it drains each waiting input report into a
 * time-stamped list that InputsAfter filters. OutputBuffer mirrors the program's single reused
 * output report, and FiScript sends the whole FI connection sequence through it in order. IsText,
 * IsFrameReport and FrameData check and unpack the collected reports.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/virtual_clock.h"
#include "sim/built_in_scenarios.h"
#include "sim/kline_frame.h"
#include "sim/sim_module.h"

// A K-line request from the tester: 80 target F1 length data checksum.
inline std::vector<std::uint8_t> Request(std::uint8_t target, std::vector<std::uint8_t> data) {
  // With one data byte, as in Request(0x11, {0x1A}), the length byte is 01 and the frame is six
  // bytes long.
  return KLineFrame{0x80, target, KLineFrame::kTester, std::move(data)}.Bytes();
}

// The program's one output buffer: commands overwrite only their own bytes, as the program's do.
struct OutputBuffer {
  HidReport bytes{};

  OutputBuffer& Text(std::string_view text) {
    // The text starts at byte 1 and leaves byte 0 alone; bytes after the text keep what earlier
    // commands wrote.
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return *this;
  }
  OutputBuffer& At(std::size_t offset, std::initializer_list<std::uint8_t> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return *this;
  }
  OutputBuffer& Frame(const std::vector<std::uint8_t>& frame) {
    // Byte 7 holds the frame length, and the frame itself starts at byte 8.
    bytes[7] = static_cast<std::uint8_t>(frame.size());
    std::copy(frame.begin(), frame.end(), bytes.begin() + 8);
    return *this;
  }
  OutputBuffer& Slot(int slot, const std::vector<std::uint8_t>& frame) {
    // The slot is written as two decimal digits, so slot 23 gives "Comm23" and slot 5 gives
    // "Comm05"; the slot must lie in 0..99.
    const std::string text = "Comm" + std::string(1, static_cast<char>('0' + slot / 10)) +
                             std::string(1, static_cast<char>('0' + slot % 10));
    return Text(text).Frame(frame);
  }
  OutputBuffer& List(std::initializer_list<std::uint8_t> slots) {
    Text("List");
    // The slot numbers start at byte 7 and a zero follows the last one: ten slots fill bytes 7..16
    // and byte 17 becomes 0.
    std::copy(slots.begin(), slots.end(), bytes.begin() + 7);
    bytes[7 + slots.size()] = 0;
    return *this;
  }
  OutputBuffer& Clear() {
    std::fill_n(bytes.begin(), 64, std::uint8_t{0});
    return *this;
  }
};

// One input report and when it arrived.
struct TimedReport {
  std::int64_t ms = 0;
  HidReport report{};
};

inline bool IsText(const HidReport& report, std::string_view text) {
  if (!ReportHoldsText(report, text)) {
    return false;
  }
  // ReportHoldsText checks the text, and every byte from just after it to the end of the report
  // must then be zero.
  for (std::size_t i = 1 + text.size(); i < kReportSize; ++i) {
    if (report[i] != 0) {
      return false;
    }
  }
  return true;
}

// A virtual module on a virtual clock with one read/write handle to it; every input report is
// collected as it arrives.
class SimBench {
 public:
  explicit SimBench(const std::string& name = "polled", SimPacing pacing = {})
      : SimBench(Scenario(name), pacing) {}
  explicit SimBench(SimScenario scenario, SimPacing pacing = {}) {
    // The module must exist before OpenModule, and the hook is set only after the handle, so the
    // first Drain already has the handle.
    sim = std::make_unique<SimModule>(std::move(scenario), pacing, &clock);
    handle = OpenModule();
    clock.SetAfterEventHook([this] { Drain(); });
  }

  static SimScenario Scenario(const std::string& name) {
    std::string error;
    std::optional<SimScenario> scenario = BuiltInScenarios::Resolve(name, error);
    EXPECT_TRUE(scenario) << error;
    // A failed lookup records a test failure and falls back to an empty scenario, so the bench can
    // still be built.
    return scenario ? *scenario : SimScenario{};
  }

  HidHandle OpenModule() {
    const std::string path = "/sim/hidraw" + std::to_string(sim->Scenario().module.interfaceIndex);
    return sim->Open(path, HidAccess::ReadWrite);
  }

  void Drain() {
    HidReport report{};
    // Reads with a zero timeout until nothing more is waiting; a handle of 0 or below skips
    // reading, and each report is stamped with the clock's current time.
    while (handle > 0 && sim->Read(handle, report, 0) == ReadStatus::Ok) {
      inputs.push_back(TimedReport{clock.NowMs(), report});
    }
  }

  bool Send(const OutputBuffer& out) { return sim->Write(handle, out.bytes); }

  // The FI connection script, byte for byte as the program writes it.
  bool FiScript(OutputBuffer& out, std::uint8_t ecu = 0x11) {
    // Each step runs only while every earlier write succeeded, so the first failure stops the
    // script and the result is false.
    bool ok = Send(out.Text("InitL").At(7, {2, 0x19, 0x19}).At(31, {0}));
    // The checksum byte wraps to 8 bits: for ECU 0x11, 0x81+0x11+0xF1+0x81 = 0x204, which is sent
    // as 0x04.
    ok = ok && Send(out.Text("Init0").Frame(
                   {0x81, ecu, 0xF1, 0x81, static_cast<std::uint8_t>(0x81 + ecu + 0xF1 + 0x81)}));
    ok = ok && Send(out.Text("DisC.").Frame(Request(ecu, {0x82})));
    ok = ok && Send(out.Slot(1, Request(ecu, {0x1A})));
    ok = ok && Send(out.Slot(2, Request(ecu, {0x10, 0x80})));
    ok = ok && Send(out.Slot(3, Request(ecu, {0x32, 0x81})));
    ok = ok && Send(out.Slot(4, Request(ecu, {0x14, 0x01})));
    ok = ok && Send(out.Slot(5, Request(ecu, {0x13, 0x01})));
    ok = ok && Send(out.Slot(6, Request(ecu, {0x21, 0x56})));
    // Slots 10 to 17 carry eight requests whose second byte runs 0x00, 0x20, up to 0xE0.
    for (int i = 0; i < 8; ++i) {
      ok = ok && Send(out.Slot(10 + i, Request(ecu, {0x21, static_cast<std::uint8_t>(i * 0x20)})));
    }
    for (std::uint8_t f = 1; f <= 3; ++f) {
      ok = ok && Send(out.Slot(19 + f, Request(ecu, {0x12, f, 0x01, 0x54})));
    }
    ok = ok && Send(out.Slot(23, Request(ecu, {0x21, 0x09})));
    // Clearing first keeps the KDS commands from carrying the earlier frame bytes along.
    ok = ok && Send(out.Clear().Text("KDS1").At(5, {0xF0, 0xEF, 0xEF, 0xEE, 0xED, 0xEC, 0xE4, 0xE3,
                                                    0xE2, 0xE1, 0xE0, 0x40, 0x41}));
    for (char n = '2'; n <= '5'; ++n) {
      ok = ok && Send(out.Clear().Text(std::string("KDS") + n));
    }
    ok = ok && Send(out.List({0x02, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x01}));
    return ok && Send(out.Text("Start"));
  }

  // The inputs that arrived after the given time and match a condition.
  template <typename Pred>
  std::vector<TimedReport> InputsAfter(std::int64_t ms, Pred pred) const {
    std::vector<TimedReport> found;
    for (const TimedReport& in : inputs) {
      // Only strictly later reports count: a report stamped exactly at ms is left out.
      if (in.ms > ms && pred(in.report)) {
        found.push_back(in);
      }
    }
    return found;
  }

  VirtualClock clock;
  std::unique_ptr<SimModule> sim;
  HidHandle handle = kNoHidHandle;
  std::vector<TimedReport> inputs;
};

// A K-line frame report: bytes 1..4 header, data, checksum at 5+L, zeros behind it.
inline ::testing::AssertionResult IsFrameReport(const HidReport& r, std::uint8_t source) {
  const unsigned length = r[4];
  if (r[0] != 0 || r[1] != 0x80 || r[2] != 0xF1 || r[3] != source) {
    return ::testing::AssertionFailure() << "bad header";
  }
  // This bound keeps the checksum index length+5 at most 63.
  if (length == 0 || length >= 59) {
    return ::testing::AssertionFailure() << "bad length " << length;
  }
  // The checksum is computed over the four header bytes and the data: for length 3 it covers
  // r[1..7] and is compared with r[8].
  if (Iso14230Checksum(&r[1], length + 4) != r[length + 5]) {
    return ::testing::AssertionFailure() << "bad checksum";
  }
  for (std::size_t i = length + 6; i < kReportSize; ++i) {
    if (r[i] != 0) {
      return ::testing::AssertionFailure() << "byte " << i << " behind the checksum is not 0";
    }
  }
  return ::testing::AssertionSuccess();
}

// The data of a frame report, service id first.
inline std::vector<std::uint8_t> FrameData(const HidReport& r) {
  // Expects a report that IsFrameReport accepted, because the length is taken from r[4] as it is.
  return std::vector<std::uint8_t>(r.begin() + 5, r.begin() + 5 + r[4]);
}

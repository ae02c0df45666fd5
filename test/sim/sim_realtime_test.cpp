#include <gtest/gtest.h>

#include <chrono>

#include "base/clock.h"
#include "base/session_state.h"
#include "link/module_link.h"
#include "support/scripted_ui.h"
#include "support/sim_bench.h"

// Without a virtual clock the module keeps real time: a read waits for what the module sends.
TEST(SimRealTime, AReadWaitsForTheReplyAndNoLonger) {
  SimModule sim(SimBench::Scenario("polled"), SimPacing{}, nullptr);
  const HidHandle handle = sim.Open("/sim/hidraw3", HidAccess::ReadWrite);
  HidReport report{};
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(sim.Read(handle, report, 30), ReadStatus::Timeout);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));

  ASSERT_TRUE(sim.Write(handle, OutputBuffer().Text("Power").bytes));
  EXPECT_EQ(sim.Read(handle, report, 2000), ReadStatus::Ok);
  EXPECT_TRUE(IsText(report, "Power OK"));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
}

// The program's set-up: the reader thread reads while the GUI thread writes.
TEST(SimRealTime, FeedsTheReaderThreadWhileTheGuiThreadWrites) {
  SimModule sim(SimBench::Scenario("polled"), SimPacing::Fast(), nullptr);
  SteadyClock clock;
  ScriptedUi ui;
  SessionState session;
  ModuleLink link(sim, ui, session, clock);
  ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
  link.StartReader();
  OutputBuffer out;
  const auto send = [&](const OutputBuffer& o) {
    link.outputReport = o.bytes;
    return link.SendReport();
  };
  ASSERT_TRUE(send(out.Text("Power")));
  // A connection through the link's own buffer and write.
  bool ok = send(out.Text("InitL").At(7, {2, 0x19, 0x19}));
  ok = ok && send(out.Text("Init0").Frame({0x81, 0x11, 0xF1, 0x81, 0x04}));
  ok = ok && send(out.Slot(5, Request(0x11, {0x13, 0x01})));
  ok = ok && send(out.Slot(23, Request(0x11, {0x21, 0x09})));
  ok = ok && send(out.List({0x17, 0x05}));
  ok = ok && send(out.Text("Start"));
  ASSERT_TRUE(ok);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a bound, not a target
  while (link.RecordCount() < 30 && std::chrono::steady_clock::now() < deadline) {
    link.ConsumeReport();  // the page consumes
    clock.SleepMs(1);
  }
  link.StopReader();
  EXPECT_GE(link.RecordCount(), 30u);
  EXPECT_TRUE(sim.Polling());
}

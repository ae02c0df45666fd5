/*
 * Drives the simulated module through SimBench, which sends output reports built with
 * OutputBuffer, advances a virtual clock and collects each input report with its arrival time in
 * bench.inputs. The tests cover finding the module on the bus, its text replies to commands,
 * stored slots and poll lists, polling pace and frame contents, and item-list records. They also
 * cover faults set by the scenario or the test: timing errors, connect errors, link loss,
 * unplugging and failed writes. Most checks pick reports with InputsAfter and a predicate. Where a
 * report may already have been in flight when a command changed things, a start index k allows for
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/session_state.h"
#include "link/hid_device.h"
#include "link/module_link.h"
#include "support/scripted_ui.h"
#include "support/sim_bench.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A report counts as a frame when byte 1 is 0x80, the same value that opens each stored slot
// frame; the wake-up report carries its length 7 there, and text replies start their text there.
bool IsFrame(const HidReport& r) {
  return r[1] == 0x80;
}

}  // namespace

// Each personality is found only under its own product id, and in both the module sits at
// interface index 3. Moved to index 19 it is still found and cached there, but at index 50
// OpenModule fails.
TEST(SimModule, SitsOnTheBusAmongOtherInterfacesWithOnePersonalityAtATime) {
  struct Case {
    const char* scenario;
    std::uint16_t productFound;
    std::uint16_t productMissing;
  };
  for (const Case& c : {Case{"polled", kModuleProductId, kBootLoaderProductId},
                        Case{"bootloader", kBootLoaderProductId, kModuleProductId}}) {
    SimBench bench(c.scenario);
    ScriptedUi ui;
    HidDevice device(*bench.sim, ui);
    EXPECT_FALSE(device.OpenModule(kModuleVendorId, c.productMissing)) << c.scenario;
    ASSERT_TRUE(device.OpenModule(kModuleVendorId, c.productFound)) << c.scenario;
    EXPECT_EQ(device.CachedInterfaceIndex(), 3) << c.scenario;
  }
  // Somewhere else on the bus, and out of reach above index 49.
  SimScenario far = SimBench::Scenario("polled");
  far.module.interfaceIndex = 19;
  SimBench at19(far);
  ScriptedUi ui;
  HidDevice device(*at19.sim, ui);
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(device.CachedInterfaceIndex(), 19);
  far.module.interfaceIndex = 50;
  SimBench at50(far);
  HidDevice missing(*at50.sim, ui);
  EXPECT_FALSE(missing.OpenModule(kModuleVendorId, kModuleProductId));
}

// Each listed word gets one reply, 4 ms after the write; words not matched exactly, lower case
// included, get none, as do "Stop" and "DisC." with no session. With supply off the reply is "No
// Power" until SetSupply(true).
TEST(SimModule, AnswersItsOwnCommandsWithTextFromByteOne) {
  struct Case {
    const char* what;
    OutputBuffer out;
    const char* reply;  // nullptr: no reply
  };
  const Case cases[] = {
      {"supply", OutputBuffer().Text("Power"), "Power OK"},
      {"version", OutputBuffer().Text("Get_ID").At(7, {13, 45, 7}), "ID200"},
      {"serial", OutputBuffer().Text("Get_SN"), "SN123456"},
      {"type", OutputBuffer().Text("Get_Type"), "TpKL1"},
      {"leftovers behind the word", OutputBuffer().Text("Get_SN").Text("Power"), "Power OK"},
      {"stop", OutputBuffer().Text("Stop"), nullptr},
      {"no session to close", OutputBuffer().Text("DisC.").At(7, {0}), nullptr},
      {"unknown word", OutputBuffer().Text("Hello"), nullptr},
      {"lower case", OutputBuffer().Text("power"), nullptr},
  };
  for (const Case& c : cases) {
    SimBench bench;
    ASSERT_TRUE(bench.Send(c.out)) << c.what;
    // 100 ms is far beyond the 4 ms reply delay, so an empty inputs list means no reply at all
    // rather than a late one.
    bench.clock.AdvanceBy(100);
    if (c.reply == nullptr) {
      EXPECT_TRUE(bench.inputs.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(bench.inputs.size(), 1u) << c.what;
    EXPECT_TRUE(IsText(bench.inputs[0].report, c.reply)) << c.what;
    EXPECT_EQ(bench.inputs[0].ms, 4) << c.what;
  }
  SimScenario dead = SimBench::Scenario("polled");
  dead.module.supply = false;
  SimBench noSupply(dead);
  noSupply.Send(OutputBuffer().Text("Power"));
  noSupply.clock.AdvanceBy(100);
  ASSERT_EQ(noSupply.inputs.size(), 1u);
  EXPECT_TRUE(IsText(noSupply.inputs[0].report, "No Power"));
  noSupply.sim->SetSupply(true);
  noSupply.Send(OutputBuffer().Text("Power"));
  noSupply.clock.AdvanceBy(100);
  EXPECT_TRUE(IsText(noSupply.inputs.back().report, "Power OK"));
}

TEST(SimModule, StoresSlotsAndListsByteForByte) {
  SimBench bench;
  OutputBuffer out;
  out.At(20, {0x77, 0x77});  // leftovers behind the frame
  bench.Send(out.Slot(23, Request(0x11, {0x21, 0x09})));
  // The last byte is the low byte of the sum of all earlier ones: 0x80+0x11+0xF1+0x02+0x21+0x09 =
  // 0x1AE, kept as 0xAE; byte 3 is 2, the count of data bytes, and the 0x77 leftovers at 20 are
  // not part of the frame.
  EXPECT_EQ(bench.sim->SlotFrame(23), (Bytes{0x80, 0x11, 0xF1, 0x02, 0x21, 0x09, 0xAE}));
  bench.Send(out.Slot(99, {}));
  // An empty request leaves the slot empty.
  EXPECT_TRUE(bench.sim->SlotFrame(99).empty());
  // The list ends at the first 0; what follows is a leftover.
  bench.Send(out.Clear().Text("List").At(7, {0x05, 0x01, 0x17, 0x17, 0x17, 0x17, 0x17, 0x00, 0x17,
                                             0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x00}));
  // The list holds slot numbers, 0x17 being slot 23: 5, 1, then 23 five times.
  EXPECT_EQ(bench.sim->PollList(), (Bytes{5, 1, 23, 23, 23, 23, 23}));
  // Storing a list does not start polling by itself.
  EXPECT_FALSE(bench.sim->Polling());
}

// FiScript runs the connect sequence for address 0x11, after which polling runs; ten seconds of
// virtual time are then checked.
TEST(SimModule, PollsTheListAtKLinePaceWithWholeFrames) {
  SimBench bench;
  OutputBuffer out;
  ASSERT_TRUE(bench.FiScript(out));
  bench.clock.AdvanceTo(10000);
  ASSERT_FALSE(bench.inputs.empty());

  // The wake-up: 25 + 25 ms pattern, the request, P2 and the ECU's 7-byte reply, forwarded with
  // its length in byte 1.
  const HidReport& wake = bench.inputs[0].report;
  EXPECT_EQ(Bytes(wake.begin(), wake.begin() + 9),
            (Bytes{0, 7, 0x83, 0xF1, 0x11, 0xC1, 0xEA, 0x8F, 0xBF}));
  // 50 + 5 + 30 + 7 puts the wake-up at 92 ms; the connect-error test expects 105 ms and the
  // link-loss test counts from 92.
  EXPECT_EQ(bench.inputs[0].ms, 50 + 5 + 30 + 7);

  const auto frames = bench.InputsAfter(0, IsFrame);
  ASSERT_EQ(frames.size() + 1, bench.inputs.size());  // nothing but frames after the wake-up
  for (const TimedReport& f : frames) {
    ASSERT_TRUE(IsFrameReport(f.report, 0x11)) << f.ms;
  }
  // Slots 2, 10..17, 1 in list order, round and round.
  Bytes services;
  // Byte 5 is the first data byte of each frame, as the FrameData check below agrees; ten frames
  // make one round of the list, so twenty cover two.
  for (std::size_t i = 0; i < 20; ++i) {
    services.push_back(frames[i].report[5]);
  }
  EXPECT_EQ(services, (Bytes{0x50, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x5A,
                             0x50, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x5A}));
  EXPECT_EQ(FrameData(frames[9].report)[0], 0x5A);
  // Byte 4 is the data length: the 0x5A byte plus the ten characters read from bytes 6 to 15 gives
  // 11.
  EXPECT_EQ(frames[9].report[4], 11);
  EXPECT_EQ(std::string(frames[9].report.begin() + 6, frames[9].report.begin() + 16), "21175-0883");
  // A real K-line: eight to ten round trips a second.
  const auto lastSecond = bench.InputsAfter(9000, IsFrame);
  // The window from 9000 to 10000 ms lies well after the connection, so it measures the steady
  // pace.
  EXPECT_GE(lastSecond.size(), 8u);
  EXPECT_LE(lastSecond.size(), 10u);
}

// Four text replies and then an FI script reach the link through ReadOne; each text must come out
// as TooLong or BadChecksum and each frame as Published, with none dropped or failed.
TEST(SimModule, EveryReportPassesTheReaderAsFrameOrAsTextReply) {
  // Through the program's own reader: frames are published, the module's texts never are.
  SimBench bench;
  ScriptedUi ui;
  SessionState session;
  ModuleLink link(*bench.sim, ui, session, bench.clock);
  ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
  std::map<ReadOutcome, int> outcomes;
  // After every simulated event the link reads with timeout 0 and consumes, so each report the
  // module sends is classified once.
  bench.clock.SetAfterEventHook([&] {
    const ReadOutcome outcome = link.ReadOne(0);
    ++outcomes[outcome];
    link.ConsumeReport();
  });
  bench.handle = kNoHidHandle;  // the link reads now
  link.outputReport = {};
  OutputBuffer out;
  for (const char* word : {"Power", "Get_ID", "Get_SN", "Get_Type"}) {
    link.outputReport = out.Clear().Text(word).bytes;
    ASSERT_TRUE(link.SendReport());
    bench.clock.AdvanceBy(50);
  }
  const int texts = outcomes[ReadOutcome::TooLong] + outcomes[ReadOutcome::BadChecksum];
  EXPECT_EQ(texts, 4);
  EXPECT_EQ(outcomes[ReadOutcome::Published], 0);

  // FiScript writes through the bench, so the bench borrows the link's write handle for the script
  // and gives it up before time moves on.
  bench.handle = link.Device().WriteHandle();
  ASSERT_TRUE(bench.FiScript(out));
  bench.handle = kNoHidHandle;
  bench.clock.AdvanceBy(5000);
  // The FI script adds exactly one more report that fails as text.
  EXPECT_EQ(outcomes[ReadOutcome::TooLong] + outcomes[ReadOutcome::BadChecksum], texts + 1);
  EXPECT_GT(outcomes[ReadOutcome::Published], 40);
  EXPECT_EQ(outcomes[ReadOutcome::Dropped], 0);
  EXPECT_EQ(outcomes[ReadOutcome::ReadFailed], 0);
}

TEST(SimModule, FollowsANewListAndSlotWithoutANewConnection) {
  SimBench bench;
  OutputBuffer out;
  bench.FiScript(out);
  bench.clock.AdvanceTo(1000);
  bench.Send(out.List({0x17, 0x05}));
  bench.Send(out.Slot(23, Request(0x11, {0x21, 52})));
  const std::int64_t changed = bench.clock.NowMs();
  bench.clock.AdvanceBy(2000);
  const auto frames = bench.InputsAfter(changed, IsFrame);
  ASSERT_GE(frames.size(), 6u);
  // An exchange in flight may end first; then slot 23 (a counter) and slot 5 (the codes)
  // alternate, from the top of the new list.
  const std::size_t k = FrameData(frames[0].report) == Bytes{0x61, 52, 3} ? 0 : 1;
  EXPECT_EQ(FrameData(frames[k].report), (Bytes{0x61, 52, 3}));
  EXPECT_EQ(FrameData(frames[k + 1].report), (Bytes{0x53, 2, 0x01, 0x15, 0x02, 0x01}));
  EXPECT_EQ(FrameData(frames[k + 2].report), (Bytes{0x61, 52, 3}));

  // Stop: the line goes quiet.
  bench.Send(out.Text("Stop"));
  const std::int64_t stopped = bench.clock.NowMs();
  bench.clock.AdvanceBy(2000);
  EXPECT_TRUE(bench.InputsAfter(stopped, IsFrame).empty());
  EXPECT_FALSE(bench.sim->Polling());
}

// If the resend restarted the list, slots 5 and 1 would alternate after every 0x5A reply and slot
// 23, polled after slot 1, would never get a turn.
TEST(SimModule, TheSameListAgainKeepsItsPlace) {
  SimBench bench;
  OutputBuffer out;
  bench.FiScript(out);
  bench.Send(out.List({0x05, 0x01, 0x17, 0x17, 0x17, 0x17, 0x17}));
  // As the program does: the list once more right after every identification reply.
  std::size_t seen = 0;
  bench.clock.SetAfterEventHook([&] {
    // Drain collects pending reports first so the scan sees every frame up to now; seen keeps each
    // frame from triggering a resend twice.
    bench.Drain();
    for (; seen < bench.inputs.size(); ++seen) {
      if (IsFrame(bench.inputs[seen].report) && bench.inputs[seen].report[5] == 0x5A) {
        bench.Send(out.List({0x05, 0x01, 0x17, 0x17, 0x17, 0x17, 0x17}));
      }
    }
  });
  bench.clock.AdvanceTo(5000);
  std::map<std::uint8_t, int> services;
  for (const TimedReport& f : bench.InputsAfter(1000, IsFrame)) {
    ++services[f.report[5]];
  }
  EXPECT_GT(services[0x61], 4 * services[0x5A]);  // slot 23 still gets its five turns
  // Slots 5 and 1 come once per round, so their counts differ by at most one.
  EXPECT_NEAR(services[0x53], services[0x5A], 1);
}

// Records have 'V' in byte 1, the item count in byte 2, values from byte 3 and item ids from byte
// 33, twenty positions each, so values fill bytes 3 to 22 and ids bytes 33 to 52.
TEST(SimModule, ItemListEcusAreReadThroughTheItemTablesInVRecords) {
  SimBench bench("itemlist");
  OutputBuffer out;
  ASSERT_TRUE(bench.FiScript(out));
  bench.clock.AdvanceTo(1000);
  const auto isRecord = [](const HidReport& r) { return r[1] == 'V'; };
  auto records = bench.InputsAfter(0, isRecord);
  ASSERT_FALSE(records.empty());
  // The FI script's table: part-number items, then 0x40, 0x41; twenty positions, 13 used.
  const HidReport& first = records[0].report;
  const Bytes items{0xF0, 0xEF, 0xEF, 0xEE, 0xED, 0xEC, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0x40, 0x41};
  EXPECT_EQ(first[2], 13);
  EXPECT_EQ(Bytes(first.begin() + 33, first.begin() + 46), items);
  // The eleven part-number items give the eleven characters in bytes 3 to 13, so item 0x40 lands
  // in byte 14 and 0x41 in 15.
  EXPECT_EQ(std::string(first.begin() + 3, first.begin() + 14), "211175-1064");
  EXPECT_EQ(first[14], 0x02);  // item 0x40
  EXPECT_EQ(first[15], 0x08);  // item 0x41
  // Bytes outside the used positions stay zero: 16 and 22 in the value range, 46 and 52 in the id
  // range, 23 and 32 on either side of the gap, and 0 and 53 to 64 around.
  for (std::size_t i : {0, 16, 22, 23, 32, 46, 52, 53, 64}) {
    EXPECT_EQ(first[i], 0) << i;
  }
  // A longer table goes round twenty items at a time, in table order.
  const Bytes dtcList{0x40, 0x41, 0x42, 0x85, 0x73, 0x71, 0x72, 0x87, 0x74, 0x88, 0x86, 0x75, 0x90,
                      0x7D, 0x7B, 0x7C, 0x92, 0x7E, 0x93, 0x91, 0x7F, 0x43, 0x44, 0x45, 0x46, 0x47,
                      0x48, 0x49, 0x4A, 0x4D, 0x4E, 0x54, 0x55, 0x4F, 0x50, 0x51, 0x53};
  out.Clear().Text("KDS1");
  // The "KDS1" command takes its table from byte 5 on; this one holds 37 ids.
  std::copy(dtcList.begin(), dtcList.end(), out.bytes.begin() + 5);
  bench.Send(out);
  const std::int64_t listed = bench.clock.NowMs();
  bench.clock.AdvanceBy(1000);
  records = bench.InputsAfter(listed, isRecord);
  ASSERT_GE(records.size(), 3u);
  // The first record may have been on its way with the old table.
  const std::size_t k = records[0].report[33] == 0x40 ? 0 : 1;
  Bytes seen;
  for (std::size_t r = k; r < k + 2; ++r) {
    EXPECT_EQ(records[r].report[2], 20);
    seen.insert(seen.end(), records[r].report.begin() + 33, records[r].report.begin() + 53);
  }
  Bytes expected = dtcList;
  // Two records hold 40 positions, so after all 37 ids the round wraps and the first three come
  // again.
  expected.insert(expected.end(), dtcList.begin(), dtcList.begin() + 3);
  EXPECT_EQ(seen, expected);

  // The clear command: failures and snapshots go to 0, counters stay, the table stays.
  bench.Send(out.Clear().Text("KDS1").At(5, {0xFA, 0xF1, 0x00}));
  const std::int64_t cleared = bench.clock.NowMs();
  bench.clock.AdvanceBy(1000);
  records = bench.InputsAfter(cleared, isRecord);
  ASSERT_GE(records.size(), 3u);
  std::map<std::uint8_t, std::uint8_t> values;
  // records[0] is skipped as it may predate the clear; later records overwrite the map by id, so
  // each id keeps its newest value.
  for (std::size_t r = 1; r < records.size(); ++r) {
    for (std::size_t j = 0; j < records[r].report[2]; ++j) {
      values[records[r].report[33 + j]] = records[r].report[3 + j];
    }
  }
  // All 37 ids still appear, so the clear kept the table.
  EXPECT_EQ(values.size(), dtcList.size());
  EXPECT_EQ(values[0x40], 0);
  EXPECT_EQ(values[0x41], 0);
  EXPECT_EQ(values[0x71], 0);  // snapshot
  EXPECT_EQ(values[0x45], 2);  // counters stay
  EXPECT_EQ(values[0x4D], 3);
}

// tmrErrors = 2 makes the first two connect attempts answer "TMR Error"; script() sends the whole
// sequence each time and returns the last input after 200 ms, and the third attempt gives a
// wake-up with 7 in byte 1 and 0x28 in byte 4.
TEST(SimModule, AbsConnectionWithTimingErrorsThenCodesAndClear) {
  SimScenario scenario = SimBench::Scenario("abs");
  scenario.faults.tmrErrors = 2;
  SimBench bench(scenario);
  OutputBuffer out;
  const auto script = [&] {
    bench.Send(out.Text("InitL").At(7, {2, 0x19, 0x19}).At(31, {0}));
    bench.Send(out.Text("Init0").Frame({0x81, 0x28, 0xF1, 0x81, 0x1B}));
    bench.Send(out.Text("DisC.").Frame(Request(0x28, {0x82})));
    bench.Send(out.Slot(1, Request(0x28, {0x1A})));
    bench.Send(out.Slot(2, Request(0x28, {0x10, 0x80})));
    bench.Send(out.Slot(4, Request(0x28, {0x14, 0x40, 0x00})));
    bench.Send(out.Slot(5, Request(0x28, {0x18, 0x00, 0x40, 0x00})));
    bench.Send(out.Text("List").At(7, {2, 1, 5, 5, 5, 0, 0, 0}));
    bench.clock.AdvanceBy(200);
    return bench.inputs.back().report;
  };
  EXPECT_TRUE(IsText(script(), "TMR Error"));
  EXPECT_TRUE(IsText(script(), "TMR Error"));
  const HidReport wake = script();
  EXPECT_EQ(wake[1], 7);
  EXPECT_EQ(wake[4], 0x28);
  EXPECT_FALSE(bench.sim->Polling());  // not before "Start"

  bench.Send(out.Text("Start"));
  std::int64_t since = bench.clock.NowMs();
  bench.clock.AdvanceBy(1000);
  auto frames = bench.InputsAfter(since, IsFrame);
  ASSERT_GE(frames.size(), 5u);
  for (const TimedReport& f : frames) {
    ASSERT_TRUE(IsFrameReport(f.report, 0x28));
  }
  EXPECT_EQ(FrameData(frames[2].report), (Bytes{0x58, 2, 0x50, 0x13, 0x40, 0x50, 0x43, 0x00}));

  // Slot 4 alone is polled for two seconds before the old list returns; afterwards frames[3] is
  // expected to read {0x58, 0} in place of the longer reply seen before.
  bench.Send(out.Text("List").At(7, {4, 4, 4, 4, 4, 4, 0, 0}));
  bench.clock.AdvanceBy(2000);
  bench.Send(out.Text("List").At(7, {2, 1, 5, 5, 5, 0, 0, 0}));
  since = bench.clock.NowMs();
  bench.clock.AdvanceBy(1000);
  frames = bench.InputsAfter(since, IsFrame);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(FrameData(frames[3].report), (Bytes{0x58, 0}));
}

// In all three cases the only report is "Connect Error" at 50 + 5 + 50 = 105 ms, 13 ms after a
// successful wake-up would arrive, and no session opens.
TEST(SimModule, ConnectErrorWithoutAnEcuOrWithoutSupply) {
  SimScenario noEcu = SimBench::Scenario("polled");
  noEcu.ecus.clear();
  SimScenario noSupply = SimBench::Scenario("polled");
  noSupply.module.supply = false;
  SimScenario absOnly = SimBench::Scenario("abs");  // nothing at 0x11
  for (const SimScenario& scenario : {noEcu, noSupply, absOnly}) {
    SimBench bench(scenario);
    OutputBuffer out;
    bench.FiScript(out);
    bench.clock.AdvanceBy(1000);
    ASSERT_EQ(bench.inputs.size(), 1u);
    EXPECT_TRUE(IsText(bench.inputs[0].report, "Connect Error"));
    EXPECT_EQ(bench.inputs[0].ms, 50 + 5 + 50);
    EXPECT_FALSE(bench.sim->SessionOpen());
  }
}

TEST(SimModule, LosesTheLinkOnceWhenTheScenarioSaysSo) {
  SimScenario scenario = SimBench::Scenario("polled");
  scenario.faults.linkLostAfterMs = 1500;
  SimBench bench(scenario);
  OutputBuffer out;
  bench.FiScript(out);
  bench.clock.AdvanceTo(5000);
  const auto lost =
      bench.InputsAfter(0, [](const HidReport& r) { return IsText(r, "Disconnected"); });
  ASSERT_EQ(lost.size(), 1u);
  // The wake-up arrives at 92 ms and the loss comes linkLostAfterMs = 1500 later, at 1592.
  EXPECT_EQ(lost[0].ms, 92 + 1500);
  EXPECT_TRUE(bench.InputsAfter(lost[0].ms, IsFrame).empty());
  EXPECT_FALSE(bench.sim->SessionOpen());

  // The user connects again: this time the link holds.
  bench.FiScript(out);
  // The fault fires once, so the second connection polls for the full five seconds.
  const std::int64_t again = bench.clock.NowMs();
  bench.clock.AdvanceBy(5000);
  EXPECT_GT(bench.InputsAfter(again, IsFrame).size(), 40u);
  EXPECT_TRUE(bench.sim->Polling());

  // And from a test, at any moment.
  bench.sim->LoseLink();
  // LoseLink emits the "Disconnected" text, and Drain collects it into inputs.
  bench.Drain();
  EXPECT_TRUE(IsText(bench.inputs.back().report, "Disconnected"));
}

// With unplugAfterMs = 1000, a read with timeout 0 still just times out at 999 but fails at 1000;
// writes fail too, and interface 3 leaves the bus while interface 0 stays.
TEST(SimModule, UnpluggedItFailsEveryReadAndWriteUntilPluggedAgain) {
  SimScenario scenario = SimBench::Scenario("polled");
  scenario.faults.unplugAfterMs = 1000;
  SimBench bench(scenario);
  OutputBuffer out;
  bench.FiScript(out);
  bench.clock.AdvanceTo(999);
  HidReport report{};
  EXPECT_EQ(bench.sim->Read(bench.handle, report, 0), ReadStatus::Timeout);
  bench.clock.AdvanceTo(1000);
  EXPECT_EQ(bench.sim->Read(bench.handle, report, 0), ReadStatus::Failed);
  EXPECT_FALSE(bench.Send(out.Text("Power")));
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::Gone);
  ASSERT_TRUE(bench.sim->CreateDeviceInfoSet());
  std::string path;
  EXPECT_EQ(bench.sim->GetInterfacePath(3, path), InterfaceLookup::NoInterface);
  EXPECT_EQ(bench.sim->GetInterfacePath(0, path), InterfaceLookup::Found);  // the keyboard stays

  bench.sim->Plug();
  EXPECT_FALSE(bench.Send(out.Text("Power")));  // the old handle stays dead
  // Plug brings the module back but only a newly opened handle works; the module then starts
  // without a session and with empty slots.
  bench.handle = bench.OpenModule();
  ASSERT_TRUE(bench.Send(out.Text("Power")));
  bench.clock.AdvanceBy(10);
  EXPECT_TRUE(IsText(bench.inputs.back().report, "Power OK"));
  EXPECT_FALSE(bench.sim->SessionOpen());  // it lost power: everything starts anew
  EXPECT_TRUE(bench.sim->SlotFrame(23).empty());
}

// failWriteNumber = 2 fails the second write of any kind, and failWriteCommand fails only the
// first "Start"; FailNextWrite with a word fails the next write of that word, and without one it
// fails the next write of any kind.
TEST(SimModule, FailsTheWritesTheScenarioOrTheTestNames) {
  SimScenario scenario = SimBench::Scenario("polled");
  scenario.faults.failWriteNumber = 2;
  scenario.faults.failWriteCommand = "Start";
  SimBench bench(scenario);
  OutputBuffer out;
  EXPECT_TRUE(bench.Send(out.Text("Power")));
  EXPECT_FALSE(bench.Send(out.Text("Power")));
  EXPECT_TRUE(bench.Send(out.Text("Power")));
  EXPECT_FALSE(bench.Send(out.Text("Start")));
  EXPECT_TRUE(bench.Send(out.Text("Start")));
  bench.sim->FailNextWrite("Get_SN");
  EXPECT_TRUE(bench.Send(out.Text("Get_ID")));
  EXPECT_FALSE(bench.Send(out.Text("Get_SN")));
  EXPECT_TRUE(bench.Send(out.Text("Get_SN")));
  bench.sim->FailNextWrite();
  EXPECT_FALSE(bench.Send(out.Text("Stop")));
  // A failed write did not reach the module.
  EXPECT_EQ(bench.sim->ReceivedReports().size(), 5u);
}

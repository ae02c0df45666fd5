/*
 * Tests the engine active-test page running on its own timer under a virtual scheduler and clock.
 * StartTest writes a "Comm24" routine request at once and a "List" report kListDelayMs later.
 * Replies are examined only after kReplyWaitTicks ticks; until then they are taken unexamined. A
 * running or refused reply shows a message box while the timer is stopped. Closing the box sends a
 * stop request and its list, then restarts the timer. Leaving the page, disconnecting, losing the
 * module or StopAbandonedTest also send that stop pair, and only once.
 */
#include "ecu/active_test_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "lang/text_table.h"
#include "link/hid_device.h"
#include "link/module_link.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

// The output report of a slot-24 routine request: "Comm24", 8 bytes, the frame with its checksum.
HidReport RoutineRequest(std::uint8_t service, std::uint8_t routine, std::uint8_t checksum) {
  // Value-initialized, so byte 0 and every byte past the frame stay zero. The word fills bytes 1
  // to 6 and the frame bytes 7 to 15, its leading 8 matching the eight bytes that follow it.
  HidReport r{};
  const char word[] = "Comm24";
  for (int i = 0; i < 6; ++i) {
    r[1 + i] = static_cast<std::uint8_t>(word[i]);
  }
  const std::uint8_t frame[] = {8, 0x80, 0x11, 0xF1, 0x03, service, 0x81, routine, checksum};
  for (int i = 0; i < 9; ++i) {
    r[7 + i] = frame[i];
  }
  return r;
}

// The "List" that follows: bytes 7..14 given, the rest left by the request before it.
HidReport ListAfter(HidReport request, std::vector<std::uint8_t> body) {
  const char word[] = "List";
  for (int i = 0; i < 4; ++i) {
    request[1 + i] = static_cast<std::uint8_t>(word[i]);
  }
  for (std::size_t i = 0; i < body.size(); ++i) {
    request[7 + i] = body[i];
  }
  return request;
}

const std::vector<std::uint8_t> kStartList = {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0};
const std::vector<std::uint8_t> kStopList = {3, 5, 5, 3, 0, 0, 0, 0};

std::vector<HidReport> StopPair(std::uint8_t routine) {
  // The stop checksum is the routine byte plus 0x38, wrapped to eight bits: 0xD4 gives 0x10C, kept
  // as 0x0C.
  const HidReport stop = RoutineRequest(0x32, routine, static_cast<std::uint8_t>(routine + 0x38));
  return {stop, ListAfter(stop, kStopList)};
}

// The page on its running 10 ms timer, on the active-test page of a connected session; the test
// plays the reader and the controller (which lists the page).
class ActivePage : public testing::Test {
 protected:
  void SetUp() override {
    // Interface 0 carries the module's vendor and product IDs, so OpenModule finds it.
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    session.ecuMode = ecu_mode::kFiPolled;
    session.ecuConnected = true;
    session.currentPage = page::kActiveTests;
    session.listedPage = PollingList::kActiveTests;
    // The timer drives page.Tick(), and advancing the clock 10 ms lets one period pass before any
    // test reads the display or starts a routine.
    scheduler.StartTimer(page.TimerId(), ActiveTestPage::kTimerPeriodMs, [this] { page.Tick(); });
    clock.AdvanceBy(10);
  }

  // Presses Start and waits for the request pair to go out; returns what was written.
  std::vector<HidReport> Start(std::uint16_t index) {
    // The writes are cleared first, so the result holds only this start's request and list.
    bus.writes.clear();
    page.StartTest(index);
    clock.AdvanceBy(ActiveTestPage::kListDelayMs);
    return bus.writes;
  }

  // The reader brings a reply; the page has the time to look at it.
  void Reply(std::vector<std::uint8_t> data, int ms = 200) {
    link.SetInputReport(EcuReply(0x11, std::move(data)));
    link.MarkReportPending();
    clock.AdvanceBy(ms);
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  ActiveTestPage page{session, link, texts, clock, scheduler, ui};
};

TEST_F(ActivePage, EachStartSendsItsRoutineThenTheListTwoHundredMsLater) {
  struct Case {
    std::uint16_t index;
    std::uint8_t routine;
    std::uint8_t checksum;
    const char* caption;
  };
  const Case cases[] = {
      {5, 0xCC, 0x03, "Injector #1 Test"},
      {6, 0xCD, 0x04, "Injector #2 Test"},
      {7, 0xCE, 0x05, "Injector #3 Test"},
      {8, 0xCF, 0x06, "Injector #4 Test"},
      {9, 0xD0, 0x07, "Injector #5 Test"},
      {10, 0xD1, 0x08, "Injector #6 Test"},
      {11, 0xD2, 0x09, "Injector #7 Test"},
      {12, 0xD3, 0x0A, "Injector #8 Test"},
      {13, 0xD5, 0x0C, "Ignition Coil #1 Test"},
      {14, 0xD6, 0x0D, "Ignition Coil #2 Test"},
      {15, 0xD7, 0x0E, "Ignition Coil #3 Test"},
      {16, 0xD8, 0x0F, "Ignition Coil #4 Test"},
      {17, 0xDF, 0x16, "Second Air Solenoid Test"},
      {18, 0xE2, 0x19, "Exhaust Valve Actuator Test"},
      {19, 0xD4, 0x0B, "Fuel Pump Test"},
      {20, 0xDE, 0x15, "Sub-throttle Actuator Test"},
      {21, 0xDD, 0x14, "ISC Valve Test"},
      {22, 0xE1, 0x18, "Decompression Solenoid Test"},
      {23, 0xE3, 0x1A, "OCV Solenoid Test"},
      {24, 0xE4, 0x1B, "DCP Operation"},
      {25, 0xE5, 0x1C, "Radiator Fan Test"},
      {26, 0xE6, 0x1D, "ETV Operating"},
      {27, 0xE7, 0x1E, "Air Intake Solenoid Valve test"},
  };
  // The table must list every active test, in the order of kActiveTests.
  ASSERT_EQ(std::size(cases), kActiveTestCount);
  for (std::size_t i = 0; i < kActiveTestCount; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(kActiveTests[i].index, c.index);
    EXPECT_EQ(page.Display().captions[i], c.caption);

    bus.writes.clear();
    page.StartTest(c.index);
    const HidReport start = RoutineRequest(0x31, c.routine, c.checksum);
    ASSERT_EQ(bus.writes.size(), 1u);
    EXPECT_EQ(bus.writes[0], start);
    // One millisecond short of the delay, only the request has gone out.
    clock.AdvanceBy(ActiveTestPage::kListDelayMs - 1);
    EXPECT_EQ(bus.writes.size(), 1u) << "the list went out before its pause";
    clock.AdvanceBy(1);
    ASSERT_EQ(bus.writes.size(), 2u);
    EXPECT_EQ(bus.writes[1], ListAfter(start, kStartList));

    // Boxes pile up across iterations, hence the size i + 1; the queued Ok is the answer that
    // closes this one.
    ui.answers.push_back(MsgAnswer::Ok);
    bus.writes.clear();
    Reply({0x71, 0x81});
    ASSERT_EQ(ui.boxes.size(), i + 1);
    EXPECT_EQ(ui.boxes.back().text, std::string(c.caption) + "\r\nis running");
    // Closing the box sent exactly the stop request and its list for this routine.
    EXPECT_EQ(bus.writes, StopPair(c.routine));
  }
}

TEST_F(ActivePage, ReplyDecidesTheMessageAndClosingItStopsTheRoutine) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> reply;
    bool box;
    std::string text;
    std::string caption;
    MsgIcon icon;
  };
  const Case cases[] = {
      {"running",
       {0x71, 0x81},
       true,
       "Fuel Pump Test\r\nis running",
       "Attention",
       MsgIcon::Information},
      {"refused",
       {0x7F, 0x31, 0x22},
       true,
       "Fuel Pump Test\r\ncan not be executed",
       "Error",
       MsgIcon::Error},
      {"another positive reply", {0x71, 0x82}, false, "", "", MsgIcon::None},
      {"another service refused", {0x7F, 0x21, 0x31}, false, "", "", MsgIcon::None},
      {"trouble codes", {0x53, 0x00}, false, "", "", MsgIcon::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    Start(19);
    bus.writes.clear();
    // Sentinels that fail the checks if onBox is never called while a box is showing.
    bool timerRanWhileShown = true;
    std::size_t writesWhileShown = 99;
    ui.onBox = [&] {
      timerRanWhileShown = scheduler.IsTimerRunning(page.TimerId());
      writesWhileShown = bus.writes.size();
    };
    if (c.box) {
      ui.answers.push_back(MsgAnswer::Ok);
    }
    Reply(c.reply);
    EXPECT_FALSE(link.ReportPending()) << "the reply was not consumed";
    if (!c.box) {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_TRUE(bus.writes.empty()) << "stopped without a message";
      // No box means nothing stopped the routine, so it is stopped here; the stop pair this writes
      // is not checked.
      page.StopAbandonedTest();  // the next case starts from a stopped test
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_EQ(ui.boxes[0].caption, c.caption);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(ui.boxes[0].icon, c.icon);
    // While the box was up the timer was off and nothing was written; the stop went out only after
    // it was closed.
    EXPECT_FALSE(timerRanWhileShown);
    EXPECT_EQ(writesWhileShown, 0u) << "stopped before the message was closed";
    EXPECT_EQ(bus.writes, StopPair(0xD4));
    // After the stop the timer runs again at its usual period.
    EXPECT_TRUE(scheduler.IsTimerRunning(page.TimerId()));
    EXPECT_EQ(scheduler.PeriodOf(page.TimerId()), ActiveTestPage::kTimerPeriodMs);
    // The stop is owed no more: leaving the page sends nothing.
    bus.writes.clear();
    session.currentPage = page::kPolledLive;
    clock.AdvanceBy(20);
    EXPECT_TRUE(bus.writes.empty());
    session.currentPage = page::kActiveTests;
  }
}

TEST_F(ActivePage, RepliesAreLookedAtOnlyElevenTicksAfterTheStart) {
  // Started directly, not through Start, so the reply below arrives during the ticks of the start
  // pause.
  page.StartTest(5);
  // A reply during the first eleven ticks is taken unexamined (the reader must not stall).
  link.SetInputReport(EcuReply(0x11, {0x71, 0x81}));
  link.MarkReportPending();
  // The report is consumed within these ticks but never examined, so no box appears.
  clock.AdvanceBy(10 * ActiveTestPage::kReplyWaitTicks);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(link.ReportPending());
  // The module polls the start again and again: the next reply is examined.
  ui.answers.push_back(MsgAnswer::Ok);
  // The same bytes are marked pending again, and one more tick finds them past the wait and
  // examines them.
  link.MarkReportPending();
  clock.AdvanceBy(10);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(ActivePage, WithNoTestStartedEveryReportIsTakenAndNoneExamined) {
  link.SetInputReport(EcuReply(0x11, {0x71, 0x81}));
  link.MarkReportPending();
  // Without a started test, each tick takes the report and never examines it, however long the
  // wait.
  clock.AdvanceBy(10 * (ActiveTestPage::kReplyWaitTicks + 5));
  EXPECT_FALSE(link.ReportPending());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ActivePage, StartTwiceQuicklySendsTwoPairsAndNamesTheLastTest) {
  // The second start comes 50 ms later, before the first list is due at 200 ms.
  page.StartTest(5);
  clock.AdvanceBy(50);
  page.StartTest(25);
  clock.AdvanceBy(ActiveTestPage::kListDelayMs);
  const HidReport first = RoutineRequest(0x31, 0xCC, 0x03);
  const HidReport second = RoutineRequest(0x31, 0xE5, 0x1C);
  // Both requests go out at once. Both lists carry the second request's bytes, and the box names
  // the second test.
  const std::vector<HidReport> expected = {first, second, ListAfter(second, kStartList),
                                           ListAfter(second, kStartList)};
  EXPECT_EQ(bus.writes, expected);
  ui.answers.push_back(MsgAnswer::Ok);
  Reply({0x71, 0x81});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Radiator Fan Test\r\nis running");
}

TEST_F(ActivePage, ButtonsFollowTheConnectionWithoutAPageSwitch) {
  EXPECT_TRUE(page.Display().buttonsEnabled);
  EXPECT_EQ(page.Display().startText, "Start");
  // The buttons follow ecuConnected on the next tick, without any page change.
  session.ecuConnected = false;
  clock.AdvanceBy(10);
  EXPECT_FALSE(page.Display().buttonsEnabled);
  bus.writes.clear();
  // A start while disconnected writes nothing.
  page.StartTest(5);
  EXPECT_TRUE(bus.writes.empty()) << "a test started without a connection";
  session.ecuConnected = true;
  clock.AdvanceBy(10);
  EXPECT_TRUE(page.Display().buttonsEnabled);
}

TEST_F(ActivePage, OtherFamiliesSessionsAreLeftAlone) {
  // Item-list and ABS sessions: 20 ticks pass and the report stays pending.
  for (const std::uint16_t mode : {ecu_mode::kFiItemList, ecu_mode::kAbs}) {
    SCOPED_TRACE(mode);
    session.ecuMode = mode;
    link.SetInputReport(EcuReply(0x11, {0x71, 0x81}));
    link.MarkReportPending();
    clock.AdvanceBy(200);
    EXPECT_TRUE(link.ReportPending());
  }
}

// A started test whose message nobody will close any more is stopped at the ECU.
TEST_F(ActivePage, AbandonedTestIsStopped) {
  struct Case {
    const char* name;
    void (*abandon)(SessionState&, ActiveTestPage&);
    bool otherPageRelisted;
  };
  const Case cases[] = {
      {"page switch", [](SessionState& s, ActiveTestPage&) { s.currentPage = page::kPolledLive; },
       true},
      {"disconnect", [](SessionState& s, ActiveTestPage&) { s.ecuConnected = false; }, false},
      {"lost module",
       [](SessionState& s, ActiveTestPage&) {
         s.moduleOpen = false;
         s.ecuConnected = false;
         s.ecuMode = ecu_mode::kNone;
       },
       false},
      {"program exit", [](SessionState&, ActiveTestPage& p) { p.StopAbandonedTest(); }, false},
  };
  for (const Case& c : cases) {
    // Abandoned at 50 ms, before the 200 ms list, and at 300 ms, after it.
    for (const int sinceStartMs : {50, 300}) {  // before and after the list went out
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(sinceStartMs) + " ms");
      bus.writes.clear();
      page.StartTest(26);
      clock.AdvanceBy(sinceStartMs);
      // Only writes after the abandoning step are compared, so the start's own request and list
      // are left out.
      const std::size_t before = bus.writes.size();
      c.abandon(session, page);
      clock.AdvanceBy(300);
      const std::vector<HidReport> sent(bus.writes.begin() + static_cast<std::ptrdiff_t>(before),
                                        bus.writes.end());
      // Whatever the timing, exactly one stop request and its list go out, and no test is current
      // afterwards.
      EXPECT_EQ(sent, StopPair(0xE6));
      EXPECT_EQ(page.CurrentTest(), 0u);
      // Only the page switch leaves listedPage at kNone; the other ways of abandoning keep the
      // active-test list.
      EXPECT_EQ(session.listedPage == PollingList::kNone, c.otherPageRelisted);
      // Back on the page, connected, for the next case.
      session.moduleOpen = true;
      session.ecuMode = ecu_mode::kFiPolled;
      session.ecuConnected = true;
      session.currentPage = page::kActiveTests;
      session.listedPage = PollingList::kActiveTests;
      // One tick on the restored page before the next case starts.
      clock.AdvanceBy(10);
    }
  }
  bus.writes.clear();
  // With nothing running, StopAbandonedTest writes nothing.
  page.StopAbandonedTest();
  EXPECT_TRUE(bus.writes.empty()) << "a stop without a started test";
}

}  // namespace

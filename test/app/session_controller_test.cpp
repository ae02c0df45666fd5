// The main timer's session state machine against a scripted module on virtual time: what it
// sends, what it enables, when it stops to ask, and how a session ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "ecu/ecu_identification.h"
#include "support/frames.h"

namespace {

// A part number that the identification tests expect the controller to accept, and for which it
// loads profile "20005".
constexpr char kSupportedPart[] = "21175-0883";

// Each helper puts the controller into a state by writing session fields directly rather than by
// running the handshake over the scripted module. This keeps each test down to the ticks that
// matter.
class SessionControllerTest : public AppFixture {
 protected:
  // Started, the module open and its handshake done, an ECU session of this kind under way.
  void InSession(std::uint16_t mode) {
    // The order matters: the user and the program come up first, then the module is connected in
    // the given mode, then its reader is started, so that later ticks can read queued replies.
    ReturningUser();
    Start();
    Connected(mode);
    ctx.link.StartReader();
    ctx.session.handshakePending = false;
    ctx.session.handshakeStep = handshake::kDone;
    // For a polled session the module is taken to hold the live list already, so the first tick
    // writes no "List". Tests that want the list sent set listedPage back to kNone themselves.
    ctx.session.listedPage = mode == ecu_mode::kFiPolled ? PollingList::kLive : PollingList::kNone;
  }

  // The module open, its handshake at the firmware check, no session.
  void AtFirmwareCheck(const std::string& firmware) {
    // This builds on a session of kind kNone, then disconnects the ECU and rewinds the handshake
    // to its firmware check. The next tick compares the given firmware: the tests treat "200" as
    // current and "100" as old.
    InSession(ecu_mode::kNone);
    ctx.session.ecuConnected = false;
    ctx.session.handshakePending = true;
    ctx.session.handshakeStep = handshake::kFirmwareCheck;
    ctx.session.hardwareId = firmware;
  }

  // The polling list of a "List" report: its bytes from 7 on, as many as asked for.
  static std::vector<int> ListBytes(const HidReport& r, std::size_t count) {
    // The caller must keep 7 + count within the report. For the Live case, 23 bytes are compared:
    // offsets 7 through 29.
    return std::vector<int>(r.begin() + 7, r.begin() + 7 + static_cast<long>(count));
  }

  // A shorthand so tests read controller() rather than ctx.controller.
  SessionController& controller() { return ctx.controller; }
};

// Gives count copies of the value; for example, Times(23, 3) is {23, 23, 23}.
std::vector<int> Times(int slot, int count) {
  return std::vector<int>(static_cast<std::size_t>(count), slot);
}

// Joins the parts in order. For example, Join({Times(23, 20), {5, 0, 0}}) holds twenty 23s
// followed by 5, 0, 0, which is 23 values.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// --- The polling list of each identifier-polled page ---

struct PageListCase {
  // Names the instance in test output, through PrintTo and the instantiation's name lambda.
  const char* name;
  std::uint16_t page;
  // The leading bytes expected at offset 7 of the "List" report; only this many bytes are
  // compared.
  std::vector<int> list;
  // What the session should record as held by the module once the list is written.
  PollingList listed;
  bool requests;  // the page's first request goes out on the next tick
};

// Lets gtest print a failing case by its name instead of dumping its vectors.
void PrintTo(const PageListCase& c, std::ostream* os) {
  *os << c.name;
}

// Each instance runs the fixture's helpers with one PageListCase as its parameter.
class PageListTest : public SessionControllerTest,
                     public ::testing::WithParamInterface<PageListCase> {};

TEST_P(PageListTest, ThePageShownGetsItsListOnceWithItsFirstRequest) {
  const PageListCase& c = GetParam();
  InSession(ecu_mode::kFiPolled);
  // Clearing what the module is taken to hold forces CheckPageList to send the page's list.
  ctx.session.listedPage = PollingList::kNone;
  controller().ShowPage(c.page);

  // CheckPageList returns true on success; the write-failure test below shows that it returns
  // false and ends the session when the write fails.
  ASSERT_TRUE(controller().CheckPageList());
  ASSERT_EQ(Words(), (std::vector<std::string>{"List"}));
  EXPECT_EQ(ListBytes(bus.writes[0], c.list.size()), c.list);
  // The freeze-frame and error-counter pages also arm their first request; the live and
  // active-test pages do not.
  EXPECT_EQ(ctx.session.listedPage, c.listed);
  EXPECT_EQ(ctx.session.requestPending, c.requests);

  // Held: the list does not go again.
  ASSERT_TRUE(controller().CheckPageList());
  // Once listedPage matches the shown page, a second check writes nothing, so only the first write
  // remains.
  EXPECT_EQ(bus.writes.size(), 1u);
}

// The lists traced: Live is twenty 23s then 5, 0, 0; FreezeFrames is 5, 20, 21, 22, nine 24s, then
// 0, 0, 0; ErrorCounters is five 23s then 5, 0, 0; ActiveTests is 3, 5, 5 then five zeros. The
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    IdentifierPolledPages, PageListTest,
    ::testing::Values(PageListCase{"Live", page::kPolledLive, Join({Times(23, 20), {5, 0, 0}}),
                                   PollingList::kLive, false},
                      PageListCase{"FreezeFrames", page::kFreezeFrames,
                                   Join({{5, 20, 21, 22}, Times(24, 9), {0, 0, 0}}),
                                   PollingList::kFreezeFrames, true},
                      PageListCase{"ErrorCounters", page::kErrorCounters,
                                   Join({Times(23, 5), {5, 0, 0}}), PollingList::kErrorCounters,
                                   true},
                      PageListCase{"ActiveTests",
                                   page::kActiveTests,
                                   {3, 5, 5, 0, 0, 0, 0, 0},
                                   PollingList::kActiveTests,
                                   false}),
    [](const auto& param) { return std::string(param.param.name); });

// Sending a code page's list also resets that page's request parameters, which is why the request
// tests below see fresh values after a page switch.
TEST_F(SessionControllerTest, TheCodePagesFirstRequestsAreTheFirstFrameAndTheCounters) {
  InSession(ecu_mode::kFiPolled);
  ctx.session.listedPage = PollingList::kNone;
  controller().ShowPage(page::kFreezeFrames);
  ASSERT_TRUE(controller().CheckPageList());
  EXPECT_EQ(ctx.session.freezeFrameNumber, 1);
  EXPECT_EQ(ctx.session.freezeRecordId, 4);

  // listedPage still holds the freeze-frame list, which differs from the counters' list, so this
  // check sends a new list and sets the counters' request id.
  controller().ShowPage(page::kErrorCounters);
  ASSERT_TRUE(controller().CheckPageList());
  EXPECT_EQ(ctx.session.requestLocalId, 0x27);
}

// The pages outside the identifier-polled set pass the check without writing.
TEST_F(SessionControllerTest, OnlyTheIdentifierPolledPagesSendAList) {
  InSession(ecu_mode::kFiPolled);
  ctx.session.listedPage = PollingList::kNone;
  // Each of these pages returns true although nothing goes out.
  for (std::uint16_t pageCode : {page::kAbs, page::kItemListLive, page::kItemListCodes}) {
    controller().ShowPage(pageCode);
    EXPECT_TRUE(controller().CheckPageList()) << pageCode;
  }
  // With an ABS session even the polled live page sends nothing, so the list depends on the
  // session's kind as well as on the page.
  ctx.session.ecuMode = ecu_mode::kAbs;
  controller().ShowPage(page::kPolledLive);
  EXPECT_TRUE(controller().CheckPageList());
  EXPECT_TRUE(bus.writes.empty());
  EXPECT_EQ(ctx.session.listedPage, PollingList::kNone);
}

// While the module may still be polling a routine's stop, a new list would come too soon, so the
// controller waits for kRoutineStopHoldMs from the stop's timestamp.
TEST_F(SessionControllerTest, ANewListWaitsUntilTheModuleHasPolledARoutinesStop) {
  InSession(ecu_mode::kFiPolled);
  ctx.StopPageTimers();  // only the controller writes
  ctx.session.listedPage = PollingList::kNone;
  // Stamping the stop as sent now starts the hold.
  ctx.session.routineStopSentMs = clock.NowMs();
  // Waiting counts as success: the check returns true although nothing is written.
  EXPECT_TRUE(controller().CheckPageList());
  // Fifty milliseconds short of the hold, the main timer's ticks during the advance still write
  // nothing.
  clock.AdvanceBy(SessionController::kRoutineStopHoldMs - 50);
  EXPECT_TRUE(bus.writes.empty());
  // At exactly the hold's end, a tick during the advance sends the list without any direct call to
  // CheckPageList.
  clock.AdvanceBy(50);
  ASSERT_EQ(Words(), (std::vector<std::string>{"List"}));
  EXPECT_EQ(ctx.session.listedPage, PollingList::kLive);
}

// A failed write closes the module and drops the ECU. listedPage stays kNone, so no list is
// recorded as held.
TEST_F(SessionControllerTest, AListThatCannotBeWrittenEndsTheSession) {
  InSession(ecu_mode::kFiPolled);
  ctx.session.listedPage = PollingList::kNone;
  bus.writeFails = true;
  EXPECT_FALSE(controller().CheckPageList());
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_EQ(ctx.session.listedPage, PollingList::kNone);
}

// --- A page's request: the slot it reprograms, after the page's list when that is new ---

struct RequestCase {
  const char* name;
  std::uint16_t page;
  // Set after ShowPage, so each case decides whether the page's list is new to the module.
  PollingList listed;  // what the module held before the tick
  // Whether a "List" report goes out in the same tick ahead of the request.
  bool listFirst;
  // Read from the request report as two ASCII digits at bytes 5 and 6.
  int slot;
  std::vector<int> data;  // the request's service and parameters
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

class PageRequestTest : public SessionControllerTest,
                        public ::testing::WithParamInterface<RequestCase> {};

// The request is armed with preset parameters, so the expected data shows whether the page kept
// them or a fresh list reset them.
TEST_P(PageRequestTest, GoesOutOnTheNextTickIntoItsSlot) {
  const RequestCase& c = GetParam();
  InSession(ecu_mode::kFiPolled);
  controller().ShowPage(c.page);
  ctx.session.listedPage = c.listed;
  ctx.session.requestPending = true;
  // The counters' request id is preset to 0x0B; a fresh counters list replaces it with 0x27.
  ctx.session.requestLocalId = 0x0B;
  // Freeze frame 2 with record 4 is preset; a fresh freeze-frame list restarts at frame 1.
  ctx.session.freezeFrameNumber = 2;
  ctx.session.freezeRecordId = 4;
  Ticks(1);

  EXPECT_FALSE(ctx.session.requestPending);
  // The request is always the last write, whether or not a list precedes it.
  ASSERT_EQ(Words().size(), c.listFirst ? 2u : 1u);
  EXPECT_EQ(Words().front(), c.listFirst ? "List" : "Comm");
  const HidReport& r = bus.writes.back();
  // Digits '2' and '3' give (50 - 48) * 10 + (51 - 48) = 23.
  EXPECT_EQ((r[5] - '0') * 10 + (r[6] - '0'), c.slot);
  EXPECT_EQ(r[9], kFiEcuAddress);
  // The service and its parameters start at byte 12; only as many bytes as the case lists are
  // compared.
  EXPECT_EQ(std::vector<int>(r.begin() + 12, r.begin() + 12 + static_cast<long>(c.data.size())),
            c.data);
}

// Traced against the presets: Counters with its list held keeps 0x0B; CountersAfterLive sends its
// list first and so asks for 0x27; FreezeFrame keeps frame 2, giving 0x12, 0x02, 0x01, 0x04;
// FirstFreezeFrameAfterLive is reset to frame 1. Live and ActiveTest send the same bytes either
// way.
INSTANTIATE_TEST_SUITE_P(
    EveryPolledPage, PageRequestTest,
    ::testing::Values(
        // The live page chooses its identifier itself.
        RequestCase{"Live", page::kPolledLive, PollingList::kLive, false, 23, {0x21}},
        RequestCase{
            "Counters", page::kErrorCounters, PollingList::kErrorCounters, false, 23, {0x21, 0x0B}},
        // A page just switched to: its list first; the counters ask for their own record.
        RequestCase{
            "CountersAfterLive", page::kErrorCounters, PollingList::kLive, true, 23, {0x21, 0x27}},
        RequestCase{"FreezeFrame",
                    page::kFreezeFrames,
                    PollingList::kFreezeFrames,
                    false,
                    24,
                    {0x12, 0x02, 0x01, 0x04}},
        RequestCase{"FirstFreezeFrameAfterLive",
                    page::kFreezeFrames,
                    PollingList::kLive,
                    true,
                    24,
                    {0x12, 0x01, 0x01, 0x04}},
        RequestCase{"ActiveTest",
                    page::kActiveTests,
                    PollingList::kActiveTests,
                    false,
                    24,
                    {0x31, 0x81, 0x0B}}),
    [](const auto& param) { return std::string(param.param.name); });

// A pending request whose write fails ends the session just as a failed list write does.
TEST_F(SessionControllerTest, ARequestThatCannotBeWrittenEndsTheSession) {
  InSession(ecu_mode::kFiPolled);
  ctx.session.requestPending = true;
  bus.writeFails = true;
  Ticks(1);
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.ecuConnected);
}

// --- The tabs of each kind of session ---

struct TabsCase {
  const char* name;
  std::uint16_t mode;
  // Labels and pages are parallel: the label at each index names the page at the same index.
  std::vector<std::string> labels;
  std::vector<std::uint16_t> pages;
};

void PrintTo(const TabsCase& c, std::ostream* os) {
  *os << c.name;
}

class TabsTest : public SessionControllerTest, public ::testing::WithParamInterface<TabsCase> {};

// Resetting lastMode makes the next tick see a new kind of session, rebuild the tabs and select
// the first one.
TEST_P(TabsTest, ANewKindOfSessionGetsItsTabsAndShowsTheFirst) {
  const TabsCase& c = GetParam();
  InSession(c.mode);
  ctx.session.lastMode = 0;
  // Selecting a tab through the window, as a user would, arms the page change that the tick
  // carries out.
  window.TabSelected(0);
  Ticks(1);

  std::vector<std::string> labels;
  std::vector<std::uint16_t> pages;
  for (const auto& tab : ctx.window.tabs) {
    labels.push_back(tab.label);
    pages.push_back(tab.page);
  }
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(pages, c.pages);
  EXPECT_EQ(ctx.window.selectedTab, 0);
  EXPECT_EQ(ctx.window.shownPage, c.pages.front());
  EXPECT_EQ(ctx.session.currentPage, c.pages.front());
  // lastMode now records the kind, so later ticks in the same session leave the tabs alone.
  EXPECT_EQ(ctx.session.lastMode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TabsTest,
                         ::testing::Values(TabsCase{"IdentifierPolled",
                                                    ecu_mode::kFiPolled,
                                                    {"Engine", "Error codes", "Error times",
                                                     "Active tests"},
                                                    {page::kPolledLive, page::kFreezeFrames,
                                                     page::kErrorCounters, page::kActiveTests}},
                                           TabsCase{"ItemList",
                                                    ecu_mode::kFiItemList,
                                                    {"Engine", "Error codes"},
                                                    {page::kItemListLive, page::kItemListCodes}},
                                           TabsCase{"Abs", ecu_mode::kAbs, {"ABS"}, {page::kAbs}}),
                         [](const auto& param) { return std::string(param.param.name); });

// With no session, the tabs cover both the FI and the ABS pages: five tabs, with the ABS page
// second, which is the tab index 1 that the ABS connect tests select.
TEST_F(SessionControllerTest, WithoutASessionEveryTabIsOffered) {
  ReturningUser();
  Start();
  std::vector<std::uint16_t> pages;
  for (const auto& tab : ctx.window.tabs) {
    pages.push_back(tab.page);
  }
  EXPECT_EQ(pages, (std::vector<std::uint16_t>{page::kPolledLive, page::kAbs, page::kFreezeFrames,
                                               page::kErrorCounters, page::kActiveTests}));
  // A clear command in flight keeps the tabs it has.
  ctx.session.ecuMode = ecu_mode::kItemListClearing;
  // Rebuilding while a clear is in flight leaves the five tabs in place.
  controller().RebuildTabs();
  EXPECT_EQ(ctx.window.tabs.size(), 5u);
}

// In an item-list session, listedPage follows the shown page across ticks even though the pages
// send their own item lists.
TEST_F(SessionControllerTest, AnItemListSessionFollowsItsShownPageWithTheListItHolds) {
  InSession(ecu_mode::kFiItemList);
  Ticks(1);
  // The first tick records the live item list, since that session's first tab is its live page.
  EXPECT_EQ(ctx.session.listedPage, PollingList::kItemListLive);
  controller().ShowPage(page::kItemListCodes);
  Ticks(1);
  EXPECT_EQ(ctx.session.listedPage, PollingList::kItemListCodes);
  // The item-list pages send their own item lists; the controller sends no polling list.
  for (const std::string& word : Words()) {
    EXPECT_NE(word, "List");
  }
}

// --- Looking for the module ---

TEST_F(SessionControllerTest, ABootLoaderIsLookedForEveryFortyFirstTickAndGivenItsPause) {
  // The boot loader is only found on the probe tick, the 41st. While the firmware update runs, the
  // main timer is stopped, and it is started again afterwards.
  ReturningUser();
  bus.AddInterface(0, kModuleVendorId, kBootLoaderProductId);
  std::vector<std::int64_t> updates;
  bool timerStopped = false;
  // Records when each update starts and whether the main timer was stopped while it ran.
  ctx.hooks.runFirmwareUpdate = [&] {
    updates.push_back(clock.NowMs());
    timerStopped = !scheduler.IsTimerRunning(timer_id::kMain);
  };
  Start();
  const std::int64_t start = clock.NowMs();
  Ticks(40);
  EXPECT_TRUE(updates.empty());
  EXPECT_TRUE(bus.opens.empty());
  Ticks(1);
  ASSERT_EQ(updates.size(), 1u);
  // Each tick is 50 ms, so the probe fires at start + 41 * 50 = start + 2050.
  EXPECT_EQ(updates[0], start + 41 * 50);
  EXPECT_TRUE(timerStopped);
  EXPECT_FALSE(ctx.session.moduleOpen);
  // Whatever the update did, the module is treated as closed and handshaken afresh.
  EXPECT_TRUE(ctx.session.handshakePending);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));

  // The module gets three seconds to start its application; the count starts again after them.
  Ticks(41 + 60);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1] - updates[0], 3000 + 41 * 50);
}

// The application interface is added after Start, so only the probe tick finds it, and the probe
// count restarts from zero once it is opened.
TEST_F(SessionControllerTest, TheApplicationIsOpenedOnTheProbesTickAndItsReaderStarted) {
  ReturningUser();
  Start();
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  Ticks(40);
  EXPECT_FALSE(ctx.session.moduleOpen);
  Ticks(1);
  EXPECT_TRUE(ctx.session.moduleOpen);
  EXPECT_EQ(ctx.session.probeCounter, 0);
  // The handshake starts on the next tick, from its first step.
  Ticks(1);
  EXPECT_EQ(ctx.session.handshakeStep, handshake::kStop);
  // A reply queued at the handshake's first step reaches the link's raw text, which shows that the
  // reader runs.
  bus.QueueInput(TextReply("Power OK"));
  Ticks(1);
  EXPECT_TRUE(ctx.link.LastRawHolds("Power OK"));
}

// A read failure loses the module and the ECU together and marks the handshake pending for the
// next open.
TEST_F(SessionControllerTest, AModuleWhoseReadsFailIsLostAndItsFieldsBlanked) {
  InSession(ecu_mode::kFiPolled);
  ctx.session.idleFieldsStale = false;  // blanked once already, before the module came
  // With the idle fields already blanked, this tick leaves them alone, so the values written next
  // come only from the loss.
  Ticks(1);
  ctx.window.hardwareId = "200";
  ctx.window.hardwareSn = "123456";
  bus.readFails = true;
  // This tick's failed read blanks the hardware fields to "---".
  Ticks(1);
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_EQ(ctx.window.hardwareId, "---");
  EXPECT_EQ(ctx.window.hardwareSn, "---");
  EXPECT_TRUE(ctx.session.handshakePending);
}

// --- The firmware offer ---

TEST_F(SessionControllerTest, CurrentFirmwareIsNotOfferedAnUpdate) {
  // Current firmware skips the offer and finishes the handshake on the same tick.
  AtFirmwareCheck("200");
  Ticks(1);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ctx.session.handshakeStep, handshake::kDone);
}

TEST_F(SessionControllerTest, OldFirmwareDeclinedIsNotAskedAgainThisRun) {
  // Declining disarms the offer for the rest of the run, so five ticks still show a single box.
  AtFirmwareCheck("100");
  ui.answers = {MsgAnswer::No};
  Ticks(5);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Attention");
  // rfind(..., 0) == 0 checks that the text starts with the sentence.
  EXPECT_EQ(ui.boxes[0].text.rfind("The Tesmar firmware must be updated.", 0), 0u);
  EXPECT_FALSE(ctx.session.firmwareOfferArmed);
  EXPECT_EQ(ctx.session.handshakeStep, handshake::kDone);
  for (const std::string& word : Words()) {
    EXPECT_NE(word, "Boot_Upload");
  }
  // The timer is running again after the box closes.
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

TEST_F(SessionControllerTest, OldFirmwareAcceptedIsUpdatedAndOfferedAgainNextTime) {
  // Accepting sends "Boot_Upload", runs the update hook once, then drops the module so that it is
  // probed and handshaken again.
  AtFirmwareCheck("100");
  int updates = 0;
  ctx.hooks.runFirmwareUpdate = [&] { ++updates; };
  ui.answers = {MsgAnswer::Yes};
  Ticks(1);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Boot_Upload"}));
  EXPECT_EQ(updates, 1);
  // An update that did not finish leaves old firmware: the next handshake asks again.
  EXPECT_TRUE(ctx.session.firmwareOfferArmed);
  // Forgetting the firmware id and blanking its field means that the next handshake reads it anew.
  EXPECT_TRUE(ctx.session.hardwareId.empty());
  EXPECT_EQ(ctx.window.hardwareId, "---");
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_TRUE(ctx.session.handshakePending);
  // The restarted handshake resumes at kStopFrame.
  EXPECT_EQ(ctx.session.handshakeStep, handshake::kStopFrame);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

TEST_F(SessionControllerTest, AnUpdateThatCannotBeStartedLosesTheModule) {
  // When "Boot_Upload" cannot be written, the update never runs, the module is lost, and the offer
  // is disarmed, unlike after a successful start.
  AtFirmwareCheck("100");
  int updates = 0;
  ctx.hooks.runFirmwareUpdate = [&] { ++updates; };
  ui.answers = {MsgAnswer::Yes};
  bus.writeFails = true;
  Ticks(1);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.firmwareOfferArmed);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

// --- The online update check ---

class UpdateCheckTest : public SessionControllerTest, public ::testing::WithParamInterface<bool> {};

// The parameter decides whether the check asks the program to exit.
TEST_P(UpdateCheckTest, RunsOnceWithTheTimerStopped) {
  const bool exit = GetParam();
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  int checks = 0;
  bool timerStopped = false;
  // Counts checks, notes whether the main timer was stopped during the check, and sets the exit
  // request as the case asks.
  ctx.hooks.runUpdateCheck = [&] {
    ++checks;
    timerStopped = !scheduler.IsTimerRunning(timer_id::kMain);
    ctx.session.exitRequested = exit;
  };
  Ticks(5);
  // Five ticks still run the check only once.
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(timerStopped);
  // The tick that asked to exit goes no further: the module hears nothing more.
  EXPECT_EQ(bus.writes.empty(), exit);
  // Asked to exit, the timer stays stopped while the program closes; otherwise it goes on.
  EXPECT_EQ(scheduler.IsTimerRunning(timer_id::kMain), !exit);
}

// Instances are named "Exit" and "CarryOn" after their parameter.
INSTANTIATE_TEST_SUITE_P(ExitOrNot, UpdateCheckTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Exit" : "CarryOn"; });

// --- Identification ---

TEST_F(SessionControllerTest, AnIdentifiedEcuGetsTheListOfCodesPartNumberAndItsRequest) {
  // An identification reply is placed straight into the link's input report, as if the reader had
  // delivered it.
  InSession(ecu_mode::kFiPolled);
  HidReport reply{};
  WriteIdentificationReply(reply, kSupportedPart);
  ctx.link.SetInputReport(reply);
  Ticks(1);
  EXPECT_EQ(ctx.window.ecuId, kSupportedPart);
  // The supported part number selects profile "20005".
  EXPECT_EQ(ctx.profile.profileCode, "20005");
  // The live page may ask for its first identifier on the same tick.
  ASSERT_FALSE(bus.writes.empty());
  EXPECT_EQ(Words()[0], "List");
  // The first list after identification is 5, 1, then five 23s and a 0, whichever page is shown.
  EXPECT_EQ(ListOf(bus.writes[0]), (std::vector<int>{5, 1, 23, 23, 23, 23, 23, 0}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SessionControllerTest, AfterTheIdentificationListAnyPageButLiveGetsItsOwnListBack) {
  // With the freeze-frame page shown and its list held, identification still sends its own list
  // first.
  InSession(ecu_mode::kFiPolled);
  controller().ShowPage(page::kFreezeFrames);
  ctx.session.listedPage = PollingList::kFreezeFrames;
  HidReport reply{};
  WriteIdentificationReply(reply, kSupportedPart);
  ctx.link.SetInputReport(reply);
  Ticks(1);
  ASSERT_FALSE(bus.writes.empty());
  EXPECT_EQ(ListOf(bus.writes[0]), (std::vector<int>{5, 1, 23, 23, 23, 23, 23, 0}));
  // The identification reply is consumed, leaving an all-zero input report.
  EXPECT_EQ(ctx.link.InputReport(), HidReport{});

  // On the next tick the shown page's list comes back, so listedPage again matches the page.
  Ticks(1);
  EXPECT_EQ(ctx.session.listedPage, PollingList::kFreezeFrames);
  ASSERT_GE(bus.writes.size(), 2u);
  // The restored list starts like the FreezeFrames case's list: 5, 20, 21, 22 and then 24s.
  EXPECT_EQ(ListOf(bus.writes[1]), (std::vector<int>{5, 20, 21, 22, 24, 24, 24, 24}));
}

TEST_F(SessionControllerTest, AnAbsPartNumberIsShownAndNothingIsSent) {
  // In an ABS session the part number is shown, nothing is written, and the ECU stays connected.
  InSession(ecu_mode::kAbs);
  HidReport reply{};
  WriteIdentificationReply(reply, "ABS-000001");
  ctx.link.SetInputReport(reply);
  Ticks(1);
  EXPECT_EQ(ctx.window.ecuId, "ABS-000001");
  EXPECT_TRUE(bus.writes.empty());
  EXPECT_TRUE(ctx.session.ecuConnected);
}

TEST_F(SessionControllerTest, AnUnsupportedEcuIsNamedAndDisconnected) {
  // An unknown part number is shown in an "Attention" box; then only "Stop" is sent. The ECU is
  // dropped but the module stays open, and the timer runs again once the box closes.
  InSession(ecu_mode::kFiPolled);
  HidReport reply{};
  WriteIdentificationReply(reply, "99999-9999");
  ctx.link.SetInputReport(reply);
  ui.answers = {MsgAnswer::Ok};
  Ticks(1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("ECM ID: 99999-9999"), std::string::npos);
  EXPECT_EQ(ui.boxes[0].caption, "Attention");
  EXPECT_EQ(Words(), (std::vector<std::string>{"Stop"}));
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_TRUE(ctx.session.moduleOpen);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

TEST_F(SessionControllerTest, AListAfterIdentificationThatCannotBeWrittenLosesTheModule) {
  // A failed list write right after identification loses the whole module, not just the ECU.
  InSession(ecu_mode::kFiPolled);
  HidReport reply{};
  WriteIdentificationReply(reply, kSupportedPart);
  ctx.link.SetInputReport(reply);
  bus.writeFails = true;
  Ticks(1);
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.ecuConnected);
}

// --- Trouble codes ---

TEST_F(SessionControllerTest, CodesAreCountedShownAndMakeClearErrorsUsable) {
  // autoDtcPageArmed is cleared so that the code replies here do not switch the page.
  InSession(ecu_mode::kFiPolled);
  ctx.session.autoDtcPageArmed = false;
  // An FI reply with service 0x53 reports three codes.
  ctx.link.SetInputReport(EcuReply(kFiEcuAddress, {0x53, 3}));
  Ticks(2);
  EXPECT_EQ(ctx.session.dtcCount, 3);
  // The count is shown as text, and Clear Errors is usable only while it is above zero.
  EXPECT_EQ(ctx.window.errorCount, "3");
  EXPECT_TRUE(ctx.window.clearErrorsEnabled);

  // A later count of zero replaces the text and disables Clear Errors.
  ctx.link.SetInputReport(EcuReply(kFiEcuAddress, {0x53, 0}));
  Ticks(2);
  EXPECT_EQ(ctx.window.errorCount, "0");
  EXPECT_FALSE(ctx.window.clearErrorsEnabled);
}

// A reply counts only as the pair the table gives: service 0x53 from the FI address or 0x58 from
// the ABS address. A swapped pair and other services are ignored.
TEST_F(SessionControllerTest, OnlyTheCodeRepliesOfEachEcuCount) {
  struct Case {
    std::uint8_t ecu;
    std::uint8_t service;
    bool counts;
  };
  for (const Case& c : {Case{kFiEcuAddress, 0x53, true}, Case{kAbsEcuAddress, 0x58, true},
                        Case{kFiEcuAddress, 0x58, false}, Case{kAbsEcuAddress, 0x53, false},
                        Case{kFiEcuAddress, 0x61, false}}) {
    SCOPED_TRACE(::testing::Message() << int(c.ecu) << " " << int(c.service));
    // The count is zeroed before each case, so a case that should not count shows 0 rather than
    // the previous case's 2.
    ctx.session.dtcCount = 0;
    // Each case runs in an ABS session, so the FI case that counts shows that the address and
    // service decide, not the session's kind.
    InSession(ecu_mode::kAbs);
    ctx.link.SetInputReport(EcuReply(c.ecu, {c.service, 2}));
    Ticks(1);
    EXPECT_EQ(ctx.session.dtcCount, c.counts ? 2 : 0);
  }
}

// The first code reply of a polled session moves to the freeze-frame tab, index 1, and sends its
// list. The page is brought up once: after the user goes back to tab 0, later ticks leave the live
// page shown.
TEST_F(SessionControllerTest, TheFirstCodesOfAPolledSessionBringUpTheirPageOnce) {
  InSession(ecu_mode::kFiPolled);
  ctx.link.SetInputReport(EcuReply(kFiEcuAddress, {0x53, 2}));
  Ticks(1);
  EXPECT_EQ(ctx.window.shownPage, page::kFreezeFrames);
  EXPECT_EQ(ctx.window.selectedTab, 1);
  EXPECT_EQ(ctx.session.listedPage, PollingList::kFreezeFrames);

  controller().SelectTab(0);
  Ticks(3);
  EXPECT_EQ(ctx.window.shownPage, page::kPolledLive);
}

TEST_F(SessionControllerTest, CodesOfTheOtherSessionsLeaveThePageAlone) {
  // ABS and item-list sessions keep their page on a code reply, and their auto page stays
  // disarmed.
  for (std::uint16_t mode : {ecu_mode::kAbs, ecu_mode::kFiItemList}) {
    SCOPED_TRACE(mode);
    InSession(mode);
    Ticks(1);
    const std::uint16_t shown = ctx.window.shownPage;
    ctx.link.SetInputReport(
        EcuReply(mode == ecu_mode::kAbs ? kAbsEcuAddress : kFiEcuAddress,
                 {static_cast<std::uint8_t>(mode == ecu_mode::kAbs ? 0x58 : 0x53), 2}));
    Ticks(1);
    EXPECT_EQ(ctx.window.shownPage, shown);
    EXPECT_FALSE(ctx.session.autoDtcPageArmed);
  }
}

// --- Connect, Disconnect and the buttons they enable ---

TEST_F(SessionControllerTest, ConnectEnablesPrintAndDisconnectTakesItAway) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  ctx.profile.profileCode = "20005";  // the ECU of the last session
  // Connect clears the last profile and, with no tab chosen here, opens an identifier-polled
  // session. It enables Print but not Save As.
  controller().ConnectCommand();
  EXPECT_TRUE(ctx.profile.profileCode.empty());
  EXPECT_TRUE(ctx.session.ecuConnected);
  EXPECT_EQ(ctx.session.ecuMode, ecu_mode::kFiPolled);
  EXPECT_TRUE(ctx.window.printEnabled);
  EXPECT_TRUE(ctx.window.connectEnabled);
  EXPECT_EQ(ctx.window.connectText, "Disconnect");
  EXPECT_FALSE(ctx.window.saveAsEnabled);

  // Clearing the writes leaves only the disconnect's own reports to check.
  bus.writes.clear();
  controller().ConnectCommand();
  // Disconnect sends "Stop" alone, disables Print and Clear Errors, and enables Open.
  EXPECT_EQ(Words(), (std::vector<std::string>{"Stop"}));
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_FALSE(ctx.window.printEnabled);
  EXPECT_TRUE(ctx.window.openEnabled);
  EXPECT_FALSE(ctx.window.clearErrorsEnabled);
  EXPECT_EQ(ctx.window.connectText, "Connect");
}

// Connecting while an unrecorded-to-file recording runs asks first. Agreeing ends the recording,
// closes its temporary file once, and then connects.
TEST_F(SessionControllerTest, ConnectOverAnUnsavedRecordingDiscardsItWhenTheUserAgrees) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  int closed = 0;
  ctx.hooks.closeTempRecording = [&] { ++closed; };
  ctx.link.BeginRecordingForTest();
  ui.answers = {MsgAnswer::Yes};
  controller().ConnectCommand();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_FALSE(ctx.link.RecordingStarted());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(ctx.session.ecuConnected);
}

// Save As comes on at reset only when the recording holds more than ten reports: 10 leaves it off
// and 11 turns it on.
TEST_F(SessionControllerTest, SaveAsNeedsMoreThanTenRecordedReports) {
  for (int reports : {10, 11}) {
    SCOPED_TRACE(reports);
    InSession(ecu_mode::kFiPolled);
    ctx.link.BeginRecordingForTest();
    for (int i = 0; i < reports; ++i) {
      // Each pass queues, reads and consumes one reply, so each adds one recorded report.
      bus.QueueInput(EcuReply(kFiEcuAddress, {0x61, 0x09, 0x00}));
      ctx.link.PumpReader();
      ctx.link.ConsumeReport();
    }
    controller().ResetSession();
    EXPECT_EQ(ctx.window.saveAsEnabled, reports > 10);
    // The recording is dropped so that the next count starts from zero.
    ctx.link.DiscardRecording();
  }
}

// Between sessions each tick consumes the input report, so the second reply replaces the first;
// byte 7 tells the two apart.
TEST_F(SessionControllerTest, BetweenSessionsEveryTickFreesTheInputReportForTheNext) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  ctx.link.BeginRecordingForTest();
  bus.QueueInput(EcuReply(kFiEcuAddress, {0x61, 0x09, 0x01}));
  Ticks(1);
  bus.QueueInput(EcuReply(kFiEcuAddress, {0x61, 0x09, 0x02}));
  Ticks(2);
  EXPECT_EQ(ctx.link.InputReport()[7], 0x02);
}

// During a session only the pages consume the report. With their timers stopped, the first reply
// stays, and byte 7 still reads 0x01.
TEST_F(SessionControllerTest, DuringASessionThePagesFreeTheInputReport) {
  InSession(ecu_mode::kAbs);
  ctx.StopPageTimers();  // no page takes the report: the controller must not either
  ctx.link.BeginRecordingForTest();
  bus.QueueInput(EcuReply(kAbsEcuAddress, {0x61, 0x09, 0x01}));
  Ticks(1);
  bus.QueueInput(EcuReply(kAbsEcuAddress, {0x61, 0x09, 0x02}));
  Ticks(2);
  EXPECT_EQ(ctx.link.InputReport()[7], 0x01);
}

TEST_F(SessionControllerTest, ASupplyQueryThatCannotBeWrittenLosesTheModuleAndTheSupply) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  // The supply is marked good with its full count, so a loss can be seen to reset both.
  ctx.session.powerOk = true;
  ctx.session.powerOkCount = SessionController::kPowerOkNeeded;
  ctx.session.idleFieldsStale = false;  // blanked once already, before the module came
  // With the idle fields already blanked, this tick leaves them alone.
  Ticks(1);
  ctx.window.hardwareId = "200";
  // The next tick's supply query fails to write and loses the module.
  bus.writeFails = true;
  Ticks(1);
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.powerOk);
  EXPECT_EQ(ctx.session.powerOkCount, 0);
  // No session ended, so nothing was reset: the next tick blanks the module's fields.
  Ticks(1);
  EXPECT_EQ(ctx.window.hardwareId, "---");
}

// Tab 1 is the ABS page, so Connect starts an ABS attempt. Connect stays disabled while the
// attempt is pending, including through the next tick.
TEST_F(SessionControllerTest, AnAbsConnectionKeepsConnectDisabledWhileItIsTried) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  ctx.window.connectEnabled = true;
  window.TabSelected(1);
  window.ConnectCommand();
  EXPECT_TRUE(controller().AbsConnectPending());
  EXPECT_FALSE(ctx.window.connectEnabled);
  Ticks(1);
  EXPECT_FALSE(ctx.window.connectEnabled);
}

// A reset clears the input report and calls each text hook exactly once.
TEST_F(SessionControllerTest, AResetForgetsTheLastReportAndTheLiveTexts) {
  InSession(ecu_mode::kFiPolled);
  int liveResets = 0;
  int commonTexts = 0;
  ctx.hooks.resetLiveTexts = [&] { ++liveResets; };
  ctx.hooks.reapplyCommonTexts = [&] { ++commonTexts; };
  HidReport reply{};
  WriteIdentificationReply(reply, kSupportedPart);
  ctx.link.SetInputReport(reply);
  controller().ResetSession();
  EXPECT_EQ(ctx.link.InputReport(), HidReport{});
  EXPECT_EQ(liveResets, 1);
  EXPECT_EQ(commonTexts, 1);
}

TEST_F(SessionControllerTest, AHandshakeWriteThatFailsLosesTheModule) {
  AtFirmwareCheck("200");
  // The handshake is moved to a step that writes, so the failed write loses the module.
  ctx.session.handshakeStep = handshake::kStopFrame;
  bus.writeFails = true;
  Ticks(1);
  EXPECT_FALSE(ctx.session.moduleOpen);
}

// Showing the ABS page directly does not choose an ABS connection; Connect still opens FI and
// switches to the engine page.
TEST_F(SessionControllerTest, AnFiConnectionShowsTheEnginePageWhateverWasShown) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  controller().ShowPage(page::kAbs);
  controller().ConnectCommand();
  EXPECT_EQ(ctx.window.shownPage, page::kPolledLive);
  EXPECT_EQ(ctx.session.currentPage, page::kPolledLive);
}

// An ABS attempt that gets no acceptance is dropped once kAbsConnectLimitMs has passed. The
// session is reset, then the message is shown with the timer stopped, and the timer starts again
// afterwards.
TEST_F(SessionControllerTest, AnAbsEcuThatNeverAcceptsGivesUpAfterFiveSecondsWithItsMessage) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  // The handshake is marked done, so the pending flag seen during the box must come from the
  // reset.
  ctx.session.handshakePending = false;
  window.TabSelected(1);
  window.ConnectCommand();
  ASSERT_TRUE(controller().AbsConnectPending());
  bool timerStoppedDuringBox = false;
  bool resetBeforeBox = false;
  ui.answers = {MsgAnswer::Ok};
  ui.onBox = [&] {
    timerStoppedDuringBox = !scheduler.IsTimerRunning(timer_id::kMain);
    // The session is reset before the message: the module is handshaken afresh after it.
    resetBeforeBox = !controller().AbsConnectPending() && ctx.session.handshakePending;
  };
  // Advancing 100 ms past the limit lets a tick notice the timeout.
  clock.AdvanceBy(SessionController::kAbsConnectLimitMs + 100);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Communication failed to ABS ECU");
  EXPECT_TRUE(timerStoppedDuringBox);
  EXPECT_TRUE(resetBeforeBox);
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

// Each tick advances the replay once and writes its position only when the text differs from the
// last one written.
TEST_F(SessionControllerTest, AReplayShowsItsPositionWhenItChanges) {
  InSession(ecu_mode::kNone);
  ctx.session.ecuConnected = false;
  std::string position = "Time: 1.00 sec";
  int ticks = 0;
  // The hooks report a replay in progress, count its steps, and return a position the test can
  // change.
  ctx.hooks.isReplaying = [] { return true; };
  ctx.hooks.replayTick = [&] { ++ticks; };
  ctx.hooks.replayTime = [&] { return position; };
  Ticks(1);
  EXPECT_EQ(ctx.window.timeText, "Time: 1.00 sec");
  EXPECT_EQ(ticks, 1);
  ctx.window.timeText = "drawn over";  // unchanged position: the field is left alone
  Ticks(1);
  EXPECT_EQ(ctx.window.timeText, "drawn over");
  // A new position is written on the next tick.
  position = "Time: 1.05 sec";
  Ticks(1);
  EXPECT_EQ(ctx.window.timeText, "Time: 1.05 sec");
}

struct EndCase {
  const char* name;
  // The text the module sends to end the session.
  const char* raw;
  std::uint16_t mode;
  std::string message;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class SessionEndTest : public SessionControllerTest,
                       public ::testing::WithParamInterface<EndCase> {};

// A word from the module ends the ECU session with an "Error" box, shown while the timer is
// stopped. The module stays open, and the error count and Connect button are reset.
TEST_P(SessionEndTest, TheModulesWordEndsTheSessionWithAMessage) {
  const EndCase& c = GetParam();
  InSession(c.mode);
  ctx.window.errorCount = "3";
  // A nonzero count makes the reset to "---" visible.
  ctx.session.shownDtcCount = 3;
  bus.QueueInput(TextReply(c.raw));
  // Pumping the reader before the tick delivers the word to the link, ready for that tick.
  ctx.link.PumpReader();
  bool timerStoppedDuringBox = false;
  ui.answers = {MsgAnswer::Ok};
  ui.onBox = [&] { timerStoppedDuringBox = !scheduler.IsTimerRunning(timer_id::kMain); };
  Ticks(1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, c.message);
  EXPECT_EQ(ui.boxes[0].caption, "Error");
  EXPECT_TRUE(timerStoppedDuringBox);
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_EQ(ctx.session.ecuMode, ecu_mode::kNone);
  EXPECT_TRUE(ctx.session.moduleOpen);
  EXPECT_EQ(ctx.window.errorCount, "---");
  EXPECT_EQ(ctx.window.connectText, "Connect");
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

// "Connect Error" gives the FI or the ABS message according to the session's kind; "Disconnected"
// gives a general error.
INSTANTIATE_TEST_SUITE_P(
    ModuleWords, SessionEndTest,
    ::testing::Values(EndCase{"Disconnected", "Disconnected", ecu_mode::kFiPolled,
                              "Communication error occurred"},
                      EndCase{"FiConnectError", "Connect Error", ecu_mode::kFiPolled,
                              "Communication failed to FI ECU"},
                      EndCase{"AbsConnectError", "Connect Error", ecu_mode::kAbs,
                              "Communication failed to ABS ECU"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

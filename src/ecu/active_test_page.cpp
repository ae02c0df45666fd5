#include "ecu/active_test_page.h"

#include "base/clock.h"
#include "base/ui_port.h"
#include "lang/text_table.h"
#include "link/module_commands.h"
#include "link/module_link.h"

namespace {

constexpr std::uint8_t kStartRoutine = 0x31;
constexpr std::uint8_t kStopRoutine = 0x32;
constexpr std::uint8_t kRoutineRecord = 0x81;
constexpr std::uint8_t kRoutineStarted = 0x71;  // startRoutineByLocalIdentifier, positive
constexpr std::uint8_t kNegativeReply = 0x7F;

const ActiveTest* FindTest(std::uint16_t index) {
  for (const ActiveTest& test : kActiveTests) {
    if (test.index == index) {
      return &test;
    }
  }
  return nullptr;
}

}  // namespace

const std::array<ActiveTest, kActiveTestCount> kActiveTests{{
    {5, 1342, 0xCC},  {6, 1343, 0xCD},  {7, 1344, 0xCE},  {8, 1345, 0xCF},  {9, 1348, 0xD0},
    {10, 1349, 0xD1}, {11, 1350, 0xD2}, {12, 1351, 0xD3}, {13, 1354, 0xD5}, {14, 1355, 0xD6},
    {15, 1356, 0xD7}, {16, 1357, 0xD8}, {17, 1352, 0xDF}, {18, 1353, 0xE2}, {19, 1346, 0xD4},
    {20, 1347, 0xDE}, {21, 1374, 0xDD}, {22, 1376, 0xE1}, {23, 1378, 0xE3}, {24, 1380, 0xE4},
    {25, 1382, 0xE5}, {26, 1384, 0xE6}, {27, 1386, 0xE7},
}};

const std::array<std::array<std::uint16_t, 8>, kActiveTestColumns> kActiveTestLayout{{
    {5, 6, 7, 8, 9, 10, 11, 12},       // injectors
    {13, 14, 15, 16, 17, 18, 19, 20},  // coils, air, exhaust valve, pump, sub-throttle
    {21, 22, 23, 24, 25, 26, 27, 0},   // valves, fan, throttle
}};

ActiveTestPage::ActiveTestPage(SessionState& session, ModuleLink& link, TextTable& texts,
                               Clock& clock, Scheduler& scheduler, UiPort& ui)
    : session_(session),
      link_(link),
      texts_(texts),
      clock_(clock),
      scheduler_(scheduler),
      ui_(ui) {}

void ActiveTestPage::Tick() {
  SendDueLists();
  // An actuator must not be left running once nobody can close its message any more.
  if (stopOwed_ && (!session_.ecuConnected || session_.currentPage != page::kActiveTests ||
                    session_.ecuMode != ecu_mode::kFiPolled)) {
    StopAbandonedTest();
  }
  // Sessions of the item-list family and of the ABS ECU have no tests.
  const std::uint16_t mode = session_.ecuMode;
  if (mode == ecu_mode::kFiItemList || mode == ecu_mode::kAbs) {
    return;
  }
  if (texts_.IsRefreshPending(TextGroup::ActiveTests)) {
    Relabel();
  }
  if (display_.buttonsEnabled != session_.ecuConnected) {
    display_.buttonsEnabled = session_.ecuConnected;
    Changed();
  }
  if (!session_.ecuConnected) {
    return;
  }
  if (Listed()) {
    ExamineReply();
  } else if (session_.currentPage != page::kActiveTests) {
    replyWait_ = 0;
    currentTest_ = 0;
  }
}

void ActiveTestPage::StartTest(std::uint16_t index) {
  const ActiveTest* test = FindTest(index);
  if (test == nullptr || !session_.ecuConnected) {
    return;
  }
  currentTest_ = test->index;
  currentRoutine_ = test->routine;
  stopOwed_ = true;
  // A failed write is the controller's to notice on its own next write.
  ModuleCommands(link_).StoreSlot(
      slot::kFrameOrRoutine,
      KwpRequest(kFiEcuAddress, {kStartRoutine, kRoutineRecord, currentRoutine_}));
  listsDueMs_.push_back(clock_.NowMs() + kListDelayMs);
}

void ActiveTestPage::StopAbandonedTest() {
  if (!stopOwed_) {
    return;
  }
  listsDueMs_.clear();
  StopTest();
  replyWait_ = 0;
  currentTest_ = 0;
  // The stop list replaced whatever the module polled: the shown page lists its own again.
  if (session_.currentPage != page::kActiveTests) {
    session_.listedPage = PollingList::kNone;
  }
}

void ActiveTestPage::Relabel() {
  texts_.MarkRefreshed(TextGroup::ActiveTests);
  for (std::size_t i = 0; i < kActiveTestCount; ++i) {
    display_.captions[i] = texts_.Text(ActiveTestCaption(kActiveTests[i].index));
  }
  display_.startText = texts_.Text(TX_AT_START);
  Changed();
}

void ActiveTestPage::SendDueLists() {
  const std::int64_t now = clock_.NowMs();
  while (!listsDueMs_.empty() && listsDueMs_.front() <= now) {
    listsDueMs_.pop_front();
    // Slot 24, the routine's start, over and over.
    ModuleCommands(link_).SendList({0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00});
  }
}

bool ActiveTestPage::Listed() const {
  return session_.listedPage == PollingList::kActiveTests &&
         session_.currentPage == page::kActiveTests;
}

void ActiveTestPage::ExamineReply() {
  // The first replies after a start are not examined, but taken all the same: a report left
  // pending makes the reader drop every newer one, from the recording too.
  if (replyWait_ < kReplyWaitTicks) {
    if (currentTest_ != 0) {
      ++replyWait_;
    }
    link_.ConsumeReport();
    return;
  }
  if (!link_.ReportPending()) {
    return;
  }
  const HidReport report = link_.InputReport();
  link_.ConsumeReport();
  if (report[5] == kRoutineStarted && report[6] == kRoutineRecord) {
    ShowResult(true);
  } else if (report[5] == kNegativeReply && report[6] == kStartRoutine) {
    ShowResult(false);
  }
  // Any other reply, a positive one to another request among them, is not this page's.
}

void ActiveTestPage::ShowResult(bool running) {
  // The box is modal: no tick may look at replies or show a second box meanwhile.
  scheduler_.StopTimer(TimerId());
  const std::string& caption = texts_.Text(ActiveTestCaption(currentTest_));
  if (running) {
    ui_.MessageBox(caption + "\r\n" + texts_.Text(TX_AT_IS_RUNNING), texts_.Text(TX_ATTENTION),
                   MsgButtons::Ok, MsgIcon::Information);
  } else {
    ui_.MessageBox(caption + "\r\n" + texts_.Text(TX_AT_CANNOT_EXECUTE), texts_.Text(TX_AT_ERROR),
                   MsgButtons::Ok, MsgIcon::Error);
  }
  StopTest();
  replyWait_ = 0;
  scheduler_.StartTimer(TimerId(), kTimerPeriodMs, [this] { Tick(); });
}

void ActiveTestPage::StopTest() {
  stopOwed_ = false;
  session_.routineStopSentMs = clock_.NowMs();
  ModuleCommands commands(link_);
  commands.StoreSlot(slot::kFrameOrRoutine,
                     KwpRequest(kFiEcuAddress, {kStopRoutine, kRoutineRecord, currentRoutine_}));
  // Slot 3 (the stop) and the trouble codes.
  commands.SendList({0x03, 0x05, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00});
}

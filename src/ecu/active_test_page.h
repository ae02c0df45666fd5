#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "base/scheduler.h"
#include "base/session_state.h"
#include "ecu/page.h"

class Clock;
class ModuleLink;
class TextTable;
class UiPort;

// One actuator test: the page's test index (5..27, 0 meaning none), the id of its Start button in
// window dumps and the ECU routine it runs.
struct ActiveTest {
  std::uint16_t index;
  int controlId;
  std::uint8_t routine;
};

inline constexpr std::size_t kActiveTestCount = 23;
inline constexpr std::size_t kActiveTestColumns = 3;

// The tests in index order.
extern const std::array<ActiveTest, kActiveTestCount> kActiveTests;
// The tests of each column of the page, top to bottom (a column ends at index 0).
extern const std::array<std::array<std::uint16_t, 8>, kActiveTestColumns> kActiveTestLayout;

// What the page shows: a caption and a Start button for each test, in index order.
struct ActiveTestDisplay {
  std::array<std::string, kActiveTestCount> captions;
  std::string startText;
  bool buttonsEnabled = false;
  // Changes whenever anything above changes.
  std::uint32_t revision = 0;
};

// The "Active tests" page of the identifier-polled family: makes the ECU drive one output at a
// time. A Start button stores the routine's start in the module and has the module send it; the
// ECU's answer is reported in a message box, and closing the box stops the routine.
class ActiveTestPage : public Page {
 public:
  static constexpr int kTimerPeriodMs = 10;
  // Ticks after a start before replies are looked at (the answer takes that long to come).
  static constexpr std::uint16_t kReplyWaitTicks = 11;
  // The module needs the start stored before it is told to send it.
  static constexpr int kListDelayMs = 200;

  ActiveTestPage(SessionState& session, ModuleLink& link, TextTable& texts, Clock& clock,
                 Scheduler& scheduler, UiPort& ui);

  std::uint16_t PageCode() const override { return page::kActiveTests; }
  int TimerId() const override { return timer_id::kActiveTests; }
  void Tick() override;

  // The Start button of test `index` (5..27); other indexes do nothing.
  void StartTest(std::uint16_t index);
  // A started test whose message was not closed yet is stopped at the ECU; the program calls
  // this on exit, the page itself on a page switch, a disconnect or a lost module.
  void StopAbandonedTest();

  const ActiveTestDisplay& Display() const { return display_; }
  std::uint16_t CurrentTest() const { return currentTest_; }
  std::uint16_t ReplyWait() const { return replyWait_; }

 private:
  void Relabel();
  void SendDueLists();
  void ExamineReply();
  void ShowResult(bool running);
  void StopTest();
  bool Listed() const;
  void Changed() { ++display_.revision; }

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;
  Clock& clock_;
  Scheduler& scheduler_;
  UiPort& ui_;

  std::uint16_t currentTest_ = 0;
  std::uint8_t currentRoutine_ = 0;
  std::uint16_t replyWait_ = 0;
  // From Start until the routine's stop went out: the ECU may be driving an output.
  bool stopOwed_ = false;
  // When each started routine's send list is due, oldest first.
  std::deque<std::int64_t> listsDueMs_;
  ActiveTestDisplay display_;
};

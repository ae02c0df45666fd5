#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/hid_report.h"
#include "base/live_values.h"
#include "base/scheduler.h"
#include "base/session_state.h"
#include "ecu/page.h"
#include "lang/text_id.h"

class ModuleLink;
class TextTable;

// The error counters of the identifier-polled family: one local identifier each, one byte.
constexpr std::size_t kErrorCounterCount = 67;

// One counter row: the identifier read and the label shown.
struct ErrorCounterRow {
  std::uint8_t lid = 0;
  TextId label = kTextIdCount;
};

// The counters in poll order, which is also the order of the rows.
const std::array<ErrorCounterRow, kErrorCounterCount>& ErrorCounterRows();
// The row of a counter identifier; nullopt for any other identifier.
std::optional<std::size_t> ErrorCounterRowOfLid(std::uint16_t lid);

// The counts as text ("---" until read), by row: the page shows them, the report and the session
// files read them. A new session starts them over.
struct CounterTexts {
  std::array<std::string, kErrorCounterCount> texts;

  CounterTexts() { Reset(); }
  std::string& operator[](std::size_t row) { return texts[row]; }
  const std::string& operator[](std::size_t row) const { return texts[row]; }
  void Reset() { texts.fill(std::string(kNoValueText)); }
};

// What one counter row shows.
struct ErrorCounterRowDisplay {
  std::uint8_t lid = 0;
  std::string caption;
  std::string value{kNoValueText};
  std::string unit;
  // Changes whenever anything above changes, so a view redraws only the rows that changed.
  std::uint32_t revision = 0;
};

// What the whole page shows.
struct ErrorCounterDisplay {
  std::array<ErrorCounterRowDisplay, kErrorCounterCount> rows;
  // Changes whenever anything on the page changes.
  std::uint32_t revision = 0;
};

// The "Error times" page of the identifier-polled family: while the module polls the counter
// list it asks for the counters one after the other through request slot 23, round and round,
// and shows each count. An identifier the ECU refuses or leaves unanswered keeps its text and is
// asked again on the next pass.
class ErrorCounterPage : public Page {
 public:
  static constexpr int kTimerPeriodMs = 10;
  // Ticks after the request was stored without an answer before the page moves on: an ECU
  // answers within a few hundred milliseconds or not at all.
  static constexpr int kUnansweredTicks = 100;

  // isReplaying tells whether a session file is open; left empty, never.
  ErrorCounterPage(SessionState& session, ModuleLink& link, TextTable& texts,
                   CounterTexts& counters, std::function<bool()> isReplaying = {});

  std::uint16_t PageCode() const override { return page::kErrorCounters; }
  int TimerId() const override { return timer_id::kErrorCounters; }
  void Tick() override;

  // The replay's counter decoder: shows a counter reply whatever identifier it carries.
  void DecodeReplayReport(const HidReport& report);

  const ErrorCounterDisplay& Display() const { return display_; }
  // The identifier asked for last in this visit, 0 before the first request.
  std::uint16_t LastRequested() const { return lastRequested_; }

 private:
  void Relabel();
  void ProcessReply();
  void Store(std::size_t row, const HidReport& report);
  // Waits for the answer to the counter at index, which slot 23 asks for (or soon will).
  void Follow(std::size_t index);
  // Asks for the counter at index and waits for its answer.
  void Request(std::size_t index);
  void RequestNext() { Request((index_ + 1) % kErrorCounterCount); }
  void Publish();
  bool Replaying() const { return isReplaying_ && isReplaying_(); }

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;
  CounterTexts& counters_;
  std::function<bool()> isReplaying_;

  std::size_t index_ = 0;  // position of lastRequested_ in the rows
  std::uint16_t lastRequested_ = 0;
  int refusals_ = 0;     // refusals since the controller stored the request
  int waitedTicks_ = 0;  // ticks since then without an answer

  ErrorCounterDisplay display_;
};

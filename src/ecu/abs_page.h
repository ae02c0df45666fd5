#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/hid_report.h"
#include "base/scheduler.h"
#include "base/session_state.h"
#include "ecu/page.h"
#include "ecu/trouble_code_numbers.h"

class ModuleLink;
class TextTable;

// The status bit of an ABS code that the ECU sees the fault right now; without it the code is
// a stored one.
inline constexpr std::uint8_t kAbsCurrentStatus = 0x40;

// What the page shows: the current and the stored errors, each list under its caption, both
// with the same columns.
struct AbsDisplay {
  std::string currentCaption;
  std::string storedCaption;
  std::vector<ListColumn> columns;
  std::vector<ShownTroubleCode> currentErrors;  // in reply order
  std::vector<ShownTroubleCode> storedErrors;   // in reply order
  // Changes whenever anything above changes.
  std::uint32_t revision = 0;
};

// The ABS ECU's page. It sends nothing: the session controller keeps the module asking the ECU
// for its codes by status, and the page sorts each reply's codes into current and stored errors.
// A reply equal to the last one leaves the lists alone, since the module repeats it all along.
class AbsPage : public Page {
 public:
  static constexpr int kTimerPeriodMs = 10;

  AbsPage(SessionState& session, ModuleLink& link, TextTable& texts);

  std::uint16_t PageCode() const override { return page::kAbs; }
  int TimerId() const override { return timer_id::kAbs; }
  void Tick() override;

  const AbsDisplay& Display() const { return display_; }

 private:
  void Relabel();
  void Decode(const HidReport& report);

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;

  // The message of the reply the lists show, header to last code; empty until one came and
  // after a language change, so the next reply fills the lists whatever it holds.
  std::vector<std::uint8_t> lastReply_;
  AbsDisplay display_;
};

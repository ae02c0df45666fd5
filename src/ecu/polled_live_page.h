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
#include "ecu/highlight_tracker.h"
#include "ecu/local_id_poller.h"
#include "ecu/page.h"
#include "ecu/polled_live_rows.h"

class ModuleLink;
class TextTable;
struct EcuProfile;
struct PersistedState;

// Buttons of the identifier-polled live page.
namespace polled_live_ctl {
constexpr int kSelectAll = 1553;
constexpr int kUnselectAll = 1554;
}  // namespace polled_live_ctl

// What one row of the identifier-polled live page shows.
struct PolledLiveRowDisplay {
  std::uint16_t controlId = 0;
  std::string caption;
  std::string value{kNoValueText};
  std::string unit;
  bool enabled = false;
  bool checked = false;
  RgbColour valueColour = kUntickedGrey;
  RgbColour unitColour = kUntickedGrey;
  // Changes whenever anything above changes, so a view redraws only the rows that changed.
  std::uint32_t revision = 0;
};

// What the whole page shows.
struct PolledDisplay {
  std::array<PolledLiveRowDisplay, kPolledLiveRowCount> rows;
  std::string selectAllText;
  std::string unselectAllText;
  bool buttonsEnabled = false;
  // Changes whenever anything on the page changes.
  std::uint32_t revision = 0;
};

// The live page of the identifier-polled ECU family: asks for one local identifier at a time
// through the module's request slot 23, decodes the replies by the ECU's profile, converts units,
// highlights changes and keeps the rows' ticks and availability.
class PolledLivePage : public Page {
 public:
  static constexpr int kTimerPeriodMs = 10;

  // isReplaying tells whether a session file is open; left empty, never.
  PolledLivePage(SessionState& session, ModuleLink& link, TextTable& texts,
                 const EcuProfile& profile, const PersistedState& settings, LiveValues& liveValues,
                 GraphValues& graphValues, std::function<bool()> isReplaying = {});

  std::uint16_t PageCode() const override { return page::kPolledLive; }
  int TimerId() const override { return timer_id::kPolledLive; }
  void Tick() override;

  // A click on a parameter's check box (ignored while the box is disabled).
  void SetChecked(int controlId, bool checked);
  // "Select All": ticks and enables what the profile offers, unticks and disables the rest.
  void SelectAll();
  // "Unselect All": unticks every row; what is enabled stays enabled.
  void UnselectAll();

  // The replay's live-data decoder: decodes a 0x61 reply whatever identifier it carries.
  void DecodeReplayReport(const HidReport& report);

  const PolledDisplay& Display() const { return display_; }
  const LocalIdPoller& Poller() const { return poller_; }
  std::int32_t HighlightCountdown(std::size_t row) const { return highlights_.Countdown(row); }

 private:
  void HandleDisconnected();
  void Relabel();
  void UpdateUnits();
  void ProcessLiveReply();
  void Decode(const HidReport& report);
  void Request(std::uint16_t lid);
  void RebuildPollList() { poller_.Rebuild(ticked_); }
  void Publish();
  bool Replaying() const { return isReplaying_ && isReplaying_(); }

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;
  const EcuProfile& profile_;
  const PersistedState& settings_;
  LiveValues& liveValues_;
  GraphValues& graphValues_;
  std::function<bool()> isReplaying_;

  LocalIdPoller poller_;
  HighlightTracker highlights_{kPolledLiveRowCount};
  PolledTicks ticked_{};
  std::array<bool, kPolledLiveRowCount> enabled_{};
  bool buttonsEnabled_ = false;
  bool disconnectHandled_ = false;
  bool profileSelected_ = false;  // "Select All" applied for the profile of this connection
  std::optional<std::string> unitProfile_;  // the profile the unit texts were chosen for

  PolledDisplay display_;
};

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/hid_report.h"
#include "base/scheduler.h"
#include "base/session_state.h"
#include "ecu/page.h"
#include "ecu/trouble_code_numbers.h"

class ModuleLink;
class TextTable;
struct EcuProfile;

// Freeze frames: the ECU keeps one for each of the last three errors, nine engine values
// recorded when the error was set (PIDs 4..12).
inline constexpr std::size_t kFreezeFrameCount = 3;
inline constexpr std::size_t kFreezeValueCount = 9;
inline constexpr std::uint8_t kFirstFreezePid = 4;
inline constexpr std::uint8_t kLastFreezePid = 12;
// The record of a freeze-frame request that asks for the frame's trouble code ("T").
inline constexpr std::uint8_t kFreezeCodeRecord = 0x54;

// The five lists' captions, in the page's order.
enum FreezeCaption : std::size_t {
  kCaptionCurrentErrors,
  kCaptionStoredErrors,
  kCaptionFirstError,
  kCaptionSecondError,
  kCaptionThirdError,
  kFreezeCaptionCount,
};

using FreezeValues = std::array<std::string, kFreezeValueCount>;

// One stored error as the report prints it.
struct FreezeFrameRecord {
  std::string caption;  // code + ", " + description; empty while the frame holds no error
  FreezeValues values;  // "---" until read
};

// What the PDF report, CSV export and graph take from the page; the quiet decode keeps it too.
struct FreezeFrameReport {
  std::array<std::string, kFreezeCaptionCount> captions;
  std::vector<ShownTroubleCode> currentCodes;  // in reply order
  std::array<FreezeFrameRecord, kFreezeFrameCount> frames;

  FreezeFrameReport();
};

// What the page shows: five lists with their captions and column layouts.
struct FreezeFrameDisplay {
  std::array<std::string, kFreezeCaptionCount> captions;
  std::vector<ListColumn> currentColumns;
  std::vector<ListColumn> storedColumns;
  std::vector<ListColumn> frameColumns;
  std::vector<ShownTroubleCode> currentErrors;
  std::array<ShownTroubleCode, kFreezeFrameCount> storedErrors;  // frames 1, 2, 3
  std::array<FreezeValues, kFreezeFrameCount> frameValues;
  // Changes whenever anything above changes.
  std::uint32_t revision = 0;
};

// The scaled text of freeze-frame value `pid` (4..12) from its two bytes, by the ECU's profile;
// nullopt for a profile without scalings or a PID outside 4..12.
std::optional<std::string> FreezeFrameValueText(const std::string& profileCode, std::uint8_t pid,
                                                std::uint8_t hi, std::uint8_t lo);

// The "Error codes" page of the identifier-polled family: the ECU's current trouble codes, its
// last three stored errors and their freeze frames. The session controller polls the codes; the
// page decodes the replies and names the freeze-frame value the controller asks for next,
// PID 4 to 12, frame after frame.
class FreezeFramePage : public Page {
 public:
  static constexpr int kTimerPeriodMs = 10;
  static constexpr int kCurrentDescriptionWidth = 890;
  static constexpr int kStoredDescriptionWidth = 320;

  // isReplaying tells whether a session file is open; left empty, never.
  FreezeFramePage(SessionState& session, ModuleLink& link, TextTable& texts,
                  const EcuProfile& profile, std::function<bool()> isReplaying = {});

  std::uint16_t PageCode() const override { return page::kFreezeFrames; }
  int TimerId() const override { return timer_id::kFreezeFrames; }
  void Tick() override;

  // The decoder of replay stepping, CSV export and the graph: takes a recorded report into the
  // report data (current codes, the stored errors and their values) and leaves the lists alone.
  void DecodeQuiet(const HidReport& report) { Decode(report, true, true); }

  const FreezeFrameDisplay& Display() const { return display_; }
  const FreezeFrameReport& Report() const { return report_; }
  // The freeze frame and PID asked for next, and the highest frame holding an error.
  std::uint16_t RequestedFrame() const { return frame_; }
  std::uint16_t RequestedPid() const { return pid_; }
  std::uint16_t MaxFrame() const { return maxFrame_; }

 private:
  void Relabel();
  void Decode(const HidReport& report, bool quiet, bool replaying);
  void DecodeCurrentCodes(const HidReport& report, bool quiet);
  void DecodeFrameCode(const HidReport& report, bool quiet);
  void DecodeFrameValue(const HidReport& report, bool quiet, bool replaying);
  void SkipRefusedValue(const HidReport& report);
  void ClearFrame(std::size_t index, bool quiet);
  void AdvanceRequest(bool replaying);
  void RestartCycle();
  void Changed() { ++display_.revision; }
  bool Replaying() const { return isReplaying_ && isReplaying_(); }

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;
  const EcuProfile& profile_;
  std::function<bool()> isReplaying_;

  std::uint16_t frame_ = 1;
  std::uint16_t pid_ = kFirstFreezePid;
  std::uint16_t maxFrame_ = 0;
  int refusalsInARow_ = 0;

  FreezeFrameReport report_;
  FreezeFrameDisplay display_;
};

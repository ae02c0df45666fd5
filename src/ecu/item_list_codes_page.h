#pragma once

#include <array>
#include <bitset>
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
#include "lang/text_id.h"

class ModuleLink;
class TextTable;
struct EcuProfile;

// Counters 1..18 are shown; index 0 has no row.
inline constexpr std::size_t kItemCounterCount = 19;
inline constexpr std::size_t kFirstShownCounter = 1;
inline constexpr std::size_t kSnapshotRowCount = 2;
inline constexpr std::size_t kSnapshotColumnCount = 9;
inline constexpr std::size_t kMaxFailureTexts = 32;

// The items the page asks the module for: the failure bits, the counters and both snapshots.
inline constexpr std::array<std::uint8_t, 37> kItemCodesList = {
    0x40, 0x41, 0x42, 0x85, 0x73, 0x71, 0x72, 0x87, 0x74, 0x88, 0x86, 0x75, 0x90,
    0x7D, 0x7B, 0x7C, 0x92, 0x7E, 0x93, 0x91, 0x7F, 0x43, 0x44, 0x45, 0x46, 0x47,
    0x48, 0x49, 0x4A, 0x4D, 0x4E, 0x54, 0x55, 0x4F, 0x50, 0x51, 0x53,
};

using SnapshotRow = std::array<std::string, kSnapshotColumnCount>;
using ItemCounterTexts = std::array<std::string, kItemCounterCount>;

// One counter row of the page.
struct ItemCounterRow {
  std::string label;
  std::string value;  // "---" when the profile has no such counter or it has not come yet
  std::string unit;   // "times"
};

// What the page shows: three lists and the counter rows.
struct ItemListCodesDisplay {
  std::vector<ListColumn> failureColumns;
  std::vector<ListColumn> snapshotColumns;
  std::vector<std::string> failures;  // in bit order of the profile's group
  // Each row in its own list; a row whose inlet pressure has not come is left out.
  std::array<std::optional<SnapshotRow>, kSnapshotRowCount> snapshots;
  std::array<ItemCounterRow, kItemCounterCount> counters;  // index 0 unused
  // Each changes only when its own list's texts change, so a view rebuilds only that list.
  std::uint32_t failuresRevision = 0;
  std::uint32_t snapshotsRevision = 0;
  std::uint32_t countersRevision = 0;
  // Changes with every change above, captions and columns included.
  std::uint32_t revision = 0;
};

// The failure texts of the item-list family's profile from the bit items 63..66 as they stand;
// nothing for a profile of no group. The order is the order the page lists them in.
std::vector<TextId> ItemListFailureTexts(const std::string& profileCode,
                                         const std::array<std::uint16_t, 256>& items);

// The item-list family's "Error codes" page. On entry it hands the module its own item list
// ("KDS1": failure bits, counters, snapshots), then decodes the "V" records: the current failures
// from the bit items (their number is the code count of the main window), two snapshot rows
// recorded when the last failures were set, and the failure counters of the profile.
class ItemListCodesPage : public Page {
 public:
  static constexpr int kTimerPeriodMs = 10;

  // isReplaying tells whether a session file is open; left empty, never.
  ItemListCodesPage(SessionState& session, ModuleLink& link, TextTable& texts,
                    const EcuProfile& profile, std::function<bool()> isReplaying = {});

  std::uint16_t PageCode() const override { return page::kItemListCodes; }
  int TimerId() const override { return timer_id::kItemListCodes; }
  void Tick() override;

  const ItemListCodesDisplay& Display() const { return display_; }
  // Counters 1..18 for the report, "---" where none.
  const ItemCounterTexts& CounterTexts() const { return counterTexts_; }
  std::uint16_t Item(std::uint8_t item) const { return items_[item]; }

 private:
  void Relabel();
  void Enter();
  void Decode(const HidReport& report);
  void UpdateFailures();
  void ShowFailures();
  void UpdateSnapshots();
  void UpdateCounters();
  void ResetCounters();
  bool Received(std::uint8_t item) const { return received_.test(item); }
  bool Replaying() const { return isReplaying_ && isReplaying_(); }

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;
  const EcuProfile& profile_;
  std::function<bool()> isReplaying_;

  bool entered_ = false;        // the list went out for this visit
  bool countersReset_ = false;  // outside a session: the counters went back to "---"
  std::array<std::uint16_t, 256> items_{};
  std::bitset<256> received_;  // items that came since the list went out
  std::vector<TextId> failureIds_;
  ItemCounterTexts counterTexts_;
  ItemListCodesDisplay display_;
};

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/hid_report.h"
#include "base/live_values.h"
#include "base/scheduler.h"
#include "base/session_state.h"
#include "ecu/highlight_tracker.h"
#include "ecu/page.h"
#include "settings/user_settings.h"

class ModuleLink;
class TextTable;
struct EcuProfile;
struct PersistedState;

// Buttons of the item-list live page.
namespace item_list_live_ctl {
constexpr int kSelectAll = 1564;
constexpr int kUnselectAll = 1566;
}  // namespace item_list_live_ctl

constexpr std::size_t kItemListSlotCount = kLiveRowCount;  // one per character of the selection
constexpr std::size_t kItemCount = 256;                    // item numbers 0..255
constexpr std::size_t kItemRequestLength = 100;            // items the module takes in two lists
constexpr std::size_t kItemsPerList = 50;                  // "KDS1": 0..49, "KDS2": 50..99
constexpr std::size_t kItemPairsPerReport = 20;
constexpr std::size_t kItemValueByte = 3;    // value of pair j at byte 3 + j
constexpr std::size_t kItemNumberByte = 33;  // its item number at byte 33 + j
// Watched while no list is active: an item no list names.
constexpr std::uint8_t kNoWatchedItem = 254;
constexpr int kWatchedCountCap = 100;

// How a profile's items turn into parameters: three families of formulas, and the item columns
// they are requested with.
enum class ItemGroup : std::uint8_t {
  kA,   // "10020", "10030", "10050", "10060"
  kB,   // "10040", "10041"
  kCD,  // "10080", "10090", "10100", "10110"
};
// The group of a profile; nothing for a code of no group, which decodes nothing and is
// requested with group A's items.
std::optional<ItemGroup> ItemGroupOf(std::string_view profileCode);

// The items slot `slot` is requested with for a group, in order; the first one's highlight
// colours the slot's value.
std::span<const std::uint8_t> SlotItems(std::size_t slot, ItemGroup group);

// The request list of a selection (46 "0"/"1"): 0x40, 0x41, 0x42, then the items of every
// selected slot; 0 where nothing is listed. Items that do not fit in the 100 entries are left
// out. Empty when the selection is not 46 characters long.
std::vector<std::uint8_t> BuildItemRequest(std::string_view selection, ItemGroup group);

// One slot's decoded value: its text (or the language's ON / OFF) and the number a graph takes.
enum class ItemWord : std::uint8_t { kNone, kOn, kOff };
struct ItemSlotValue {
  std::string text;
  ItemWord word = ItemWord::kNone;
  double number = 0;
};

// Decodes one slot from the item table by the profile's formulas, in the units of `units`;
// nothing for a slot the profile's group does not compute.
std::optional<ItemSlotValue> DecodeItemSlot(std::size_t slot, std::string_view profileCode,
                                            const std::array<std::uint16_t, kItemCount>& items,
                                            const UserSettings& units);

// What one row of the item-list live page shows.
struct ItemListLiveRowDisplay {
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
struct ItemListLiveDisplay {
  std::array<ItemListLiveRowDisplay, kItemListSlotCount> rows;
  std::string selectAllText;
  std::string unselectAllText;
  bool buttonsEnabled = false;
  // Changes whenever anything on the page changes.
  std::uint32_t revision = 0;
};

// The item-list family's live page. The module reads a list of items from the ECU by itself and
// reports (item, value) pairs; the page keeps the latest value of every item, sends the lists
// the ticked parameters need ("KDS1" and "KDS2"), turns the items into parameters by the
// profile's formulas and shows the ticked ones. While the profile is unknown it assembles the
// part number from the items and hands a part number that is not of this family to the other
// table.
class ItemListLivePage : public Page {
 public:
  // isReplaying tells whether a session file is open; left empty, never.
  ItemListLivePage(SessionState& session, ModuleLink& link, TextTable& texts, EcuProfile& profile,
                   const PersistedState& settings, LiveValues& liveValues, GraphValues& graphValues,
                   std::function<bool()> isReplaying = {});

  std::uint16_t PageCode() const override { return page::kItemListLive; }
  int TimerId() const override { return timer_id::kItemListLive; }
  void Tick() override;

  // A click on a parameter's check box (ignored while the box is disabled).
  void SetChecked(int controlId, bool checked);
  // "Select All": ticks every enabled box.
  void SelectAll() { ApplySelection(kAllSelected); }
  // "Unselect All": unticks every box.
  void UnselectAll() { ApplySelection(kNoneSelected); }
  // Enables the boxes whose character is not "0" and disables the others, then selects the same
  // text. Any text but one of 46 characters changes nothing.
  void ApplyMask(std::string_view mask);

  // The replay's decoder: takes the pairs of a recorded report.
  void DecodeReplayReport(const HidReport& report) { Decode(report, false); }

  const ItemListLiveDisplay& Display() const { return display_; }
  // 46 "0"/"1": the ticked parameters.
  const std::string& Selection() const { return selection_; }
  std::uint16_t Item(std::size_t item) const { return items_[item]; }
  std::int32_t HighlightCountdown(std::size_t item) const { return highlights_.Countdown(item); }
  std::uint8_t WatchedItem() const { return watchedItem_; }
  int WatchedCount() const { return watchedCount_; }

 private:
  static constexpr std::string_view kAllSelected = "1111111111111111111111111111111111111111111111";
  static constexpr std::string_view kNoneSelected =
      "0000000000000000000000000000000000000000000000";

  void Relabel();
  void ApplySelection(std::string_view selection);
  void RunLive();
  void SendLists();
  void Decode(const HidReport& report, bool consume);
  void ComputeSlots();
  void Publish();
  void ForgetWatched();
  bool Replaying() const { return isReplaying_ && isReplaying_(); }

  SessionState& session_;
  ModuleLink& link_;
  TextTable& texts_;
  EcuProfile& profile_;
  const PersistedState& settings_;
  LiveValues& liveValues_;
  GraphValues& graphValues_;
  std::function<bool()> isReplaying_;

  std::array<std::uint16_t, kItemCount> items_{};
  std::array<std::uint16_t, kItemCount> previousItems_{};
  HighlightTracker highlights_{kItemCount};
  std::string selection_{kNoneSelected};
  std::string lastSent_;  // the selection the lists were sent for; empty: send again
  std::array<bool, kItemListSlotCount> enabled_{};
  std::uint8_t watchedItem_ = kNoWatchedItem;
  int watchedCount_ = 0;
  bool labelled_ = false;
  bool buttonsEnabled_ = false;
  std::string maskProfile_;  // the profile whose mask the boxes follow

  ItemListLiveDisplay display_;
};

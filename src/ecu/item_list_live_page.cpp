/*
 * Drives the item-list family's live values page. From the ticked slots it builds the item lists
 * the module reads, decodes the number/value pairs of each report into items_, and turns those
 * items into each slot's text and graph number with the profile group's formulas. Tick either
 * idles or calls RunLive. RunLive waits for the part number to be assembled and the ECU
 * identified, applies the parameter mask once per profile code, and sends new lists whenever
 * selection_ differs from lastSent_. It then decodes, starts highlights for changed items,
 * computes slots and publishes. Publish copies values, ticks and colours into display_ and raises
 * revisions only where something changed.
 */
#include "ecu/item_list_live_page.h"

#include <algorithm>
#include <utility>

#include "base/number_format.h"
#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "ecu/unit_conversion.h"
#include "lang/text_table.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "settings/settings.h"

namespace {

// Items every list starts with.
constexpr std::uint8_t kListHead[] = {0x40, 0x41, 0x42};

// The items of one slot in one group's column: one or two.
struct SlotColumn {
  std::uint8_t count;
  // Only the first count entries are items; a One column's second entry is 0 and is never read.
  std::array<std::uint8_t, 2> items;
};
constexpr SlotColumn One(std::uint8_t item) {
  return {1, {item, 0}};
}
constexpr SlotColumn Two(std::uint8_t first, std::uint8_t second) {
  return {2, {first, second}};
}

struct SlotColumns {
  SlotColumn a;
  SlotColumn b;
  SlotColumn cd;
};
constexpr SlotColumns Same(SlotColumn column) {
  return {column, column, column};
}

// Indexed by slot: the items a ticked slot adds to the request, and in Publish the first item also
// keys the slot's highlight. Slots 7 and 27 both list item 9, so ticking both puts it in the
// request twice.
constexpr std::array<SlotColumns, kItemListSlotCount> kSlotColumns{{
    Same(One(7)),                             // 0 engine speed
    Same(One(2)),                             // 1
    Same(One(3)),                             // 2
    Same(One(4)),                             // 3
    Same(One(5)),                             // 4
    Same(One(6)),                             // 5
    Same(One(8)),                             // 6
    Same(One(9)),                             // 7
    Same(One(13)),                            // 8
    {Two(14, 15), Two(16, 17), Two(14, 15)},  // 9 injector #1
    {Two(16, 17), Two(18, 19), Two(16, 17)},  // 10 injector #2
    Same(One(18)),                            // 11
    Same(One(19)),                            // 12
    Same(One(21)),                            // 13
    {Two(24, 25), Two(20, 21), Two(24, 25)},  // 14 injector #3
    {Two(26, 27), Two(22, 23), Two(26, 27)},  // 15 injector #4
    Same(One(255)),                           // 16 starter switch
    Same(One(1)),                             // 17 emergency stop
    Same(One(96)),                            // 18
    Same(One(97)),                            // 19
    Same(Two(102, 103)),                      // 20
    Same(One(105)),                           // 21
    Same(One(106)),                           // 22
    Same(One(32)),                            // 23
    Same(One(33)),                            // 24
    Same(One(34)),                            // 25
    Same(One(35)),                            // 26
    Same(One(9)),                             // 27 gear position: listed, never computed
    Same(Two(100, 101)),                      // 28
    Same(Two(104, 105)),                      // 29
    Same(One(37)),                            // 30 operating times
    Same(One(40)),                            // 31
    Same(One(43)),                            // 32
    Same(One(46)),                            // 33
    Same(One(49)),                            // 34
    Same(One(52)),                            // 35
    Same(One(55)),                            // 36
    Same(One(58)),                            // 37
    Same(Two(32, 33)),                        // 38 total operating hours
    Same(One(98)),                            // 39
    Same(One(99)),                            // 40
    Same(One(100)),                           // 41
    Same(One(101)),                           // 42
    {One(103), One(103), Two(96, 97)},        // 43
    {One(104), One(104), Two(98, 99)},        // 44
    Same(Two(106, 107)),                      // 45
}};

// The unit text beside each slot's value; the store's empty slot where there is none.
constexpr TextId kNoUnit = kTextIdCount;
// Slots 30 to 37 reach the default and get seconds; 8, 16 to 22, 27 to 29 and 39 onward get
// kNoUnit.
TextId SlotUnit(std::size_t slot) {
  switch (slot) {
    case 0:
      return TX_ITEM_UNIT_RPM;
    case 1:
    case 6:
      return TX_ITEM_UNIT_VOLT;
    case 2:
    case 5:
      return TX_UNIT_PRESSURE;
    case 3:
    case 4:
    case 7:
      return TX_UNIT_TEMPERATURE;
    case 9:
    case 10:
    case 14:
    case 15:
      return TX_ITEM_UNIT_MICROSECONDS;
    case 11:
    case 12:
    case 23:
    case 24:
    case 25:
    case 26:
      return TX_ITEM_UNIT_BTDC;
    case 13:
      return TX_ITEM_UNIT_PERCENT;
    case 38:
      return TX_ITEM_UNIT_HOURS;
    default:
      return slot >= 30 && slot <= 37 ? TX_ITEM_UNIT_SECONDS : kNoUnit;
  }
}

// Check boxes 1341..1379 for slots 0..38, then 1385..1391.
constexpr std::size_t kSecondRunSlot = 39;
// Slot 38 maps to 1379 and slot 39 to 1385; slot 45 ends at 1391.
std::uint16_t SlotControlId(std::size_t slot) {
  return static_cast<std::uint16_t>(slot < kSecondRunSlot ? 1341 + slot
                                                          : 1385 + (slot - kSecondRunSlot));
}
// Linear search over every slot; an id outside both runs, such as 1380, gives nullopt, so
// SetChecked ignores it.
std::optional<std::size_t> SlotOfControl(int controlId) {
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    if (SlotControlId(slot) == controlId) {
      return slot;
    }
  }
  return std::nullopt;
}

// The graph number keeps the unformatted value, while the text comes from FormatInt.
ItemSlotValue Int(double value) {
  return {FormatInt(value), ItemWord::kNone, value};
}
// Unlike Int, the graph number is the value FormatNumText reports for its text, so the plot and
// the text agree.
ItemSlotValue Num(double value) {
  NumText shown = FormatNumText(value);
  return {std::move(shown.text), ItemWord::kNone, shown.value};
}
// No text: ComputeSlots turns the word into the language's On or Off, and the graph gets 1 or 0.
ItemSlotValue OnOff(bool on) {
  return {{}, on ? ItemWord::kOn : ItemWord::kOff, on ? 1.0 : 0.0};
}

// The formulas every group shares.
std::optional<ItemSlotValue> DecodeSwitch(std::size_t slot,
                                          const std::array<std::uint16_t, kItemCount>& items) {
  // Slot 16 tests bit 1 (mask 0x02) of item 255, and slot 17 compares item 1 with 160; every other
  // slot gives nullopt.
  if (slot == 16) {
    return OnOff((items[255] & 0x02) != 0);
  }
  if (slot == 17) {
    return OnOff(items[1] == 160);
  }
  return std::nullopt;
}

std::optional<ItemSlotValue> DecodeGroupA(std::size_t slot,
                                          const std::array<std::uint16_t, kItemCount>& items,
                                          const UserSettings& units) {
  const auto item = [&items](std::size_t index) { return static_cast<double>(items[index]); };
  const auto pressure = [&](std::size_t index) {
    return Num(ConvertPressure(item(index) * 3.710938 * 0.13333333333333333, units.PressureUnit()));
  };
  // Item 80 gives 80 x 0.625 - 30 = 20 before ConvertTemperature applies the unit setting.
  const auto temperature = [&](std::size_t index) {
    return Int(ConvertTemperature(item(index) * 0.625 - 30, units.TemperatureUnit()));
  };
  switch (slot) {
    case 0:
      // Item 40 gives 1250.
      return Int(item(7) * 31.25);
    case 1:
      return Num(item(2) * 0.019531);
    case 2:
      return pressure(3);
    case 3:
      return temperature(4);
    case 4:
      return temperature(5);
    case 5:
      return pressure(6);
    case 6:
      return Num(item(8) * 0.073242);
    case 8:
      return OnOff((items[13] & 0x10) != 0);
    case 9:
      // High item in steps of 1024, low in steps of 4: 2 and 50 give 2248.
      return Int(item(14) * 1024 + item(15) * 4);
    case 10:
      return Int(item(16) * 1024 + item(17) * 4);
    case 11:
      return Int(item(18) - 20);
    case 12:
      return Int(item(19) - 20);
    case 13:
      return Num(item(21) * 1.25);
    case 18:
      return Num(item(96) * 0.003906);
    case 19:
      return Num(item(97) * 0.003906);
    case 20:
      return Num(item(102) * 0.007813);
    case 21:
      return Num(item(105) * 3.710938);
    case 22:
      return Num(item(106) * 3.710938);
    case 38:
      return Int(item(32) * 256 + item(33));
    case 39:
    case 40:
    case 41:
    case 42:
      // Slots 39 to 42 read items 98 to 101, matching their kSlotColumns entries.
      return Num(item(98 + (slot - 39)) * 0.007813);
    case 43:
      return Num(item(103) * 0.015625);
    case 44:
      return Num(item(104) * 0.015625);
    default:
      // Slot 7 and every slot without a case here end in DecodeSwitch, which gives nullopt except
      // for 16 and 17, so those rows keep their text.
      return DecodeSwitch(slot, items);
  }
}

std::optional<ItemSlotValue> DecodeGroupB(std::size_t slot,
                                          const std::array<std::uint16_t, kItemCount>& items,
                                          const UserSettings& units) {
  const auto item = [&items](std::size_t index) { return static_cast<double>(items[index]); };
  const auto pressure = [&](std::size_t index) {
    // Item 50 gives 50 x 4.882813 - 150 = 94.14, about 12.55 after the factor, before unit
    // conversion.
    return Num(ConvertPressure((item(index) * 4.882813 - 150) * 0.13333333333333333,
                               units.PressureUnit()));
  };
  // Half group A's steps: high x 512 plus low x 2, reading the pair that starts at 16, 18, 20 or
  // 22, as the b column lists.
  const auto injector = [&](std::size_t high) {
    return Int(item(high) * 512 + item(high + 1) * 2);
  };
  switch (slot) {
    case 0:
      return Int(item(7) * 50);
    case 1:
      return Num(item(2) * 0.019531);
    case 2:
      return pressure(3);
    case 3:
    case 4:
      // Slots 3 and 4 read items 4 and 5; unlike group A, the text keeps decimals through Num.
      return Num(ConvertTemperature(item(slot + 1) * 0.625 - 30, units.TemperatureUnit()));
    case 5:
      return pressure(6);
    case 6:
      return Num(item(8) * 0.078125);
    case 9:
      return injector(16);
    case 10:
      return injector(18);
    case 14:
      return injector(20);
    case 15:
      return injector(22);
    case 23:
    case 24:
    case 25:
    case 26:
      // Slots 23 to 26 read items 32 to 35; item 64 gives 22.5 - 12.5 = 10.
      return Num(item(32 + (slot - 23)) * 0.3515625 - 12.5);
    default:
      return DecodeSwitch(slot, items);
  }
}

std::optional<ItemSlotValue> DecodeGroupCD(std::size_t slot, std::string_view profileCode,
                                           const std::array<std::uint16_t, kItemCount>& items,
                                           const UserSettings& units) {
  const auto item = [&items](std::size_t index) { return static_cast<double>(items[index]); };
  // Big-endian pair: 4 and 0 give 1024 x 0.000977 = 1.000448.
  const auto word = [&](std::size_t high) {
    return Num((item(high) * 256 + item(high + 1)) * 0.000977);
  };
  switch (slot) {
    case 0:
      return Int(item(7) * 62.5);
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
    case 10:
    case 38:
      // These slots share group A's formulas; slots 9 and 10 read items 14 to 17, which the cd
      // column also lists.
      return DecodeGroupA(slot, items, units);
    case 7:
      // Profile 10080 gets no value for slot 7, so that row keeps its text.
      if (profileCode == "10080") {
        return std::nullopt;
      }
      return Int(item(9));
    case 11:
      return Num(item(18) * 0.4 - 20);
    case 12:
      return Num(item(19) * 0.4 - 20);
    case 13:
      return Num(item(21) * 0.833333);
    case 14:
      return Int(item(24) * 1024 + item(25) * 4);
    case 15:
      return Int(item(26) * 1024 + item(27) * 4);
    case 43:
      return word(96);
    case 44:
      return word(98);
    case 28:
      return word(100);
    case 20:
      return word(102);
    case 29:
      return word(104);
    case 45:
      return word(106);
    default:
      if (slot >= 30 && slot <= 37) {
        // Slot 30 reads item 37 and each later slot reads three items on, up to item 58 for slot
        // 37; item 12 gives 60.
        return Int(item(37 + 3 * (slot - 30)) * 5);
      }
      return DecodeSwitch(slot, items);
  }
}

// Assigns when the value differs and reports whether it did.
template <typename T>
bool Assign(T& field, const T& value) {
  // Compares first, so an unchanged field is not rewritten and the caller raises no revision.
  if (field == value) {
    return false;
  }
  field = value;
  return true;
}

}  // namespace

// A code outside these lists, including 10070, gives nullopt: DecodeItemSlot then computes
// nothing, while SendLists and Publish fall back to group A.
std::optional<ItemGroup> ItemGroupOf(std::string_view profileCode) {
  if (profileCode == "10020" || profileCode == "10030" || profileCode == "10050" ||
      profileCode == "10060") {
    return ItemGroup::kA;
  }
  if (profileCode == "10040" || profileCode == "10041") {
    return ItemGroup::kB;
  }
  if (profileCode == "10080" || profileCode == "10090" || profileCode == "10100" ||
      profileCode == "10110") {
    return ItemGroup::kCD;
  }
  return std::nullopt;
}

// at() throws std::out_of_range for a slot past the table; any group but B and C/D reads column a.
// The span points into the constexpr table, so it stays valid after the call.
std::span<const std::uint8_t> SlotItems(std::size_t slot, ItemGroup group) {
  const SlotColumns& columns = kSlotColumns.at(slot);
  const SlotColumn& column =
      group == ItemGroup::kB ? columns.b : (group == ItemGroup::kCD ? columns.cd : columns.a);
  return {column.items.data(), column.count};
}

std::vector<std::uint8_t> BuildItemRequest(std::string_view selection, ItemGroup group) {
  // A selection of the wrong length builds nothing and returns an empty request.
  if (selection.size() != kItemListSlotCount) {
    return {};
  }
  std::vector<std::uint8_t> request(std::begin(kListHead), std::end(kListHead));
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    // Only '1' ticks a slot here; ApplySelection and SetChecked store only '1' or '0', so
    // selection_ always reads the same way.
    if (selection[slot] != '1') {
      continue;
    }
    for (const std::uint8_t item : SlotItems(slot, group)) {
      // Items past the request length are dropped, so slots ticked later in slot order may go
      // unrequested.
      if (request.size() < kItemRequestLength) {
        request.push_back(item);
      }
    }
  }
  // Zeros pad the rest: only slot 0 ticked in group A gives 0x40, 0x41, 0x42, 7, then zeros.
  request.resize(kItemRequestLength, 0);
  return request;
}

std::optional<ItemSlotValue> DecodeItemSlot(std::size_t slot, std::string_view profileCode,
                                            const std::array<std::uint16_t, kItemCount>& items,
                                            const UserSettings& units) {
  const std::optional<ItemGroup> group = ItemGroupOf(profileCode);
  // Unknown profiles and out-of-range slots give nullopt, which ComputeSlots treats as keeping the
  // current text.
  if (!group || slot >= kItemListSlotCount) {
    return std::nullopt;
  }
  switch (*group) {
    case ItemGroup::kA:
      return DecodeGroupA(slot, items, units);
    case ItemGroup::kB:
      return DecodeGroupB(slot, items, units);
    case ItemGroup::kCD:
      return DecodeGroupCD(slot, profileCode, items, units);
  }
  return std::nullopt;
}

ItemListLivePage::ItemListLivePage(SessionState& session, ModuleLink& link, TextTable& texts,
                                   EcuProfile& profile, const PersistedState& settings,
                                   LiveValues& liveValues, GraphValues& graphValues,
                                   std::function<bool()> isReplaying)
    : session_(session),
      link_(link),
      texts_(texts),
      profile_(profile),
      settings_(settings),
      liveValues_(liveValues),
      graphValues_(graphValues),
      isReplaying_(std::move(isReplaying)) {
  // Each row gets its check box id once here; nothing later changes it.
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    display_.rows[slot].controlId = SlotControlId(slot);
  }
}

void ItemListLivePage::Tick() {
  // Relabel runs before any mode check, so the labels follow a language change even outside a
  // session.
  if (texts_.IsRefreshPending(TextGroup::ItemListLive)) {
    Relabel();
  }
  // Three cases: no item-list session, another page polled or shown, or this page live; only the
  // last goes through RunLive, which publishes by itself.
  if (session_.ecuMode != ecu_mode::kFiItemList) {
    profile_.ResetItemPartNumber();
    ForgetWatched();
  } else if (session_.listedPage != PollingList::kItemListLive ||
             session_.currentPage != page::kItemListLive) {
    // The module reads another page's list: ours goes out again on the way back.
    lastSent_.clear();
    ForgetWatched();
  } else {
    RunLive();
    return;
  }
  // Clearing maskProfile_ makes RunLive apply the parameter mask again after the next
  // identification, even for the same profile code.
  if (!profile_.Identified()) {
    maskProfile_.clear();
  }
  Publish();
}

void ItemListLivePage::RunLive() {
  // Set on every live tick, so the buttons that Relabel disabled come back.
  buttonsEnabled_ = true;
  if (!profile_.Identified()) {
    HidReport report = link_.InputReport();
    if (AssembleItemListPartNumber(profile_, report) == ItemListProgress::HandedOver) {
      // The controller's next tick takes this as an identification reply.
      link_.SetInputReport(report);
      // Returns before ConsumeReport, so the rewritten report stays for the controller.
      session_.listedPage = PollingList::kLive;
      Publish();
      return;
    }
  }
  if (!profile_.Identified()) {
    // Lists of our own now would replace the part-number items the module is reading.
    maskProfile_.clear();
    link_.ConsumeReport();
    Publish();
    return;
  }
  // A newly identified ECU brings the parameters it offers.
  if (maskProfile_ != profile_.profileCode) {
    maskProfile_ = profile_.profileCode;
    // ApplyMask resets both enabled_ and the selection from the mask, so ticks made for a previous
    // ECU are lost.
    ApplyMask(profile_.parameterMask);
  }
  if (Replaying()) {
    // A replay decodes the current report on every tick and sends no lists; false leaves the
    // report as it is.
    Decode(link_.InputReport(), false);
  } else {
    if (selection_ != lastSent_) {
      // SendLists records the selection first, so changes from SetChecked or ApplyMask go out on
      // the next live tick.
      SendLists();
    }
    // Only a report that arrived since the last tick: a report is never counted twice.
    if (link_.ReportPending()) {
      Decode(link_.InputReport(), true);
    }
  }
  const std::uint8_t period = settings_.settings.HighlightPeriod();
  // Highlights are keyed by item number, not slot; Publish looks them up through each slot's first
  // item. previousItems_ catches every change, whether from a live report or a replay.
  for (std::size_t item = 0; item < kItemCount; ++item) {
    if (items_[item] != previousItems_[item]) {
      highlights_.Start(item, period);
      previousItems_[item] = items_[item];
    }
  }
  // ComputeSlots runs before Publish so the rows show this tick's values. Highlights tick after
  // Publish, so a countdown started now is shown lit before it first drops.
  ComputeSlots();
  Publish();
  highlights_.Tick();
  link_.ConsumeReport();
}

void ItemListLivePage::SendLists() {
  // Recorded before the writes, so a failed write is not retried until the selection changes
  // again.
  lastSent_ = selection_;
  // An unknown profile builds with group A's items.
  const std::vector<std::uint8_t> request =
      BuildItemRequest(selection_, ItemGroupOf(profile_.profileCode).value_or(ItemGroup::kA));
  if (request.size() != kItemRequestLength) {
    return;
  }
  ModuleCommands commands(link_);
  // The first kItemsPerList items go in table 1 and the rest in table 2; if the table 1 write
  // fails, table 2 is not sent.
  const auto middle = request.begin() + static_cast<std::ptrdiff_t>(kItemsPerList);
  if (!commands.ItemTable(1, {request.begin(), middle})) {
    return;
  }
  if (!commands.ItemTable(2, {middle, request.end()})) {
    return;
  }
  // The last nonzero entry: with only slot 0 ticked in group A that is item 7; the three head
  // items make sure one exists.
  const auto last =
      std::find_if(request.rbegin(), request.rend(), [](std::uint8_t item) { return item != 0; });
  watchedItem_ = *last;  // the list always starts with three items
  // Reset so Decode counts arrivals of the new watched item from zero.
  watchedCount_ = 0;
}

void ItemListLivePage::Decode(const HidReport& report, bool consume) {
  // Numbers and values sit in two parallel runs of kItemPairsPerReport bytes; a later pair for the
  // same item overwrites an earlier one.
  for (std::size_t pair = 0; pair < kItemPairsPerReport; ++pair) {
    const std::uint8_t item = report[kItemNumberByte + pair];
    items_[item] = report[kItemValueByte + pair];
    // Counts how often the last requested item has come, stopping at kWatchedCountCap.
    if (item == watchedItem_ && watchedCount_ < kWatchedCountCap) {
      ++watchedCount_;
    }
  }
  if (consume) {
    // Every pair taken, the last three included.
    HidReport taken = report;
    std::fill_n(taken.begin() + kItemValueByte, kItemPairsPerReport, 0);
    std::fill_n(taken.begin() + kItemNumberByte, kItemPairsPerReport, 0);
    // The emptied copy replaces the link's report, so a later reader of it finds no pairs; a
    // replay passes false and keeps its record whole.
    link_.SetInputReport(taken);
  }
}

void ItemListLivePage::ComputeSlots() {
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    std::optional<ItemSlotValue> value =
        DecodeItemSlot(slot, profile_.profileCode, items_, settings_.settings);
    if (!value) {
      continue;  // the group does not compute it: it keeps its text
    }
    // On and Off come from the text table, so they follow the language at the next compute.
    switch (value->word) {
      case ItemWord::kOn:
        liveValues_[slot] = texts_.Text(TX_ITEM_ON);
        break;
      case ItemWord::kOff:
        liveValues_[slot] = texts_.Text(TX_ITEM_OFF);
        break;
      case ItemWord::kNone:
        liveValues_[slot] = std::move(value->text);
        break;
    }
    // The graph number is written even when the text is unchanged; skipped slots keep their last
    // number.
    graphValues_[slot] = value->number;
  }
}

void ItemListLivePage::Relabel() {
  texts_.MarkRefreshed(TextGroup::ItemListLive);
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    ItemListLiveRowDisplay& shown = display_.rows[slot];
    // Captions come from ItemListLiveCaption by slot index and units from SlotUnit; a row's
    // revision goes up only when one of them changes.
    bool changed = Assign(shown.caption, texts_.Text(ItemListLiveCaption(static_cast<int>(slot))));
    changed |= Assign(shown.unit, texts_.Text(SlotUnit(slot)));
    if (changed) {
      ++shown.revision;
    }
  }
  display_.selectAllText = texts_.Text(TX_ITEM_SELECT_ALL);
  display_.unselectAllText = texts_.Text(TX_ITEM_UNSELECT_ALL);
  // The display revision goes up on every relabel, button texts included, even if nothing changed.
  ++display_.revision;
  // The buttons wait for the next live tick.
  buttonsEnabled_ = false;
  // Only the first labelling starts from nothing selected: a later language keeps the ticks.
  if (!labelled_) {
    labelled_ = true;
    // kNoneSelected sets enabled_ as well as the selection; an identified profile later replaces
    // both through its parameter mask.
    ApplyMask(kNoneSelected);
  }
}

void ItemListLivePage::ApplyMask(std::string_view mask) {
  // A mask of the wrong length changes nothing; any character but '0' enables a slot.
  if (mask.size() != kItemListSlotCount) {
    return;
  }
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    enabled_[slot] = mask[slot] != '0';
  }
  ApplySelection(mask);
}

void ItemListLivePage::ApplySelection(std::string_view selection) {
  if (selection.size() != kItemListSlotCount) {
    return;
  }
  // A disabled box is never ticked: what it stands for is not offered.
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    // Stores only '1' or '0': a '1' for a slot the mask disabled becomes '0'.
    selection_[slot] = enabled_[slot] && selection[slot] != '0' ? '1' : '0';
  }
  Publish();
}

void ItemListLivePage::SetChecked(int controlId, bool checked) {
  const std::optional<std::size_t> slot = SlotOfControl(controlId);
  // Unknown ids and disabled slots are ignored. A changed tick makes selection_ differ from
  // lastSent_, so RunLive sends fresh lists on its next tick.
  if (!slot || !enabled_[*slot]) {
    return;
  }
  selection_[*slot] = checked ? '1' : '0';
  Publish();
}

void ItemListLivePage::ForgetWatched() {
  // SendLists sets both again the next time the lists go out.
  watchedItem_ = kNoWatchedItem;
  watchedCount_ = 0;
}

void ItemListLivePage::Publish() {
  const RgbColour highlight = settings_.highlightColor;
  // Falls back to group A when the profile is not identified, so every slot still has a first item
  // to key its highlight.
  const ItemGroup group = ItemGroupOf(profile_.profileCode).value_or(ItemGroup::kA);
  bool changed = Assign(display_.buttonsEnabled, buttonsEnabled_);
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    ItemListLiveRowDisplay& shown = display_.rows[slot];
    const bool ticked = selection_[slot] == '1';
    // Every column in kSlotColumns has at least one item, so front() always has an element.
    const std::uint8_t firstItem = SlotItems(slot, group).front();
    bool rowChanged = Assign(shown.value, liveValues_[slot]);
    rowChanged |= Assign(shown.enabled, enabled_[slot]);
    rowChanged |= Assign(shown.checked, ticked);
    // Grey when unticked, the settings' highlight colour while the slot's first item is counting
    // down, white otherwise.
    rowChanged |= Assign(shown.valueColour, highlights_.ValueColour(firstItem, ticked, highlight));
    rowChanged |= Assign(shown.unitColour, HighlightTracker::UnitColour(ticked));
    if (rowChanged) {
      ++shown.revision;
      changed = true;
    }
  }
  // The display revision goes up once per call, however many rows changed.
  if (changed) {
    ++display_.revision;
  }
}

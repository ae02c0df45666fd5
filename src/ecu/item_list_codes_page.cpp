#include "ecu/item_list_codes_page.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/live_values.h"
#include "base/number_format.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_commands.h"
#include "link/module_link.h"

namespace {

constexpr std::uint8_t kRecordMark = 'V';
constexpr std::size_t kPairsPerRecord = 20;
constexpr std::size_t kFirstValueByte = 3;
constexpr std::size_t kFirstItemByte = 33;
constexpr std::uint8_t kNoItem = 255;  // the module's filler, never an item of this page

enum class Group { None, A, B, CD };

Group GroupOf(std::string_view profile) {
  if (profile == "10020" || profile == "10030" || profile == "10050" || profile == "10060") {
    return Group::A;
  }
  if (profile == "10040" || profile == "10041" || profile == "10070") {
    return Group::B;
  }
  if (profile == "10080" || profile == "10090" || profile == "10100" || profile == "10110") {
    return Group::CD;
  }
  return Group::None;
}

// Only these two of group C/D have the oil temperature warning bit.
bool HasOilWarningBit(std::string_view profile) {
  return profile == "10100" || profile == "10110";
}

// A set bit of an item that lists a failure.
struct FailureBit {
  std::uint8_t item;
  std::uint8_t bit;
  TextId text;
};

constexpr FailureBit kGroupA[] = {
    {64, 0, TX_ITEM_CODES_FAIL_VEHICLE_SPEED_SENSOR},
    {64, 1, TX_ITEM_CODES_FAIL_INJECTOR_1},
    {64, 2, TX_ITEM_CODES_FAIL_INJECTOR_2},
    {64, 3, TX_ITEM_CODES_FAIL_FUEL_PUMP},
    {64, 4, TX_ITEM_CODES_FAIL_IGNITION_COIL_1},
    {64, 5, TX_ITEM_CODES_FAIL_IGNITION_COIL_2},
    {64, 6, TX_ITEM_CODES_FAIL_INTERNAL_CONTROL_2},
    {64, 7, TX_ITEM_CODES_FAIL_INTERNAL_CONTROL_SENSOR_1},
    {65, 0, TX_ITEM_CODES_FAIL_THROTTLE_SENSOR},
    {65, 1, TX_ITEM_CODES_FAIL_INLET_PRESSURE_SENSOR},
    {65, 2, TX_ITEM_CODES_FAIL_INLET_AIR_TEMP_SENSOR},
    {65, 3, TX_ITEM_CODES_FAIL_WATER_TEMP_SENSOR},
    {65, 4, TX_ITEM_CODES_FAIL_ATMOSPHERIC_SENSOR},
    {65, 5, TX_ITEM_CODES_FAIL_CRANKSHAFT_SENSOR_1},
    {65, 6, TX_ITEM_CODES_FAIL_CRANKSHAFT_SENSOR_2},
    {65, 7, TX_ITEM_CODES_FAIL_VEHICLE_DOWN_SENSOR},
};

constexpr FailureBit kGroupB[] = {
    {64, 0, TX_ITEM_CODES_FAIL_CAMSHAFT_POSITION_SENSOR},
    {64, 1, TX_ITEM_CODES_FAIL_CRANKSHAFT_SENSOR},
    {64, 3, TX_ITEM_CODES_FAIL_ATMOSPHERIC_SENSOR},
    {64, 4, TX_ITEM_CODES_FAIL_WATER_TEMP_SENSOR},
    {64, 5, TX_ITEM_CODES_FAIL_INLET_AIR_TEMP_SENSOR},
    {64, 6, TX_ITEM_CODES_FAIL_INLET_PRESSURE_SENSOR},
    {64, 7, TX_ITEM_CODES_FAIL_THROTTLE_SENSOR},
    {65, 0, TX_ITEM_CODES_FAIL_INJECTOR_4},
    {65, 1, TX_ITEM_CODES_FAIL_INJECTOR_3},
    {65, 2, TX_ITEM_CODES_FAIL_INJECTOR_2},
    {65, 3, TX_ITEM_CODES_FAIL_INJECTOR_1},
    {65, 5, TX_ITEM_CODES_FAIL_VEHICLE_DOWN_SENSOR},
    {65, 6, TX_ITEM_CODES_FAIL_GEAR_POSITION_SENSOR},
    {65, 7, TX_ITEM_CODES_FAIL_VEHICLE_SPEED_SENSOR},
    {66, 2, TX_ITEM_CODES_FAIL_IGNITION_COIL_4},
    {66, 3, TX_ITEM_CODES_FAIL_IGNITION_COIL_3},
    {66, 4, TX_ITEM_CODES_FAIL_IGNITION_COIL_2},
    {66, 5, TX_ITEM_CODES_FAIL_IGNITION_COIL_1},
    {66, 6, TX_ITEM_CODES_FAIL_FUEL_PUMP_RELAY_CLOSED},
    {66, 7, TX_ITEM_CODES_FAIL_FUEL_PUMP_RELAY_OPEN},
};

constexpr FailureBit kOilWarning = {63, 1, TX_ITEM_CODES_FAIL_OIL_OVERHEAT_WARNING};

constexpr FailureBit kGroupCD[] = {
    {64, 0, TX_ITEM_CODES_FAIL_INJECTOR_2},
    {64, 1, TX_ITEM_CODES_FAIL_INJECTOR_3},
    {64, 2, TX_ITEM_CODES_FAIL_INJECTOR_4},
    {64, 3, TX_ITEM_CODES_FAIL_IGNITION_1_4},
    {64, 4, TX_ITEM_CODES_FAIL_IGNITION_2_3},
    {64, 5, TX_ITEM_CODES_FAIL_OVERHEAT_WARNING},
    {64, 6, TX_ITEM_CODES_FAIL_OIL_PRESSURE_WARNING},
    {64, 7, TX_ITEM_CODES_FAIL_OIL_TEMP_SENSOR},
    {65, 0, TX_ITEM_CODES_FAIL_THROTTLE_SENSOR},
    {65, 1, TX_ITEM_CODES_FAIL_INLET_PRESSURE_SENSOR},
    {65, 2, TX_ITEM_CODES_FAIL_INLET_AIR_TEMP_SENSOR},
    {65, 3, TX_ITEM_CODES_FAIL_WATER_TEMP_SENSOR},
    {65, 4, TX_ITEM_CODES_FAIL_CRANKSHAFT_ANGLE_SENSOR},
    {65, 5, TX_ITEM_CODES_FAIL_CAMSHAFT_ANGLE_SENSOR},
    {65, 6, TX_ITEM_CODES_FAIL_VEHICLE_DOWN_SENSOR},
    {65, 7, TX_ITEM_CODES_FAIL_INJECTOR_1},
};

// The failure bits of a profile, in list order.
std::vector<FailureBit> FailureBits(std::string_view profile) {
  switch (GroupOf(profile)) {
    case Group::A:
      return {std::begin(kGroupA), std::end(kGroupA)};
    case Group::B:
      return {std::begin(kGroupB), std::end(kGroupB)};
    case Group::CD: {
      std::vector<FailureBit> bits;
      if (HasOilWarningBit(profile)) {
        bits.push_back(kOilWarning);
      }
      bits.insert(bits.end(), std::begin(kGroupCD), std::end(kGroupCD));
      return bits;
    }
    case Group::None:
      break;
  }
  return {};
}

// A snapshot column: the item of each row, its scale, and the profiles that have it.
enum SnapshotColumn : std::size_t { kTps, kIap, kEt, kIat, kAp, kEs, kBv, kVss, kTime };

struct SnapshotSource {
  std::uint8_t items[kSnapshotRowCount];
  double scale;
};

constexpr SnapshotSource kSnapshotSources[kSnapshotColumnCount] = {
    {{133, 144}, 0.019531},   // TPS (V)
    {{115, 125}, 3.710938},   // IAP (mmHg)
    {{113, 123}, 1},          // ET (°C)
    {{114, 124}, 1},          // IAT (°C)
    {{135, 146}, 3.710938},   // AP (mmHg)
    {{116, 126}, 31.25},      // ES (rpm); group C/D counts in steps of 62.5
    {{136, 147}, 0.0732421},  // BV (V)
    {{134, 145}, 1},          // VSS (km/h)
    {{117, 127}, 5},          // Time (min)
};

bool SnapshotHasColumn(std::string_view profile, Group group, std::size_t column) {
  const bool p10060 = profile == "10060";
  switch (column) {
    case kTps:
    case kBv:
      return p10060 || group == Group::CD;
    case kAp:
    case kVss:
      return p10060;
    default:
      return true;  // IAP, ET, IAT, ES and the time: every profile with snapshots
  }
}

// Counter index -> item, by profile column; 0 where the profile has no such counter.
enum CounterColumn : std::size_t { k10020, k10060, k10080, k10090, kCounterColumns };

struct CounterSource {
  TextId label;
  std::uint8_t items[kCounterColumns];
};

constexpr CounterSource kCounterSources[kItemCounterCount] = {
    {kTextIdCount, {0, 0, 0, 0}},  // index 0: no row
    {TX_ITEM_CODES_COUNT_THROTTLE_SENSOR, {66, 66, 66, 66}},
    {TX_ITEM_CODES_COUNT_INLET_PRESSURE_SENSOR, {67, 67, 67, 67}},
    {TX_ITEM_CODES_COUNT_INLET_TEMP_SENSOR, {68, 68, 68, 68}},
    {TX_ITEM_CODES_COUNT_WATER_TEMP_SENSOR, {69, 69, 69, 69}},
    {TX_ITEM_CODES_COUNT_ATMOSPHERIC_SENSOR, {70, 70, 0, 0}},
    {TX_ITEM_CODES_COUNT_CRANKSHAFT_SENSOR_1, {71, 71, 71, 71}},
    {TX_ITEM_CODES_COUNT_CRANKSHAFT_SENSOR_2, {72, 72, 0, 0}},
    {TX_ITEM_CODES_COUNT_CAMSHAFT_SENSOR, {0, 0, 72, 72}},
    {TX_ITEM_CODES_COUNT_VEHICLE_SPEED_SENSOR, {0, 73, 0, 73}},
    {TX_ITEM_CODES_COUNT_VEHICLE_DOWN_SENSOR, {74, 74, 74, 74}},
    {TX_ITEM_CODES_COUNT_INJECTOR_1, {77, 77, 77, 77}},
    {TX_ITEM_CODES_COUNT_INJECTOR_2, {78, 78, 78, 78}},
    {TX_ITEM_CODES_COUNT_INJECTOR_3, {0, 0, 84, 84}},
    {TX_ITEM_CODES_COUNT_INJECTOR_4, {0, 0, 85, 85}},
    {TX_ITEM_CODES_COUNT_FUEL_PUMP, {79, 79, 0, 0}},
    {TX_ITEM_CODES_COUNT_IGNITION_COIL_1, {80, 80, 80, 80}},
    {TX_ITEM_CODES_COUNT_IGNITION_COIL_2, {81, 81, 81, 81}},
    {TX_ITEM_CODES_COUNT_INTERNAL_CONTROL_1, {0, 83, 0, 0}},
};

// The counter column of a profile; none for "10040", "10041", "10070" and any other.
std::optional<CounterColumn> CounterColumnOf(std::string_view profile) {
  if (profile == "10020" || profile == "10030" || profile == "10050") {
    return k10020;
  }
  if (profile == "10060") {
    return k10060;
  }
  if (profile == "10080") {
    return k10080;
  }
  if (profile == "10090" || profile == "10100" || profile == "10110") {
    return k10090;
  }
  return std::nullopt;
}

template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) {
    return false;
  }
  field = value;
  return true;
}

}  // namespace

std::vector<TextId> ItemListFailureTexts(const std::string& profileCode,
                                         const std::array<std::uint16_t, 256>& items) {
  std::vector<TextId> texts;
  for (const FailureBit& bit : FailureBits(profileCode)) {
    if ((items[bit.item] >> bit.bit) & 1u) {
      texts.push_back(bit.text);
    }
  }
  return texts;
}

ItemListCodesPage::ItemListCodesPage(SessionState& session, ModuleLink& link, TextTable& texts,
                                     const EcuProfile& profile, std::function<bool()> isReplaying)
    : session_(session),
      link_(link),
      texts_(texts),
      profile_(profile),
      isReplaying_(std::move(isReplaying)) {
  counterTexts_.fill(std::string(kNoValueText));
  for (ItemCounterRow& row : display_.counters) {
    row.value = std::string(kNoValueText);
  }
}

void ItemListCodesPage::Tick() {
  if (texts_.IsRefreshPending(TextGroup::ItemListCodes)) {
    Relabel();
  }
  const bool replaying = Replaying();
  if (replaying) {
    // A recording brings its own records; nothing goes to a module.
    if (session_.currentPage == page::kItemListCodes) {
      Decode(link_.InputReport());
    }
    return;
  }
  const std::uint16_t mode = session_.ecuMode;
  if (mode == ecu_mode::kItemListClearing) {
    return;  // the clear command is on its way; the session goes on after it
  }
  if (mode != ecu_mode::kFiItemList) {
    entered_ = false;
    if (!countersReset_) {
      ResetCounters();
      countersReset_ = true;
    }
    return;
  }
  if (session_.listedPage != PollingList::kItemListCodes ||
      session_.currentPage != page::kItemListCodes) {
    entered_ = false;
    return;
  }
  if (!entered_) {
    Enter();
  }
  if (link_.ReportPending()) {
    Decode(link_.InputReport());
  }
  link_.ConsumeReport();
}

void ItemListCodesPage::Relabel() {
  texts_.MarkRefreshed(TextGroup::ItemListCodes);
  display_.failureColumns = ParseColumnLayout(texts_.Text(TX_ITEM_CODES_FAILURE_COLUMNS));
  display_.snapshotColumns = ParseColumnLayout(texts_.Text(TX_ITEM_CODES_SNAPSHOT_COLUMNS));
  for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
    display_.counters[k].label = texts_.Text(kCounterSources[k].label);
    display_.counters[k].unit = texts_.Text(TX_ITEM_CODES_TIMES);
  }
  ++display_.countersRevision;
  // The failures are texts of the language too.
  ShowFailures();
  ++display_.revision;
}

void ItemListCodesPage::Enter() {
  entered_ = true;
  countersReset_ = false;
  // Three zeros end the list. Item 63 holds the oil temperature warning of the engines that
  // have one; without it in the list that failure would never show.
  std::vector<std::uint8_t> list(kItemCodesList.begin(), kItemCodesList.end());
  if (HasOilWarningBit(profile_.profileCode)) {
    list.push_back(kOilWarning.item);
  }
  list.resize(list.size() + 3, 0);
  ModuleCommands commands(link_);
  commands.ItemTable(1, list);
  // A failed write is the controller's to notice (the reader loses the module too); the list
  // is not retried on every tick.
  items_.fill(0);
  received_.reset();
  failureIds_.clear();
  ShowFailures();
}

void ItemListCodesPage::Decode(const HidReport& report) {
  // Only the module's item records carry pairs; a text reply or a K-line frame would fill the
  // table with letters.
  if (report[1] != kRecordMark) {
    return;
  }
  for (std::size_t j = 0; j < kPairsPerRecord; ++j) {
    const std::uint8_t item = report[kFirstItemByte + j];
    if (item == kNoItem) {
      continue;
    }
    items_[item] = report[kFirstValueByte + j];
    received_.set(item);
  }
  UpdateFailures();
  UpdateSnapshots();
  UpdateCounters();
}

void ItemListCodesPage::UpdateFailures() {
  const std::vector<FailureBit> bits = FailureBits(profile_.profileCode);
  if (bits.empty()) {
    return;
  }
  // Until every bit item has come the list (and the count) would claim fewer failures than
  // the ECU has.
  for (const FailureBit& bit : bits) {
    if (!Received(bit.item)) {
      return;
    }
  }
  failureIds_ = ItemListFailureTexts(profile_.profileCode, items_);
  if (failureIds_.size() > kMaxFailureTexts) {
    failureIds_.resize(kMaxFailureTexts);
  }
  session_.dtcCount = static_cast<std::uint16_t>(failureIds_.size());
  ShowFailures();
}

void ItemListCodesPage::ShowFailures() {
  std::vector<std::string> failures;
  for (const TextId id : failureIds_) {
    failures.push_back(texts_.Text(id));
  }
  if (Assign(display_.failures, failures)) {
    ++display_.failuresRevision;
    ++display_.revision;
  }
}

void ItemListCodesPage::UpdateSnapshots() {
  const std::string& profile = profile_.profileCode;
  const Group group = GroupOf(profile);
  std::array<std::optional<SnapshotRow>, kSnapshotRowCount> rows;
  if (group == Group::A || group == Group::CD) {
    for (std::size_t row = 0; row < kSnapshotRowCount; ++row) {
      SnapshotRow texts;
      for (std::size_t column = 0; column < kSnapshotColumnCount; ++column) {
        const SnapshotSource& source = kSnapshotSources[column];
        const std::uint8_t item = source.items[row];
        if (!SnapshotHasColumn(profile, group, column) || !Received(item)) {
          texts[column] = std::string(kNoValueText);
          continue;
        }
        const double scale = column == kEs && group == Group::CD ? 62.5 : source.scale;
        texts[column] = FormatInt(items_[item] * scale);
      }
      // A row without its inlet pressure has not come (or the profile has none).
      if (texts[kIap] != kNoValueText) {
        rows[row] = std::move(texts);
      }
    }
  }
  if (Assign(display_.snapshots, rows)) {
    ++display_.snapshotsRevision;
    ++display_.revision;
  }
}

void ItemListCodesPage::UpdateCounters() {
  const std::optional<CounterColumn> column = CounterColumnOf(profile_.profileCode);
  bool changed = false;
  for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
    const std::uint8_t item = column ? kCounterSources[k].items[*column] : 0;
    // A counter keeps "---" until its item came: 0 would claim a clean record.
    if (item == 0 || !Received(item)) {
      continue;
    }
    const std::string text = std::to_string(items_[item]);
    counterTexts_[k] = text;
    changed |= Assign(display_.counters[k].value, text);
  }
  if (changed) {
    ++display_.countersRevision;
    ++display_.revision;
  }
}

void ItemListCodesPage::ResetCounters() {
  counterTexts_.fill(std::string(kNoValueText));
  bool changed = false;
  for (ItemCounterRow& row : display_.counters) {
    changed |= Assign(row.value, std::string(kNoValueText));
  }
  if (changed) {
    ++display_.countersRevision;
    ++display_.revision;
  }
}

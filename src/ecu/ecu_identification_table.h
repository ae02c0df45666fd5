#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One group of the identifier-polled family's table: every key in it yields the group's code.
struct PolledProfileGroup {
  std::string_view profileCode;
  std::span<const std::string_view> keys;  // full part numbers, "21175-" and four digits
};

// One row of the item-list family's table: its keys yield the row's code and parameter mask.
struct ItemListProfileRow {
  std::string_view profileCode;
  std::string_view parameterMask;  // 46 "0"/"1"
  std::span<const std::string_view> keys;
};

// Which check boxes of the identifier-polled live page a profile offers: bit i of the first
// word stands for the i-th box of group 1, bit i of the second for the i-th box of group 3.
struct ParameterAvailability {
  std::string_view profileCode;
  std::uint16_t group1Word = 0;
  std::uint16_t group3Word = 0;
};

// Groups in evaluation order; a part number listed in two groups takes the later group's code.
std::span<const PolledProfileGroup> PolledProfileTable();
// Rows in evaluation order (a later match would overwrite an earlier one).
std::span<const ItemListProfileRow> ItemListProfileTable();
// One entry per identifier-polled profile code.
std::span<const ParameterAvailability> ParameterAvailabilityTable();

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/live_values.h"

// Unit texts beside the values of the identifier-polled live page; the page takes each from the
// language table (or the unit labels of the settings for speed, temperature and pressure).
enum class Dialog1Unit : std::uint8_t {
  kNone,
  kRpm,          // "RPM"
  kSpeed,        // speed unit label
  kPressure,     // pressure unit label
  kTemperature,  // temperature unit label
  kVolt,         // "V"
  kEstimate,     // "Est."
  kMillisecond,  // "ms"
  kMicrosecond,  // "µs"
  kHours,        // "hrs"
  kSeconds,      // "sec"
  kDegree,       // "°"
};

// One row of the identifier-polled live page: its check box and the identifier it is read with.
struct Dialog1Row {
  std::uint16_t controlId;
  std::uint8_t lid;
  Dialog1Unit unit;
};

// The 46 rows in page order: group 1 (rows 0..15), group 2 (16..31), group 3 (32..45) in the bit
// order of their availability words. Rows 0..30 are the graph channels 0..30.
constexpr std::size_t kDialog1RowCount = kLiveRowCount;
std::span<const Dialog1Row, kDialog1RowCount> Dialog1Rows();

// The rows in the fixed poll order.
std::span<const std::size_t, kDialog1RowCount> Dialog1PollOrder();

std::optional<std::size_t> Dialog1RowOfLid(std::uint16_t lid);
std::optional<std::size_t> Dialog1RowOfControl(std::uint16_t controlId);

// The unit of a row for a profile ("Total operating hours" counts seconds on some).
Dialog1Unit Dialog1UnitOf(std::size_t row, std::string_view profileCode);

// Row numbers the page and its tests name.
namespace dialog1_row {
constexpr std::size_t kEngineSpeed = 0;
constexpr std::size_t kExhaustValve = 12;
constexpr std::size_t kStarterSwitch = 25;
constexpr std::size_t kFuelCutMode = 30;
constexpr std::size_t kTotalHours = 31;
constexpr std::size_t kEmergencyStop = 39;
}  // namespace dialog1_row

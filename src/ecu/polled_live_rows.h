#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/live_values.h"

// Check boxes of the identifier-polled live page, by control id.
namespace polled_live_box {
constexpr int kFirstGroup1 = 1341;  // "Engine speed" .. "Ignition timing for cyl. #3": 16 boxes
constexpr int kFirstGroup2 = 1357;  // 1357..1372: always offered
constexpr int kLastGroup2 = 1372;
// Group 3 in bit order of its availability word.
constexpr std::array<int, 14> kGroup3{1373, 1374, 1375, 1376, 1377, 1378, 1379,
                                      1387, 1385, 1386, 1388, 1389, 1390, 1391};
}  // namespace polled_live_box

// Unit texts beside the values of the identifier-polled live page; the page takes each from the
// language table (or the unit labels of the settings for speed, temperature and pressure).
enum class PolledUnit : std::uint8_t {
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
struct PolledLiveRow {
  std::uint16_t controlId;
  std::uint8_t lid;
  PolledUnit unit;
};

// The 46 rows in page order: group 1 (rows 0..15), group 2 (16..31), group 3 (32..45) in the bit
// order of their availability words. Rows 0..30 are the graph channels 0..30.
constexpr std::size_t kPolledLiveRowCount = kLiveRowCount;
std::span<const PolledLiveRow, kPolledLiveRowCount> PolledLiveRows();

// The rows in the fixed poll order.
std::span<const std::size_t, kPolledLiveRowCount> LocalIdPollOrder();

std::optional<std::size_t> PolledLiveRowOfLid(std::uint16_t lid);
std::optional<std::size_t> PolledLiveRowOfControl(std::uint16_t controlId);

// The unit of a row for a profile ("Total operating hours" counts seconds on some).
PolledUnit PolledUnitOf(std::size_t row, std::string_view profileCode);

// Row numbers the page and its tests name.
namespace polled_row {
constexpr std::size_t kEngineSpeed = 0;
constexpr std::size_t kExhaustValve = 12;
constexpr std::size_t kStarterSwitch = 25;
constexpr std::size_t kFuelCutMode = 30;
constexpr std::size_t kTotalHours = 31;
constexpr std::size_t kEmergencyStop = 39;
}  // namespace polled_row

#include "ecu/polled_live_rows.h"

namespace {

using U = PolledUnit;

constexpr std::array<PolledLiveRow, kPolledLiveRowCount> kRows{{
    {1341, 9, U::kRpm},            // Engine speed
    {1342, 12, U::kSpeed},         // Vehicle speed
    {1343, 8, U::kPressure},       // Atmospheric pressure
    {1344, 5, U::kPressure},       // Inlet air pressure
    {1345, 4, U::kVolt},           // Throttle operating angle
    {1346, 6, U::kTemperature},    // Water temperature
    {1347, 7, U::kTemperature},    // Inlet air temperature
    {1348, 10, U::kVolt},          // Battery voltage
    {1349, 11, U::kNone},          // Gear position
    {1350, 107, U::kNone},         // Engine starting mode
    {1351, 91, U::kVolt},          // Sub-throttle valve operating angle
    {1352, 94, U::kVolt},          // Vehicle-down sensor voltage
    {1353, 102, U::kVolt},         // Exhaust valve operating angle
    {1354, 22, U::kEstimate},      // Ignition timing for cyl. #1
    {1355, 23, U::kEstimate},      // #2
    {1356, 24, U::kEstimate},      // #3
    {1357, 25, U::kEstimate},      // #4
    {1358, 14, U::kMillisecond},   // Injector #1 operating time
    {1359, 15, U::kMillisecond},   // #2
    {1360, 16, U::kMillisecond},   // #3
    {1361, 17, U::kMillisecond},   // #4
    {1362, 18, U::kMillisecond},   // #5
    {1363, 19, U::kMillisecond},   // #6
    {1364, 20, U::kMillisecond},   // #7
    {1365, 21, U::kMillisecond},   // #8
    {1366, 2, U::kNone},           // Starter switch
    {1367, 30, U::kMicrosecond},   // CO adjust valve #1
    {1368, 31, U::kMicrosecond},   // #2
    {1369, 33, U::kMicrosecond},   // #3
    {1370, 34, U::kMicrosecond},   // #4
    {1371, 106, U::kNone},         // Fuel cut mode
    {1372, 68, U::kHours},         // Total operating hours
    {1373, 71, U::kSeconds},       // Operating hours at less than 2000
    {1374, 73, U::kSeconds},       // ... 4000
    {1375, 75, U::kSeconds},       // ... 6000
    {1376, 77, U::kSeconds},       // ... 8000
    {1377, 79, U::kSeconds},       // ... 10000
    {1378, 81, U::kSeconds},       // ... 12000
    {1379, 83, U::kSeconds},       // ... 14000
    {1387, 98, U::kNone},          // Emergency Stop
    {1385, 95, U::kVolt},          // Internal Control #2 Voltage
    {1386, 97, U::kVolt},          // Internal Control #3 Voltage
    {1388, 140, U::kPressure},     // Supercharger Air Pressure
    {1389, 141, U::kTemperature},  // Supercharger Air Temperature
    {1390, 152, U::kTemperature},  // Oil Temperature Sensor
    {1391, 158, U::kDegree},       // VVT Operating Angle
}};

// LIDs 9, 12, 8, 5, 4, 6, 7, 10, 11, 107, 91, 94, 102, 95, 97, 22..25, 14..21, 2, 106, 98,
// 30, 31, 33, 34, 68, 71..83, 140, 141, 152, 158.
constexpr std::array<std::size_t, kPolledLiveRowCount> kPollOrder{
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 40, 41, 13, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 30, 39, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 42, 43, 44, 45};

}  // namespace

std::span<const PolledLiveRow, kPolledLiveRowCount> PolledLiveRows() {
  return kRows;
}

std::span<const std::size_t, kPolledLiveRowCount> LocalIdPollOrder() {
  return kPollOrder;
}

std::optional<std::size_t> PolledLiveRowOfLid(std::uint16_t lid) {
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    if (kRows[row].lid == lid) {
      return row;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> PolledLiveRowOfControl(std::uint16_t controlId) {
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    if (kRows[row].controlId == controlId) {
      return row;
    }
  }
  return std::nullopt;
}

PolledUnit PolledUnitOf(std::size_t row, std::string_view profileCode) {
  if (row >= kRows.size()) {
    return PolledUnit::kNone;
  }
  if (row == polled_row::kTotalHours &&
      (profileCode == "20002" || profileCode == "20006" || profileCode == "20010")) {
    return PolledUnit::kSeconds;
  }
  return kRows[row].unit;
}

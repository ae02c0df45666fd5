#pragma once

#include <array>
#include <cstdint>

// The ten setting bytes: units, highlighting period and the highlight colour's list position.
struct UserSettings {
  std::array<std::uint8_t, 10> bytes{0, 0, 0, 0, 0, 5, 0, 0, 0, 0};

  std::uint8_t SpeedUnit() const { return bytes[0]; }        // 0 km/h, 1 mph
  std::uint8_t TemperatureUnit() const { return bytes[1]; }  // 0 °C, 1 °F
  std::uint8_t PressureUnit() const { return bytes[2]; }     // 0 kPa, 1 mmHg, 2 inHg, 3 psig
  std::uint8_t AirflowUnit() const { return bytes[3]; }      // 0 g/s, 1 lb/min
  std::uint8_t HighlightPeriod() const { return bytes[5]; }  // seconds, 0 = off
  std::uint8_t HighlightPosition() const { return bytes[6]; }

  bool operator==(const UserSettings&) const = default;
};

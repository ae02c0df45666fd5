#pragma once

#include <cstdint>

#include "settings/user_settings.h"

// User settings with the given units and everything else at its default.
inline UserSettings Units(std::uint8_t speed, std::uint8_t temperature, std::uint8_t pressure,
                          std::uint8_t airflow = 0) {
  UserSettings settings;
  settings.bytes[0] = speed;
  settings.bytes[1] = temperature;
  settings.bytes[2] = pressure;
  settings.bytes[3] = airflow;
  return settings;
}

#pragma once

#include <cstdint>

// Unit conversions of the live pages. Values come in the ECU's unit (kPa, °C, km/h, g/s) and go
// out in the unit the user chose; a setting outside its list leaves the value as it is.

constexpr double kMmHgPerKpa = 7.5;
constexpr double kInHgPerKpa = 0.295;
constexpr double kPsiPerKpa = 0.145;
constexpr double kMphPerKmh = 0.621371192;
constexpr double kLbPerMinPerGramPerSecond = 60.0 / 453.59237;

// Pressure setting: 0 kPa, 1 mmHg, 2 inHg, 3 psig.
double ConvertPressure(double kpa, std::uint8_t pressureUnit);
// Temperature setting: 0 °C, 1 °F (x 1.8 + 32).
double ConvertTemperature(double celsius, std::uint8_t temperatureUnit);
// Speed setting: 0 km/h, 1 mph.
double ConvertSpeed(double kmh, std::uint8_t speedUnit);
// Airflow setting: 0 g/s, 1 lb/min.
double ConvertAirflow(double gramsPerSecond, std::uint8_t airflowUnit);

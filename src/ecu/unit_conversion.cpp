/*
 * Scales ECU readings (kPa, °C, km/h, g/s) into the chosen display unit with the header's factors;
 * any setting code not listed returns the value unchanged.
 */
#include "ecu/unit_conversion.h"

double ConvertPressure(double kpa, std::uint8_t pressureUnit) {
  switch (pressureUnit) {
    case 1:
      return kpa * kMmHgPerKpa;
    case 2:
      return kpa * kInHgPerKpa;
    case 3:
      return kpa * kPsiPerKpa;
    default:
      return kpa;
  }
}

double ConvertTemperature(double celsius, std::uint8_t temperatureUnit) {
  // Example: 100 °C with setting 1 gives 100 × 1.8 + 32 = 212 °F.
  return temperatureUnit == 1 ? celsius * 1.8 + 32 : celsius;
}

double ConvertSpeed(double kmh, std::uint8_t speedUnit) {
  return speedUnit == 1 ? kmh * kMphPerKmh : kmh;
}

double ConvertAirflow(double gramsPerSecond, std::uint8_t airflowUnit) {
  return airflowUnit == 1 ? gramsPerSecond * kLbPerMinPerGramPerSecond : gramsPerSecond;
}

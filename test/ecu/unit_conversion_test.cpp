/*
 * Checks the four unit converters: each takes a metric value and a setting, returns the value
 * unchanged for setting 0 and for settings it does not know, and converts otherwise, so 100 kPa
 * with setting 1 gives 750 and 80 °C with setting 1 gives 176.
 */
#include "ecu/unit_conversion.h"

#include <gtest/gtest.h>

namespace {

struct ConversionCase {
  const char* quantity;
  // All four converters share this signature, so one table drives them.
  double (*convert)(double, std::uint8_t);
  double value;
  std::uint8_t setting;
  double expected;
  double tolerance = 0;  // 0: equal but for the last bits
};

TEST(UnitConversion, EachQuantityFollowsItsSetting) {
  const ConversionCase cases[] = {
      {"pressure", ConvertPressure, 100, 0, 100},
      {"pressure", ConvertPressure, 100, 1, 750},
      {"pressure", ConvertPressure, 100, 2, 29.5},
      {"pressure", ConvertPressure, 100, 3, 14.5},
      {"pressure", ConvertPressure, 100, 4, 100},  // unknown setting: unchanged
      {"temperature", ConvertTemperature, 80, 0, 80},
      {"temperature", ConvertTemperature, 80, 1, 176},
      {"temperature", ConvertTemperature, -40, 1, -40},
      {"temperature", ConvertTemperature, 80, 2, 80},  // unknown setting: unchanged
      {"speed", ConvertSpeed, 100, 0, 100},
      {"speed", ConvertSpeed, 100, 1, 62.1371192},
      {"airflow", ConvertAirflow, 10, 0, 10},
      {"airflow", ConvertAirflow, 10, 1, 1.3227736, 1e-7},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.quantity << " " << c.value << ", setting " << int{c.setting});
    if (c.tolerance == 0) {
      EXPECT_DOUBLE_EQ(c.convert(c.value, c.setting), c.expected);
    } else {
      // The airflow expectation is rounded to seven decimals, so it is compared within 1e-7.
      EXPECT_NEAR(c.convert(c.value, c.setting), c.expected, c.tolerance);
    }
  }
}

}  // namespace

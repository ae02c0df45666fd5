#include "ecu/unit_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitConversion, PressureFollowsTheSetting) {
  struct Case {
    std::uint8_t setting;
    double expected;
  } const cases[] = {{0, 100}, {1, 750}, {2, 29.5}, {3, 14.5}, {4, 100}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ConvertPressure(100, c.setting), c.expected) << int{c.setting};
  }
}

TEST(UnitConversion, TemperatureSpeedAndAirflow) {
  EXPECT_DOUBLE_EQ(ConvertTemperature(80, 0), 80);
  EXPECT_DOUBLE_EQ(ConvertTemperature(80, 1), 176);
  EXPECT_DOUBLE_EQ(ConvertTemperature(-40, 1), -40);
  EXPECT_DOUBLE_EQ(ConvertTemperature(80, 2), 80);  // unknown setting: unchanged
  EXPECT_DOUBLE_EQ(ConvertSpeed(100, 0), 100);
  EXPECT_DOUBLE_EQ(ConvertSpeed(100, 1), 62.1371192);
  EXPECT_DOUBLE_EQ(ConvertAirflow(10, 0), 10);
  EXPECT_NEAR(ConvertAirflow(10, 1), 1.3227736, 1e-7);
}

}  // namespace

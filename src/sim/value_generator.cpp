#include "sim/value_generator.h"

namespace {

// Triangle wave: 0 at phase 0, span at half a period, 0 again after a full period.
std::int64_t Triangle(std::int64_t ms, std::int64_t periodMs, std::int64_t span) {
  if (periodMs <= 0) {
    return 0;
  }
  const std::int64_t phase = ((ms % periodMs) + periodMs) % periodMs;
  const std::int64_t half = periodMs / 2;
  if (half == 0) {
    return 0;
  }
  return phase <= half ? span * phase / half : span * (periodMs - phase) / (periodMs - half);
}

}  // namespace

std::int64_t ValueGenerator::ValueAt(std::int64_t ms) const {
  switch (kind) {
    case Kind::Const:
      return a;
    case Kind::Ramp:
      return a + Triangle(ms, periodMs, b - a);
    case Kind::Rise:
      if (periodMs <= 0 || ms >= periodMs) {
        return b;
      }
      return a + (b - a) * (ms < 0 ? 0 : ms) / periodMs;
    case Kind::Wobble: {
      // Starts at the centre going up: a triangle shifted by a quarter period.
      const std::int64_t shifted = ms + periodMs / 4;
      return a - b + Triangle(shifted, periodMs, 2 * b);
    }
  }
  return a;
}

#pragma once

#include <cstdint>

// A raw value that changes with time: constant, a ramp up and down, a rise that settles, or a
// wobble around a centre. Integer arithmetic only, so every run yields the same numbers.
struct ValueGenerator {
  enum class Kind { Const, Ramp, Rise, Wobble };

  Kind kind = Kind::Const;
  std::int64_t a = 0;         // const: the value; ramp: low; rise: start; wobble: centre
  std::int64_t b = 0;         // ramp: high; rise: end; wobble: amplitude
  std::int64_t periodMs = 0;  // ramp, wobble: one full cycle; rise: how long it takes

  std::int64_t ValueAt(std::int64_t ms) const;

  static ValueGenerator Const(std::int64_t value) { return {Kind::Const, value, 0, 0}; }
};

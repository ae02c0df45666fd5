#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/hid_report.h"

// Input reports as the module delivers them, for tests.
inline HidReport KLineFrame(std::uint8_t source, std::initializer_list<std::uint8_t> data) {
  HidReport r{};
  r[1] = 0x80;
  r[2] = 0xF1;
  r[3] = source;
  r[4] = static_cast<std::uint8_t>(data.size());
  std::size_t i = 5;
  for (std::uint8_t b : data) {
    r[i++] = b;
  }
  r[i] = Iso14230Checksum(&r[1], i - 1);
  return r;
}

inline HidReport TextReply(std::string_view text) {
  HidReport r{};
  for (std::size_t i = 0; i < text.size() && i + 1 < r.size(); ++i) {
    r[i + 1] = static_cast<std::uint8_t>(text[i]);
  }
  return r;
}

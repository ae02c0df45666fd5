#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/hid_report.h"
#include "sim/kline_frame.h"

// Input reports as the module delivers them, for tests: an ECU's reply as the virtual ECUs
// build it, and a module's text reply.
inline HidReport EcuReply(std::uint8_t ecu, std::vector<std::uint8_t> data) {
  return KLineFrame::Reply(ecu, std::move(data)).ToReport();
}

inline HidReport TextReply(std::string_view text) {
  HidReport r{};
  for (std::size_t i = 0; i < text.size() && i + 1 < r.size(); ++i) {
    r[i + 1] = static_cast<std::uint8_t>(text[i]);
  }
  return r;
}

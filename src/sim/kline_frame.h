#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/hid_report.h"

// ISO 14230 frames as they travel on the K-line between the module and an ECU.
struct KLineFrame {
  static constexpr std::uint8_t kTester = 0xF1;
  static constexpr std::size_t kMaxData = 58;  // what an input report can carry (length below 59)

  std::uint8_t format = 0x80;
  std::uint8_t target = 0;
  std::uint8_t source = 0;
  std::vector<std::uint8_t> data;  // service id first

  // Reads a frame with header, optional length byte, data and checksum; nothing when the bytes
  // are not one whole frame with a correct checksum.
  static std::optional<KLineFrame> Parse(const std::uint8_t* bytes, std::size_t count);
  static std::optional<KLineFrame> Parse(const std::vector<std::uint8_t>& bytes) {
    return Parse(bytes.data(), bytes.size());
  }

  // An ECU's reply to the tester: format 0x80, target 0xF1, length byte, data, checksum.
  static KLineFrame Reply(std::uint8_t ecu, std::vector<std::uint8_t> data);

  // The frame's bytes on the wire, checksum included.
  std::vector<std::uint8_t> Bytes() const;
  // The frame as the module forwards it: bytes 1.. of an input report.
  HidReport ToReport() const;
};

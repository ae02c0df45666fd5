#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// One HID report as it crosses the cable: byte 0 the report id (0), bytes 1..64 payload.
constexpr std::size_t kReportSize = 65;
using HidReport = std::array<std::uint8_t, kReportSize>;

// ISO 14230 frame checksum: low 8 bits of the sum of the bytes.
std::uint8_t Iso14230Checksum(const std::uint8_t* bytes, std::size_t count);

// True when the report's payload starts with the given text (module text replies from byte 1).
bool ReportHoldsText(const HidReport& report, std::string_view text);

/*
 * Helpers for raw HID reports: the ISO 14230 sum checksum and a prefix match of module text
 * replies.
 */
#include "base/hid_report.h"

std::uint8_t Iso14230Checksum(const std::uint8_t* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += bytes[i];
  }
  return static_cast<std::uint8_t>(sum & 0xFF);
}

bool ReportHoldsText(const HidReport& report, std::string_view text) {
  // The payload holds 64 bytes after the id; a longer text can never match.
  if (text.size() > kReportSize - 1) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (report[1 + i] != static_cast<std::uint8_t>(text[i])) {
      return false;
    }
  }
  return true;
}

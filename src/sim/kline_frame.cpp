/*
 * Converts ISO 14230 K-line frames between wire bytes and a structured form. Parse checks a
 * received buffer and splits it into header fields and data. Reply builds an ECU's answer
 * addressed to the tester. Bytes writes a frame back out with its checksum, and ToReport copies
 * those bytes into an input report for forwarding.
 */
#include "sim/kline_frame.h"

#include <algorithm>

std::optional<KLineFrame> KLineFrame::Parse(const std::uint8_t* bytes, std::size_t count) {
  // Below four bytes no frame fits, and the top two bits of the format byte must be binary 10.
  if (count < 4 || (bytes[0] & 0xC0) != 0x80) {
    return std::nullopt;
  }
  KLineFrame frame;
  frame.format = bytes[0];
  frame.target = bytes[1];
  frame.source = bytes[2];
  // The length sits in the format byte, or in a length byte when the format byte's is 0.
  std::size_t header = 3;
  std::size_t length = bytes[0] & 0x3F;
  if (length == 0) {
    length = bytes[3];
    header = 4;
  }
  // The count must be exactly header, data and one checksum byte. For example, format 0x82 with
  // two data bytes has a three-byte header, so the count must be 6.
  if (length == 0 || header + length + 1 != count) {
    return std::nullopt;
  }
  // The checksum is computed over every byte except the last one.
  if (Iso14230Checksum(bytes, count - 1) != bytes[count - 1]) {
    return std::nullopt;
  }
  frame.data.assign(bytes + header, bytes + header + length);
  return frame;
}

KLineFrame KLineFrame::Reply(std::uint8_t ecu, std::vector<std::uint8_t> data) {
  // Longer data is cut to kMaxData so the frame still fits an input report.
  if (data.size() > kMaxData) {
    data.resize(kMaxData);
  }
  // The format 0x80 has a length of 0 in its low bits, so Bytes adds an explicit length byte.
  return KLineFrame{0x80, kTester, ecu, std::move(data)};
}

std::vector<std::uint8_t> KLineFrame::Bytes() const {
  std::vector<std::uint8_t> bytes{format, target, source};
  if ((format & 0x3F) == 0) {
    bytes.push_back(static_cast<std::uint8_t>(data.size()));
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.push_back(Iso14230Checksum(bytes.data(), bytes.size()));
  return bytes;
}

HidReport KLineFrame::ToReport() const {
  HidReport report{};
  const std::vector<std::uint8_t> bytes = Bytes();
  // Report byte 0 stays zero. Wire bytes beyond kReportSize - 1 are dropped.
  std::copy_n(bytes.begin(), std::min(bytes.size(), kReportSize - 1), report.begin() + 1);
  return report;
}

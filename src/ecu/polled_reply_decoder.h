#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/hid_report.h"
#include "settings/user_settings.h"

// What an input report means to the identifier-polled live page.
enum class PolledReplyKind {
  kNone,        // not a reply for this page
  kValue,       // 0x61 for the identifier last requested
  kOtherValue,  // 0x61 for another identifier: dropped while live, decoded in replay
  kRefused,     // 0x7F to readDataByLocalIdentifier: the identifier is not supported
  kPending,     // 0x7F with response code 0x78 (pending) or 0x21 (busy): keep waiting
};

// Sorts the input report for the page; lastRequestedLid is the identifier asked for last.
PolledReplyKind ClassifyPolledReply(const HidReport& report, std::uint16_t lastRequestedLid);

// The identifier of a 0x61 reply (input byte 6).
inline std::uint8_t PolledReplyLid(const HidReport& report) {
  return report[6];
}

// The value bytes of a 0x61 reply: from input byte 7 up to the end of the frame's data (the
// length byte counts 0x61 and the identifier too). Never reaches the checksum.
std::span<const std::uint8_t> PolledReplyData(const HidReport& report);

// Where a value comes from: W = bytes 0..1, B7 = byte 0, B8 = byte 1, or bytes 0..3 as a 32-bit
// number, all big-endian and unsigned. Bytes the reply does not carry read as 0.
enum class PolledSource : std::uint8_t { kWord, kByte7, kByte8, kLong };
// What the value is, for the unit conversion.
enum class PolledQuantity : std::uint8_t { kPlain, kPressure, kTemperature, kSpeed };
// How the value is written.
enum class PolledForm : std::uint8_t {
  kInt,
  kNum,
  kHours,           // seconds as "1h 00m 01s" on the profiles that count seconds, else int
  kNormal,          // B7 non-zero: "Normal", else "Abnormal"
  kNormalInverted,  // B7 non-zero: "Abnormal", else "Normal"
  kOn,              // B7 or B8 non-zero: ON, else OFF
  kOnInverted,      // B7 or B8 non-zero: OFF, else ON
  kNotDecoded,      // the profile leaves the value alone
};

// One decode rule: ((raw + bias) x scale x scale2 + offset), then the unit conversion. A speed
// in mph is raw x mphScale instead. The factors are kept apart so the products round as listed.
struct PolledFormula {
  PolledSource source = PolledSource::kWord;
  PolledQuantity quantity = PolledQuantity::kPlain;
  PolledForm form = PolledForm::kNotDecoded;
  double scale = 1;
  double offset = 0;
  double scale2 = 1;
  double bias = 0;
  double mphScale = 0;
};

// The rule of a profile for an identifier; nullopt when the profile does not decode it (or the
// profile code is not of this family). The part number matters for one ECU of "20005".
std::optional<PolledFormula> FindPolledFormula(std::string_view profileCode,
                                               std::string_view partNumber, std::uint8_t lid);

// Texts that come from the language table: the page shows the active language's "ON"/"OFF" and
// "Normal"/"Abnormal".
enum class PolledWord : std::uint8_t { kNone, kOn, kOff, kNormal, kAbnormal };

// What the page shows for one decoded reply.
struct PolledValue {
  std::size_t row = 0;  // the page row (and graph channel, and shared text index)
  std::string text;     // the value text; for a word, its English text
  PolledWord word = PolledWord::kNone;
  double number = 0;  // the value for the graph: the text read as a number, words 1 or 0
};

// Decodes the value bytes of a 0x61 reply for the identifier. Nothing when the profile has no
// rule for it (the row keeps its text).
std::optional<PolledValue> DecodePolledReply(std::string_view profileCode,
                                             std::string_view partNumber, std::uint8_t lid,
                                             std::span<const std::uint8_t> data,
                                             const UserSettings& units);

// The same for a whole input report holding a 0x61 reply.
std::optional<PolledValue> DecodePolledReport(std::string_view profileCode,
                                              std::string_view partNumber, const HidReport& report,
                                              const UserSettings& units);

// Seconds as hours, two-digit minutes and seconds: 3601 -> "1h 00m 01s".
std::string FormatPolledHours(std::uint64_t seconds);

// Profiles whose operating-hour counters count seconds.
bool PolledCountsSeconds(std::string_view profileCode);

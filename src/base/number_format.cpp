/*
 * Number texts for display: whole numbers clamped into long long range, values truncated to
 * thousandths and shown with four significant digits and at least five characters, and a lenient
 * parse of a leading number.
 */
#include "base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Shorter texts get '0' appended: 0.5 gives "0.5000", trimmed to "0.5", padded to "0.500".
constexpr std::size_t kNumMinLength = 5;

// Four significant digits of a finite, non-negative value in fixed notation, always with a
// decimal point ("1235." for 1234.5, so the padding below never multiplies a whole number).
std::string FixedFourDigits(double magnitude) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 3);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // "d.ddde+XX": the digits after rounding, then the exponent.
  const std::string digits{scientific[0], scientific[2], scientific[3], scientific[4]};
  // The signed exponent follows "e": "-01" gives -1.
  const int exponent = std::atoi(std::string(scientific.substr(6)).c_str());

  std::string text;
  // Exponent 3 or more puts the point after all digits, 0 to 2 inside them, negative before them:
  // 56.78 gives "56.78", 0.1234 gives "0.1234".
  if (exponent >= 3) {
    text = digits + std::string(static_cast<std::size_t>(exponent - 3), '0') + ".";
  } else if (exponent >= 0) {
    const auto intDigits = static_cast<std::size_t>(exponent + 1);
    text = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
  } else {
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return text;
}

}  // namespace

std::string FormatInt(double value) {
  if (std::isnan(value)) {
    return "0";
  }
  constexpr double kLimit = 9.0e18;  // well inside long long
  // Clamping before the cast keeps infinities and huge values from overflowing: 1e30 prints as
  // 9000000000000000000.
  const double cut = std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value)));
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(cut));
  return std::string(buffer, result.ptr);
}

double TruncateToThousandths(double value) {
  // Cuts toward zero: 1.2349 gives about 1.234, -1.2349 about -1.234.
  return std::trunc(value * 1000.0) * 0.001;
}

NumText FormatNumText(double value) {
  double cut = TruncateToThousandths(value);
  if (!std::isfinite(cut)) {
    // Infinity and NaN show "0.000" with value 0.
    return {"0.000", 0};
  }
  if (cut == 0) {
    cut = 0;  // no "-0.00" for a small negative value
  }
  const double magnitude = std::fabs(cut);
  // Nonzero magnitudes outside 0.1 to 10000 are not shown: 0.05 gives "0.000" with value 0.
  if (cut != 0 && (magnitude < 0.1 || magnitude >= 10000)) {
    return {"0.000", 0};
  }

  std::string text = FixedFourDigits(magnitude);
  while (text.back() == '0') {
    text.pop_back();
  }
  if (cut < 0) {
    text.insert(text.begin(), '-');
  }
  while (text.size() < kNumMinLength) {
    text.push_back('0');
  }
  // The pair keeps the untruncated input, not the cut value.
  return {text, value};
}

double ParseLeadingNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
    ++start;
  }
  // from_chars accepts no '+', so a lone one is skipped; "+-" is left in place and fails.
  if (start + 1 < text.size() && text[start] == '+' && text[start + 1] != '-') {
    ++start;
  }
  double value = 0;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // Unparsable or out-of-range text gives 0; text after the number is ignored: "12.5 km" gives
  // 12.5.
  if (result.ec != std::errc()) {
    return 0;
  }
  return value;
}

#pragma once

#include <string>
#include <string_view>

// Number texts of the live pages, written without the C locale so that every desktop shows
// "12.52" and never "12,52".

// The "int" form: the value truncated toward zero as a decimal integer ("-12", "2500").
std::string FormatInt(double value);

// The "num" form with the value a graph takes for it.
struct NumText {
  std::string text;
  double value = 0;  // the value itself, or 0 when the text is the "0.000" of a tiny or huge value
};

// The "num" form: the value cut to three decimals; a non-zero cut value below 0.1 or from
// 10000 up in magnitude shows "0.000"; otherwise four significant digits in fixed notation,
// trailing zeros dropped (a bare point stays), padded with "0" to five characters.
// 12.524 -> "12.52", 2 -> "2.000", 0.5 -> "0.500", -12.5 -> "-12.5", 0.05 -> "0.000".
NumText FormatNumText(double value);
inline std::string FormatNum(double value) {
  return FormatNumText(value).text;
}

// The value cut to three decimals, toward zero (what graphs plot and "num" starts from).
double TruncateToThousandths(double value);

// The number at the start of a text, as the C library's atof reads it but locale-independent:
// leading blanks skipped, "1h 00m 01s" gives 1, "2." gives 2, a text without a number gives 0.
double ParseLeadingNumber(std::string_view text);

/*
 * Tests the text forms of numbers. FormatNum gives a fixed-width display text, FormatNumText gives
 * that text plus a value, FormatInt gives whole numbers, and ParseLeadingNumber reads numbers
 * back. Formatting and parsing must use a point even under a comma locale.
 */
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace {

struct NumCase {
  double value;
  const char* text;
};

TEST(NumberFormat, NumFormFollowsTheFourDigitRule) {
  // The text is mostly five characters including sign and point, e.g. 2 to "2.000" and -0.5 to
  // "-0.50". Magnitudes below 0.1 or from 10000 up show "0.000".
  const NumCase cases[] = {
      {12.524, "12.52"},
      {2, "2.000"},
      {0.5, "0.500"},
      {-12.5, "-12.5"},
      {0.05, "0.000"},
      {-123.5, "-123.5"},  // no padding past five
      {0, "0.000"},
      {0.1, "0.100"},
      {0.999, "0.999"},
      {101.92708608, "101.9"},
      {764.4531456, "764.5"},
      {99.9999, "100.0"},  // rounding carries into a new digit
      {-0.5, "-0.50"},
      {-14, "-14.0"},
      {-0.0004, "0.000"},  // cut to zero: no "-0.00"
      {0.0999, "0.000"},
      {-0.05, "0.000"},
      {10000, "0.000"},
      {1234.56, "1235."},  // a whole number keeps its point, so padding cannot make it 12350
  };
  for (const NumCase& c : cases) {
    EXPECT_EQ(FormatNum(c.value), c.text) << c.value;
  }
}

// The value stays unrounded for in-range numbers. It becomes 0 when the text is the "0.000" of an
// out-of-range number, as with 0.073242 or 12345.6.
TEST(NumberFormat, NumValueIsTheUncutValueUnlessTheTextIsTheZeroOfAnOutOfRangeValue) {
  EXPECT_DOUBLE_EQ(FormatNumText(12.524382).value, 12.524382);
  EXPECT_EQ(FormatNumText(0.073242).text, "0.000");
  EXPECT_EQ(FormatNumText(0.073242).value, 0);
  EXPECT_EQ(FormatNumText(12345.6).value, 0);
}

TEST(NumberFormat, IntFormTruncatesTowardZero) {
  // Truncation drops the sign of a zero result, so -0.5 gives "0". The range reaches 4294967295.
  const NumCase cases[] = {{12500, "12500"}, {-12.9, "-12"}, {0.9, "0"},
                           {-0.5, "0"},      {176.0, "176"}, {4294967295.0, "4294967295"}};
  for (const NumCase& c : cases) {
    EXPECT_EQ(FormatInt(c.value), c.text) << c.value;
  }
}

TEST(NumberFormat, ParsesTheLeadingNumberOfAText) {
  // Leading spaces are skipped and reading stops at the first character that cannot continue the
  // number, so "1h 00m 01s" gives 1. A text with no number gives 0.
  const NumCase cases[] = {
      {12.52, "12.52"}, {-12.5, "-12.5"}, {2, "2."},  {1235, "1235."}, {1, "1h 00m 01s"},
      {7, " 7"},        {0, "Normal"},    {0, "---"}, {0, ""},
  };
  for (const NumCase& c : cases) {
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// A desktop whose locale writes a decimal comma must still get "12.52".
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(NumberFormat, IgnoresTheGlobalLocale) {
  // Restored before any expectation, so a failing check cannot leave the comma locale to later
  // tests.
  const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaPoint));
  const std::string num = FormatNum(12.524);
  const double parsed = ParseLeadingNumber("12.52");
  std::locale::global(previous);
  EXPECT_EQ(num, "12.52");
  EXPECT_DOUBLE_EQ(parsed, 12.52);
}

}  // namespace

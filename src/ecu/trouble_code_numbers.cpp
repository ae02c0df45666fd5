/*
 * Turns two trouble-code bytes into a number, its text and its description from the text table,
 * both in the general and in the ABS numbering. It also splits column layout texts into captions
 * and widths.
 */
#include "ecu/trouble_code_numbers.h"

#include <charconv>

#include "lang/text_table.h"

// 0x21 0x15 gives 2000 + 100 + 10 + 5 = 2115; the mask 0x03 drops bits 6..7 of hi.
int TroubleCodeNumber(std::uint8_t hi, std::uint8_t lo) {
  return ((hi >> 4) & 0x03) * 1000 + (hi & 0x0F) * 100 + (lo >> 4) * 10 + (lo & 0x0F);
}

std::string TroubleCodeText(int number) {
  std::string digits = std::to_string(number);
  // Numbers of four or more digits get no padding.
  if (digits.size() < 4) {
    digits.insert(0, 4 - digits.size(), '0');
  }
  return "P" + digits;
}

ShownTroubleCode ShowTroubleCode(const TextTable& texts, std::uint8_t hi, std::uint8_t lo) {
  const int number = TroubleCodeNumber(hi, lo);
  return {TroubleCodeText(number), texts.TroubleCodeDescription(number)};
}

std::vector<ListColumn> ParseColumnLayout(std::string_view layout) {
  std::vector<ListColumn> columns;
  while (!layout.empty()) {
    const std::size_t end = layout.find(';');
    const std::string_view pair = layout.substr(0, end);
    // The last pair needs no ";", and an empty pair from ";;" is skipped.
    layout = end == std::string_view::npos ? std::string_view{} : layout.substr(end + 1);
    if (pair.empty()) {
      continue;
    }
    // The width follows the last comma, so a caption may hold commas of its own.
    const std::size_t comma = pair.rfind(',');
    ListColumn column;
    column.caption = std::string(pair.substr(0, comma));
    if (comma != std::string_view::npos) {
      const std::string_view width = pair.substr(comma + 1);
      // Only the error code is checked, so a width such as "60px" gives 60.
      if (std::from_chars(width.data(), width.data() + width.size(), column.width).ec !=
          std::errc{}) {
        column.width = 0;
      }
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

int AbsTroubleCodeNumber(std::uint8_t hi, std::uint8_t lo) {
  return (hi >> 4) * 1000 + (hi & 0x0F) * 100 + (lo >> 4) * 10 + (lo & 0x0F);
}

// ABS numbers reach 16665, and those of five digits are shown without the "P".
std::string AbsTroubleCodeText(int number) {
  return number < 10000 ? TroubleCodeText(number) : std::to_string(number);
}

ShownTroubleCode ShowAbsTroubleCode(const TextTable& texts, std::uint8_t hi, std::uint8_t lo) {
  const int number = AbsTroubleCodeNumber(hi, lo);
  return {AbsTroubleCodeText(number), texts.TroubleCodeDescription(number)};
}

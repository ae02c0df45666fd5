#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextTable;

// What every trouble-code list shares: how a code's two bytes become its number and its text,
// and the column layout texts of the lists.

// The code number of two code bytes (hi, lo): bits 4..5 of hi are the thousands, the low nibble
// of hi the hundreds, the nibbles of lo the tens and the units. Bits 6..7 of hi are not part of
// it; a nibble above 9 adds its value times the digit's weight (0x0A 0x00 is 1000).
int TroubleCodeNumber(std::uint8_t hi, std::uint8_t lo);

// "P" and the number with zeros to four digits: 115 -> "P0115".
std::string TroubleCodeText(int number);

// A trouble code as the lists and the report show it.
struct ShownTroubleCode {
  std::string code;         // "P0115"
  std::string description;  // in the active language; empty for a code without a text

  bool operator==(const ShownTroubleCode&) const = default;
};

// The code of two code bytes with its description from the text store (TroubleCodeDescription:
// the empty text for a number without one).
ShownTroubleCode ShowTroubleCode(const TextTable& texts, std::uint8_t hi, std::uint8_t lo);

// One column of a list: its header and its width in the layout's units.
struct ListColumn {
  std::string caption;
  int width = 0;

  bool operator==(const ListColumn&) const = default;
};

// The columns of a column layout text: "caption,width;" pairs, as in
// "Error No.:,60;Detected failure condition:,800;". A pair without a width (or with one that is
// no number) gets width 0; a trailing caption without ";" still makes a column.
std::vector<ListColumn> ParseColumnLayout(std::string_view layout);

// The ABS ECU's numbering: each nibble of the two code bytes is one decimal digit, whatever its
// value (0x50 0x42 is 5042; a nibble above 9 adds its value times the digit's weight, so
// 0xFF 0xFF is 16665).
int AbsTroubleCodeNumber(std::uint8_t hi, std::uint8_t lo);

// "P" and the number with zeros to four digits; a number of five digits has no "P".
std::string AbsTroubleCodeText(int number);

// An ABS code with its description from the text store; the empty text for a number without
// one, out-of-range numbers included.
ShownTroubleCode ShowAbsTroubleCode(const TextTable& texts, std::uint8_t hi, std::uint8_t lo);

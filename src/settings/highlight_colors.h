#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Colours are 0x00BBGGRR: blue in bits 16-23, green in bits 8-15, red in bits 0-7.
constexpr std::uint32_t kDefaultHighlightColor = 0x00FFFF;  // yellow

// One item of the Settings window's highlight colour list: its name (not translated) and colour.
struct HighlightColor {
  std::string_view name;
  std::uint32_t color;
};

// The list in its order; "Settings" byte 6 holds the chosen position.
constexpr std::array<HighlightColor, 7> kHighlightColors{{
    {"Yellow", 0x00FFFF},
    {"Red", 0x0000FF},
    {"Green", 0x00FF00},
    {"Cyan", 0xFFFF00},
    {"Blue", 0xFF0000},
    {"Pink", 0xFF00FF},
    {"White", 0xFFFFFF},
}};

// Positions the Settings window selects when highlighting is switched off and on again.
constexpr std::size_t kHighlightOffPosition = 6;  // white
constexpr std::size_t kHighlightOnPosition = 0;   // yellow

// The colour at a list position; nullopt past the end (a damaged "Settings" byte 6).
constexpr std::optional<std::uint32_t> HighlightColorAt(std::size_t position) {
  if (position >= kHighlightColors.size()) {
    return std::nullopt;
  }
  return kHighlightColors[position].color;
}

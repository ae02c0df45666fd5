#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Rows of a live page: 46 on either family's page. Row r of the identifier-polled page and slot r
// of the item-list page use index r below.
constexpr std::size_t kLiveRowCount = 46;
// The value texts shared by the pages, the session reset and the report.
constexpr std::size_t kSharedTextCount = 100;
constexpr std::string_view kNoValueText = "---";

// The current engineering value of every live row, in the unit shown. The graph view's channel
// index is the row index (31 channels of the identifier-polled family, 28 of the item-list one).
struct GraphValues {
  std::array<double, kLiveRowCount> values{};

  double& operator[](std::size_t row) { return values[row]; }
  double operator[](std::size_t row) const { return values[row]; }
  void Reset() { values.fill(0); }
};

// The 100 value texts the live pages show ("---" while unknown); index r holds live row r.
struct LiveValues {
  std::array<std::string, kSharedTextCount> texts;

  LiveValues() { Reset(); }
  std::string& operator[](std::size_t index) { return texts[index]; }
  const std::string& operator[](std::size_t index) const { return texts[index]; }
  void Reset();
};

/*
 * Describes each language in kLanguages, indexed by its LanguageId value, and lists the names
 * alphabetically in kListItems for the Settings list. Lookups by language go through InfoOf. Going
 * from a list position back to a language goes by name, so each kListItems text must equal one
 * kLanguages name byte for byte, UTF-8 included.
 */
#include "lang/language.h"

#include <cstddef>

namespace {

// listPosition is where name sits in kListItems; for example, Russian has 8, and kListItems[8] is
// "Russian". ListPositionOf and LanguageAtListPosition stay inverse only while the two tables
// agree.
struct LanguageInfo {
  std::string_view name;
  int codePage;
  int fontCharset;
  int listPosition;
};

// Indexed by LanguageId.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {"English", 1252, 1, 1},
    {"Russian", 1251, 204, 8},
    {"Italian", 1252, 1, 6},
    {"Hungarian", 1250, 1, 4},
    {"Spanish", 1252, 1, 10},
    {"French", 1252, 1, 2},
    {"Slovenská", 1250, 1, 9},
    {"Indonesia", 1252, 1, 5},
    {"Poland", 1250, 1, 7},
    {"German", 1252, 1, 3},
    {"Czech", 1250, 1, 0},
    {"Türkçe", 1252, 1, 11},  // the Turkish table keeps to letters that 1252 has
}};

constexpr std::array<std::string_view, kLanguageCount> kListItems = {
    "Czech",   "English", "French",  "German",    "Hungarian", "Indonesia",
    "Italian", "Poland",  "Russian", "Slovenská", "Spanish",   "Türkçe",
};

// A value past the table, such as 12, reads row 0 (English) rather than reading outside the array.
const LanguageInfo& InfoOf(LanguageId language) {
  auto index = static_cast<std::size_t>(language);
  return kLanguages[index < kLanguages.size() ? index : 0];
}

}  // namespace

std::optional<LanguageId> LanguageFromValue(int value) {
  if (value < 0 || value >= kLanguageCount) {
    return std::nullopt;
  }
  return static_cast<LanguageId>(value);
}

std::string_view LanguageName(LanguageId language) {
  return InfoOf(language).name;
}

int CodePageOf(LanguageId language) {
  return InfoOf(language).codePage;
}

int FontCharsetOf(LanguageId language) {
  return InfoOf(language).fontCharset;
}

std::array<std::string_view, kLanguageCount> LanguageListItems() {
  return kListItems;
}

std::optional<LanguageId> LanguageFromName(std::string_view name) {
  for (int value = 0; value < kLanguageCount; ++value) {
    if (kLanguages[value].name == name) {
      return static_cast<LanguageId>(value);
    }
  }
  return std::nullopt;
}

std::optional<LanguageId> LanguageAtListPosition(int position) {
  if (position < 0 || position >= kLanguageCount) {
    return std::nullopt;
  }
  return LanguageFromName(kListItems[position]);
}

int ListPositionOf(LanguageId language) {
  return InfoOf(language).listPosition;
}

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The twelve languages. The value is what the settings store; it is not the position in the
// Settings window's language list, which is alphabetical.
enum class LanguageId : std::uint16_t {
  English = 0,
  Russian = 1,
  Italian = 2,
  Hungarian = 3,
  Spanish = 4,
  French = 5,
  Slovak = 6,
  Indonesian = 7,
  Polish = 8,
  German = 9,
  Czech = 10,
  Turkish = 11,
};
inline constexpr int kLanguageCount = 12;

// The language for a stored value 0..11, or nullopt for anything else.
std::optional<LanguageId> LanguageFromValue(int value);

// The item text of the language list ("English", "Slovenská", "Poland", ...), UTF-8, never
// translated.
std::string_view LanguageName(LanguageId language);
// The Windows code page of the language's texts at the byte boundaries (CSV, PDF): 1250, 1251 or
// 1252.
int CodePageOf(LanguageId language);
// The character set fonts are created with while the language is active: 204 for Russian, else 1.
int FontCharsetOf(LanguageId language);

// The language list of the Settings window: the twelve names in alphabetical order.
std::array<std::string_view, kLanguageCount> LanguageListItems();
// The language whose name equals a list item's text, or nullopt.
std::optional<LanguageId> LanguageFromName(std::string_view name);
// List position -> language (by the item's name), or nullopt outside 0..11.
std::optional<LanguageId> LanguageAtListPosition(int position);
// Language -> list position (fixed table).
int ListPositionOf(LanguageId language);

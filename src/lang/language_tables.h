#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "lang/language.h"
#include "lang/text_id.h"

// One assignment of a language table: the slot and its text (UTF-8).
struct TextEntry {
  TextId id;
  std::string_view text;
};
using TextEntries = std::span<const TextEntry>;

inline constexpr int kModelListCount = 12;

// The maker's web address (About window, logo link) and support e-mail address (end of the
// unsupported-ECU message). Fictitious on purpose.
inline constexpr char kMakerWebAddress[] = "https://www.tesmar.example";
inline constexpr char kSupportEmail[] = "support@tesmar.example";

// Two string literals joined at compile time, so a table entry can end with the address above.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> JoinLiterals(const char (&a)[A], const char (&b)[B]) {
  std::array<char, A + B - 1> out{};
  for (std::size_t i = 0; i + 1 < A; ++i) {
    out[i] = a[i];
  }
  for (std::size_t i = 0; i < B; ++i) {
    out[A - 1 + i] = b[i];
  }
  return out;
}

template <std::size_t N>
constexpr std::string_view LiteralView(const std::array<char, N>& text) {
  return {text.data(), N - 1};
}

// Everything a TextTable is filled from. The built-in set is compiled into the program; a test
// may hand a TextTable its own.
struct LanguageTables {
  std::vector<TextEntries> english;  // the English table, in parts, applied in this order
  TextEntries commonDefaults;        // applied after English, before the chosen language
  // Indexed by LanguageId; a slot a table leaves out keeps its English text. English's own
  // entry is never applied.
  std::array<TextEntries, kLanguageCount> translations{};
  std::array<std::string_view, kModelListCount> modelLists{};  // the same in every language
};

LanguageTables BuiltInLanguageTables();

// The parts of the built-in tables (english_*.cpp, text_table_*.cpp).
TextEntries EnglishWindowTexts();       // main window, About, Models, Settings, graph, browser
TextEntries EnglishPageTexts();         // the seven pages
TextEntries EnglishTroubleCodeTexts();  // trouble-code descriptions
TextEntries CommonDefaultTexts();
std::array<std::string_view, kModelListCount> ModelListTexts();

TextEntries RussianTexts();
TextEntries ItalianTexts();
TextEntries HungarianTexts();
TextEntries SpanishTexts();
TextEntries FrenchTexts();
TextEntries SlovakTexts();
TextEntries IndonesianTexts();
TextEntries PolishTexts();
TextEntries GermanTexts();
TextEntries CzechTexts();
TextEntries TurkishTexts();

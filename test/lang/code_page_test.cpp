/*
 * Checks conversion between UTF-8 and the bytes of code pages 1250, 1251 and 1252, with a flag
 * telling whether every character survived. Characters a code page lacks, broken or cut-off UTF-8
 * and undefined bytes become "?" and clear the flag; an unknown code page such as 437 passes ASCII
 * only. The last test sends every built-in text through each code page it may be shown in and
 * back.
 */
#include <gtest/gtest.h>

#include <string>

#include "lang/code_page.h"
#include "lang/language_tables.h"

namespace {

struct Conversion {
  const char* utf8;
  int codePage;
  // Output of ToCodePage in one test and input to FromCodePage in the other.
  const char* bytes;
  bool lossless;
};

TEST(CodePage, ConvertsUtf8ToTheLanguagesBytes) {
  // Literals are split after a \x escape so a following letter such as "C", "e" or "A" is not read
  // as another hex digit.
  const Conversion cases[] = {
      {"°C", 1252,
       "\xB0"
       "C",
       true},
      {"°F µs", 1251,
       "\xB0"
       "F \xB5s",
       true},
      {"°C", 1250,
       "\xB0"
       "C",
       true},
      {"Slovenská", 1250, "Slovensk\xE1", true},
      {"Türkçe", 1252,
       "T\xFCrk\xE7"
       "e",
       true},
      {"Łódź", 1250,
       "\xA3\xF3"
       "d\x9F",
       true},
      {"Привет", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", true},
      {"Привет", 1252, "??????", false},  // letters the code page lacks
      {"año", 1250, "a?o", false},
      {"a\xFF"
       "b",
       1252, "a?b", false},  // not UTF-8
      {"\xE2"
       "A",
       1252, "?A", false},            // a broken sequence keeps what follows
      {"a\xC3", 1252, "a?", false},   // cut off at the end
      {"plain", 437, "plain", true},  // unknown code page: ASCII only
      {"é", 437, "?", false},
      {"", 1251, "", true},
  };
  for (const Conversion& c : cases) {
    CodePageText out = ToCodePage(c.utf8, c.codePage);
    EXPECT_EQ(out.bytes, c.bytes) << c.utf8 << " -> " << c.codePage;
    EXPECT_EQ(out.lossless, c.lossless) << c.utf8 << " -> " << c.codePage;
  }
}

TEST(CodePage, ConvertsTheLanguagesBytesBackToUtf8) {
  const Conversion cases[] = {
      {"°C", 1252,
       "\xB0"
       "C",
       true},
      {"Привет", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", true},
      {"Slovenská", 1250, "Slovensk\xE1", true},
      {"a?b", 1252,
       "a\x81"
       "b",
       false},  // a byte the code page leaves undefined
  };
  for (const Conversion& c : cases) {
    CodePageText out = FromCodePage(c.bytes, c.codePage);
    EXPECT_EQ(out.bytes, c.utf8) << c.codePage << " -> " << c.utf8;
    EXPECT_EQ(out.lossless, c.lossless) << c.codePage << " -> " << c.utf8;
  }
}

void ExpectRoundTrip(TextEntries entries, int codePage, const char* table) {
  for (const TextEntry& entry : entries) {
    CodePageText out = ToCodePage(entry.text, codePage);
    // Both the flag and the text read back are checked, so a character swapped for another with
    // the flag still set fails too.
    EXPECT_TRUE(out.lossless) << table << ", slot " << entry.id << " -> " << codePage;
    EXPECT_EQ(FromCodePage(out.bytes, codePage).bytes, entry.text)
        << table << ", slot " << entry.id << " -> " << codePage;
  }
}

TEST(CodePage, EveryTextOfEveryTableConvertsWithoutLoss) {
  LanguageTables tables = BuiltInLanguageTables();
  // English fills whatever a language leaves out, so it must fit every code page.
  for (int codePage : {1250, 1251, 1252}) {
    for (TextEntries part : tables.english) {
      ExpectRoundTrip(part, codePage, "English");
    }
    ExpectRoundTrip(tables.commonDefaults, codePage, "common defaults");
    for (std::string_view list : tables.modelLists) {
      // Model lists are only checked one way, for losing no character.
      EXPECT_TRUE(ToCodePage(list, codePage).lossless) << list;
    }
  }
  // Value 0 is skipped; each other language is checked only against the code page CodePageOf gives
  // it.
  for (int value = 1; value < kLanguageCount; ++value) {
    auto language = static_cast<LanguageId>(value);
    ExpectRoundTrip(tables.translations[value], CodePageOf(language),
                    std::string(LanguageName(language)).c_str());
  }
}

}  // namespace

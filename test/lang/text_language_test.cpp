/*
 * Checks the language lookups against one table of expected values. Each language has three
 * separate numberings: its stored LanguageId value, its position in the alphabetical picker list,
 * and its code page and font character set. The test converts both ways between value, list
 * position and name. It also checks that name matching is exact, and that every lookup outside
 * 0..11 is refused with nullopt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "lang/language.h"

namespace {

// One row of expectations. listPosition is the index into LanguageListItems, which differs from
// the LanguageId value for most languages.
struct LanguageCase {
  LanguageId id;
  int listPosition;
  int codePage;
  int fontCharset;
};

// Rows run in LanguageId value order 0..11. Each list position 0..11 is used exactly once, so
// together the rows cover the whole picker list.
constexpr LanguageCase kLanguages[] = {
    {LanguageId::English, 1, 1252, 1},  {LanguageId::Russian, 8, 1251, 204},
    {LanguageId::Italian, 6, 1252, 1},  {LanguageId::Hungarian, 4, 1250, 1},
    {LanguageId::Spanish, 10, 1252, 1}, {LanguageId::French, 2, 1252, 1},
    {LanguageId::Slovak, 9, 1250, 1},   {LanguageId::Indonesian, 5, 1252, 1},
    {LanguageId::Polish, 7, 1250, 1},   {LanguageId::German, 3, 1252, 1},
    {LanguageId::Czech, 0, 1250, 1},    {LanguageId::Turkish, 11, 1252, 1},
};

TEST(Languages, ListPositionsAndValuesConvertBothWays) {
  for (const LanguageCase& c : kLanguages) {
    SCOPED_TRACE(LanguageName(c.id));
    EXPECT_EQ(ListPositionOf(c.id), c.listPosition);
    EXPECT_EQ(LanguageAtListPosition(c.listPosition), c.id);
    EXPECT_EQ(LanguageListItems()[c.listPosition], LanguageName(c.id));
    EXPECT_EQ(CodePageOf(c.id), c.codePage);
    EXPECT_EQ(FontCharsetOf(c.id), c.fontCharset);
  }
  // Position 3 gives German although German's stored value is 9, so the two numberings must never
  // be mixed.
  EXPECT_EQ(LanguageAtListPosition(3), LanguageId::German);  // "German" is stored as 9
  // Both neighbours of the valid range 0..11 are refused.
  EXPECT_EQ(LanguageAtListPosition(-1), std::nullopt);
  EXPECT_EQ(LanguageAtListPosition(12), std::nullopt);
}

TEST(Languages, TheListIsAlphabeticalAndNamesMatchExactly) {
  auto items = LanguageListItems();
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
  EXPECT_EQ(items[9], "Slovenská");
  EXPECT_EQ(items[11], "Türkçe");
  EXPECT_EQ(LanguageFromName("Slovenská"), LanguageId::Slovak);
  EXPECT_EQ(LanguageFromName("Türkçe"), LanguageId::Turkish);
  // "Poland" is accepted as a second name for Polish. "german" shows the comparison is
  // case-sensitive, and "Slovensk" shows a prefix does not match.
  EXPECT_EQ(LanguageFromName("Poland"), LanguageId::Polish);
  EXPECT_EQ(LanguageFromName("german"), std::nullopt);
  EXPECT_EQ(LanguageFromName("Slovensk"), std::nullopt);
}

TEST(Languages, StoredValuesOutsideTheTableAreRefused) {
  // Stored values 0..11 are valid, and the ends of that range are checked on both sides.
  EXPECT_EQ(LanguageFromValue(0), LanguageId::English);
  EXPECT_EQ(LanguageFromValue(11), LanguageId::Turkish);
  EXPECT_EQ(LanguageFromValue(12), std::nullopt);
  EXPECT_EQ(LanguageFromValue(-1), std::nullopt);
}

}  // namespace

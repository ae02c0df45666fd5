#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lang/language_tables.h"

// Checks every built-in translation against English for the parts a translator must not change.
// A table still empty passes; a table being filled must already keep these rules.

namespace {

constexpr int kMostSlotsLeftToEnglish = 25;

// The English text of every slot a language table may translate (what English and the common
// defaults assign, later parts winning), without the empty description of code 0.
std::map<TextId, std::string_view> EnglishSlots(const LanguageTables& tables) {
  std::map<TextId, std::string_view> english;
  auto assign = [&english](TextEntries entries) {
    for (const TextEntry& entry : entries) {
      english[entry.id] = entry.text;
    }
  };
  for (TextEntries part : tables.english) {
    assign(part);
  }
  assign(tables.commonDefaults);
  english.erase(TX_DTC_NONE);
  return english;
}

// "caption,width;caption,width;" with an optional last caption that the page gives a width.
bool IsColumnLayout(std::string_view text) {
  for (std::size_t comma = text.find(','); comma != std::string_view::npos;
       comma = text.find(',', comma + 1)) {
    std::size_t end = comma + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
    }
    if (end > comma + 1 && end < text.size() && text[end] == ';') {
      return true;
    }
  }
  return false;
}

// The pieces between ',' and ';', each with the separator that ends it ('\0' for the last).
struct LayoutPiece {
  std::string_view text;
  char separator;
};

std::vector<LayoutPiece> LayoutPieces(std::string_view text) {
  std::vector<LayoutPiece> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',' || text[i] == ';') {
      pieces.push_back({text.substr(start, i - start), text[i]});
      start = i + 1;
    }
  }
  pieces.push_back({text.substr(start), '\0'});
  return pieces;
}

std::string Separators(const std::vector<LayoutPiece>& pieces) {
  std::string separators;
  for (const LayoutPiece& piece : pieces) {
    separators += piece.separator;
  }
  return separators;
}

// Separators and widths (the pieces after a comma) must match exactly; captions must be there.
void ExpectSameLayout(std::string_view english, std::string_view translated) {
  std::vector<LayoutPiece> want = LayoutPieces(english);
  std::vector<LayoutPiece> got = LayoutPieces(translated);
  if (Separators(got) != Separators(want)) {
    ADD_FAILURE() << "columns or separators differ: " << translated;
    return;
  }
  for (std::size_t i = 0; i < want.size(); ++i) {
    bool isWidth = i > 0 && want[i - 1].separator == ',';
    if (isWidth || want[i].text.empty()) {
      EXPECT_EQ(got[i].text, want[i].text) << translated;
    } else {
      EXPECT_FALSE(got[i].text.empty()) << "empty caption: " << translated;
    }
  }
}

// "\r\n", "\n\r", "\r" and "\n" in order of appearance (pairs taken greedily).
std::vector<std::string_view> LineBreaks(std::string_view text) {
  std::vector<std::string_view> breaks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      continue;
    }
    bool pair = i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') &&
                text[i + 1] != text[i];
    breaks.push_back(text.substr(i, pair ? 2 : 1));
    i += pair ? 1 : 0;
  }
  return breaks;
}

std::size_t LeadingBlanks(std::string_view text) {
  std::size_t n = text.find_first_not_of(' ');
  return n == std::string_view::npos ? text.size() : n;
}

std::size_t TrailingBlanks(std::string_view text) {
  std::size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? text.size() : text.size() - 1 - n;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class Translations : public ::testing::TestWithParam<int> {
 protected:
  LanguageId Language() const { return static_cast<LanguageId>(GetParam()); }
  TextEntries Table() const { return tables_.translations[GetParam()]; }

  LanguageTables tables_ = BuiltInLanguageTables();
  std::map<TextId, std::string_view> english_ = EnglishSlots(tables_);
};

TEST(TranslationRules, TheFiveColumnLayoutsAreFoundAndParsed) {
  std::map<TextId, std::string_view> english = EnglishSlots(BuiltInLanguageTables());
  std::set<TextId> layouts;
  for (const auto& [id, text] : english) {
    if (IsColumnLayout(text)) {
      layouts.insert(id);
    }
  }
  EXPECT_EQ(layouts,
            (std::set<TextId>{TX_ABS_COLUMNS, TX_FREEZE_CODE_COLUMNS, TX_FREEZE_FRAME_COLUMNS,
                              TX_ITEM_CODES_FAILURE_COLUMNS, TX_ITEM_CODES_SNAPSHOT_COLUMNS}));

  // The checks themselves catch what a careless translation does.
  EXPECT_NONFATAL_FAILURE(ExpectSameLayout("A:,60;B:,800;", "A:,60;B:,80;"), "");
  EXPECT_NONFATAL_FAILURE(ExpectSameLayout("A:,60;B:", "A:,60;B:,890;"), "");
  EXPECT_NONFATAL_FAILURE(ExpectSameLayout("A:,60;B:,800;", "A:,60;,800;"), "");
  EXPECT_NONFATAL_FAILURE(ExpectSameLayout("A:,60;B:,800;", "A, b:,60;B:,800;"), "");
  EXPECT_NONFATAL_FAILURE(ExpectSameLayout("A:,60;B:,800;", "A:;60,B:,800;"), "");
  ExpectSameLayout("Error No.:,60;Detected failure condition:", "Ошибка №:,60;Неисправность:");
  EXPECT_EQ(LineBreaks("a\n\rb\n\r\rc\r\n \r\nd\n"),
            (std::vector<std::string_view>{"\n\r", "\n\r", "\r", "\r\n", "\r\n", "\n"}));
  EXPECT_EQ(LeadingBlanks("  x "), 2u);
  EXPECT_EQ(TrailingBlanks("  x "), 1u);
}

TEST_P(Translations, KeepLayoutsLineBreaksBlanksAndAddresses) {
  for (const TextEntry& entry : Table()) {
    auto english = english_.find(entry.id);
    if (english == english_.end() || entry.text.empty()) {
      continue;  // reported by the slot test below, or left to English
    }
    const std::string_view want = english->second;
    SCOPED_TRACE(testing::Message() << LanguageName(Language()) << ", slot " << entry.id);
    if (IsColumnLayout(want)) {
      ExpectSameLayout(want, entry.text);
    }
    EXPECT_EQ(LineBreaks(entry.text), LineBreaks(want)) << entry.text;
    EXPECT_EQ(LeadingBlanks(entry.text), LeadingBlanks(want)) << entry.text;
    EXPECT_EQ(TrailingBlanks(entry.text), TrailingBlanks(want)) << entry.text;
    if (EndsWith(want, kSupportEmail)) {
      EXPECT_TRUE(EndsWith(entry.text, kSupportEmail)) << entry.text;
    }
    if (want == kMakerWebAddress) {
      EXPECT_EQ(entry.text, want);
    }
  }
}

TEST_P(Translations, FillEnglishSlotsOnceAndLeaveAtMost25ToEnglish) {
  std::set<TextId> filled;
  for (const TextEntry& entry : Table()) {
    SCOPED_TRACE(testing::Message() << LanguageName(Language()) << ", slot " << entry.id);
    // Model lists, the plain title and unit labels are set after the table and would be lost.
    EXPECT_TRUE(english_.count(entry.id)) << "not a slot of the language tables";
    if (!entry.text.empty()) {
      EXPECT_TRUE(filled.insert(entry.id).second) << "assigned twice";
    }
  }
  if (Table().empty()) {
    return;  // not translated yet
  }
  std::size_t leftToEnglish = 0;
  for (const auto& [id, text] : english_) {
    leftToEnglish += filled.count(id) == 0 ? 1 : 0;
  }
  EXPECT_LE(leftToEnglish, static_cast<std::size_t>(kMostSlotsLeftToEnglish))
      << LanguageName(Language()) << " leaves " << leftToEnglish << " of " << english_.size()
      << " slots to English";
}

// Test names in ASCII, by LanguageId value.
constexpr const char* kTestNames[kLanguageCount] = {"English", "Russian", "Italian", "Hungarian",
                                                    "Spanish", "French",  "Slovak",  "Indonesian",
                                                    "Polish",  "German",  "Czech",   "Turkish"};

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Translations, ::testing::Range(1, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(kTestNames[param.param]);
                         });

}  // namespace

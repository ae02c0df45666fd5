#pragma once

#include <array>
#include <string>

#include "lang/language.h"
#include "lang/language_tables.h"
#include "lang/text_id.h"
#include "settings/user_settings.h"

// Appended to TX_TITLE after every language change.
inline constexpr char kVersionSuffix[] = " V2.0.3.2";

// The store of every text the user sees, for the active language, with one refresh flag per
// window group. Texts are UTF-8; CodePageOf(CurrentLanguage()) names the bytes for CSV and PDF.
class TextTable {
 public:
  // Created empty; ApplyLanguage fills it.
  explicit TextTable(LanguageTables tables = BuiltInLanguageTables());

  // Fills every slot for `language`: English, the common defaults, the language's own table,
  // the title with its version, the model lists and the unit labels from `settings`. Marks
  // every group for relabelling. An unknown language value is taken as English.
  void ApplyLanguage(LanguageId language, const UserSettings& settings);

  const std::string& Text(TextId id) const;
  // The description of trouble code `number` (P0115 -> 115); empty for a code without one.
  const std::string& TroubleCodeDescription(int number) const;

  LanguageId CurrentLanguage() const { return language_; }
  // 204 while Russian is active, else 1: the character set of the fonts created now.
  int FontCharset() const { return fontCharset_; }

  // True when the group's texts changed since its window last called MarkRefreshed.
  bool IsRefreshPending(TextGroup group) const;
  void MarkRefreshed(TextGroup group);

 private:
  void Assign(TextEntries entries, bool skipEmpty);
  void FillUnitLabels(const UserSettings& settings);

  LanguageTables tables_;
  std::array<std::string, kTextIdCount + 1> slots_;  // the last one stays empty
  std::array<bool, kTextGroupCount> refreshPending_{};
  LanguageId language_ = LanguageId::English;
  int fontCharset_ = 1;
};

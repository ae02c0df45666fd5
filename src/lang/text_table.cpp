/*
 * Builds every user-visible text for the active language in a fixed array of slots that callers
 * read by id. ApplyLanguage layers the English parts, the common defaults and then the non-empty
 * translations, so each later layer overrides the earlier one, and then derives the title, model
 * lists and unit labels from the filled slots. Windows poll their group's refresh flag and clear
 * it once they have relabelled.
 */
#include "lang/text_table.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

TextTable::TextTable(LanguageTables tables) : tables_(std::move(tables)) {}

void TextTable::ApplyLanguage(LanguageId language, const UserSettings& settings) {
  if (!LanguageFromValue(static_cast<int>(language))) {
    language = LanguageId::English;
  }
  language_ = language;
  // Reset on every call so that switching from a language with its own charset back to English
  // restores 1.
  fontCharset_ = 1;
  for (TextEntries part : tables_.english) {
    Assign(part, false);
  }
  Assign(tables_.commonDefaults, false);
  if (language != LanguageId::English) {
    // An empty translation is a slot the translator has not filled: it keeps its English text.
    Assign(tables_.translations[static_cast<std::size_t>(language)], true);
    fontCharset_ = FontCharsetOf(language);
  }
  // The title is assigned afresh above, so the version is appended exactly once.
  slots_[TX_TITLE_PLAIN] = slots_[TX_TITLE];
  slots_[TX_TITLE] += kVersionSuffix;
  for (int i = 0; i < kModelListCount; ++i) {
    slots_[TX_MODELS_LIST_1 + i] = tables_.modelLists[i];
  }
  FillUnitLabels(settings);
  refreshPending_.fill(true);
}

void TextTable::Assign(TextEntries entries, bool skipEmpty) {
  for (const TextEntry& entry : entries) {
    // Ids at or past kTextIdCount are dropped, which keeps the last slot empty for Text's
    // fallback.
    if (entry.id >= kTextIdCount || (skipEmpty && entry.text.empty())) {
      continue;
    }
    slots_[entry.id] = entry.text;
  }
}

void TextTable::FillUnitLabels(const UserSettings& settings) {
  // A setting outside its list leaves the label as it was.
  auto pick = [this](TextId label, std::uint8_t setting, std::initializer_list<TextId> choices) {
    if (setting < choices.size()) {
      // Copies an already assigned slot, so this must run after Assign: a PressureUnit of 2 picks
      // TX_SET_INHG.
      slots_[label] = slots_[choices.begin()[setting]];
    }
  };
  pick(TX_UNIT_SPEED, settings.SpeedUnit(), {TX_SET_KMH, TX_SET_MPH});
  pick(TX_UNIT_TEMPERATURE, settings.TemperatureUnit(), {TX_SET_CELSIUS, TX_SET_FAHRENHEIT});
  pick(TX_UNIT_PRESSURE, settings.PressureUnit(),
       {TX_SET_KPA, TX_SET_MMHG, TX_SET_INHG, TX_SET_PSIG});
  pick(TX_UNIT_AIRFLOW, settings.AirflowUnit(),
       {TX_SET_GRAMS_PER_SECOND, TX_SET_POUNDS_PER_MINUTE});
}

const std::string& TextTable::Text(TextId id) const {
  // An out-of-range id reads the spare empty slot instead of past the array.
  return slots_[id < kTextIdCount ? id : kTextIdCount];
}

const std::string& TextTable::TroubleCodeDescription(int number) const {
  // Codes without their own text id fall back to the TX_DTC_NONE slot.
  return slots_[TroubleCodeTextId(number).value_or(TX_DTC_NONE)];
}

bool TextTable::IsRefreshPending(TextGroup group) const {
  return refreshPending_[static_cast<std::size_t>(group)];
}

void TextTable::MarkRefreshed(TextGroup group) {
  refreshPending_[static_cast<std::size_t>(group)] = false;
}

/*
 * Gathers the compiled-in parts into one LanguageTables: the English window, page and trouble-code
 * parts in that order, the common defaults, one translation span per other language, and the model
 * lists.
 */
#include "lang/language_tables.h"

LanguageTables BuiltInLanguageTables() {
  LanguageTables tables;
  tables.english = {EnglishWindowTexts(), EnglishPageTexts(), EnglishTroubleCodeTexts()};
  tables.commonDefaults = CommonDefaultTexts();
  // translations[0], which is English, keeps its value-initialised empty span; no set call fills
  // it.
  auto set = [&tables](LanguageId language, TextEntries entries) {
    tables.translations[static_cast<int>(language)] = entries;
  };
  set(LanguageId::Russian, RussianTexts());
  set(LanguageId::Italian, ItalianTexts());
  set(LanguageId::Hungarian, HungarianTexts());
  set(LanguageId::Spanish, SpanishTexts());
  set(LanguageId::French, FrenchTexts());
  set(LanguageId::Slovak, SlovakTexts());
  set(LanguageId::Indonesian, IndonesianTexts());
  set(LanguageId::Polish, PolishTexts());
  set(LanguageId::German, GermanTexts());
  set(LanguageId::Czech, CzechTexts());
  set(LanguageId::Turkish, TurkishTexts());
  tables.modelLists = ModelListTexts();
  return tables;
}

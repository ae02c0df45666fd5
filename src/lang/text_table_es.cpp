#include <initializer_list>

#include "lang/language_tables.h"

// Spanish texts, UTF-8 here, written out in code page 1252. A slot left out shows its English
// text.
TextEntries SpanishTexts() {
  static constexpr std::initializer_list<TextEntry> kTexts = {
      // {TX_CONNECT, "..."},
  };
  return {kTexts.begin(), kTexts.size()};
}

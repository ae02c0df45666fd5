#include <vector>

#include "lang/language_tables.h"

// Turkish texts, UTF-8 here, written out in code page 1252. A slot left out shows its English
// text.
// The Turkish table keeps to letters that code page 1252 has.
TextEntries TurkishTexts() {
  static const std::vector<TextEntry> kTexts = {
      // {TX_CONNECT, "..."},
  };
  return kTexts;
}

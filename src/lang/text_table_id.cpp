#include <vector>

#include "lang/language_tables.h"

// Indonesian texts, UTF-8 here, written out in code page 1252. A slot left out shows its English
// text.
TextEntries IndonesianTexts() {
  static const std::vector<TextEntry> kTexts = {
      // {TX_CONNECT, "..."},
  };
  return kTexts;
}

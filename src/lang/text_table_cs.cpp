#include <vector>

#include "lang/language_tables.h"

// Czech texts, UTF-8 here, written out in code page 1250. A slot left out shows its English
// text.
TextEntries CzechTexts() {
  static const std::vector<TextEntry> kTexts = {
      // {TX_CONNECT, "..."},
  };
  return kTexts;
}

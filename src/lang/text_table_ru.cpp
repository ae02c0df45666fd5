#include <vector>

#include "lang/language_tables.h"

// Russian texts, UTF-8 here, written out in code page 1251. A slot left out shows its English
// text.
TextEntries RussianTexts() {
  static const std::vector<TextEntry> kTexts = {
      // {TX_CONNECT, "..."},
  };
  return kTexts;
}

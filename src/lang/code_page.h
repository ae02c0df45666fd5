#pragma once

#include <string>
#include <string_view>

// Text in one of the Windows code pages 1250, 1251 or 1252, and whether it says all the input
// said. Characters the code page lacks (and bytes that are not UTF-8) become "?".
struct CodePageText {
  std::string bytes;
  bool lossless = true;
};

// UTF-8 -> the code page's bytes, for the files that carry them (CSV, PDF). Any other code page
// number gives every non-ASCII character as "?".
CodePageText ToCodePage(std::string_view utf8, int codePage);

// The code page's bytes -> UTF-8 (bytes the code page leaves undefined become "?").
CodePageText FromCodePage(std::string_view bytes, int codePage);

// Whether the code page is one of 1250, 1251 and 1252.
bool IsSupportedCodePage(int codePage);

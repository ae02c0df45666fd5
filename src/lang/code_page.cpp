#include "lang/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace {

const char* IconvName(int codePage) {
  switch (codePage) {
    case 1250:
      return "CP1250";
    case 1251:
      return "CP1251";
    case 1252:
      return "CP1252";
    default:
      return nullptr;
  }
}

// How many bytes of `in` the character at its start spans: a whole UTF-8 sequence, or one
// byte that starts none (a broken sequence stops at the first byte that does not continue it).
std::size_t Utf8CharLength(const char* in, std::size_t left) {
  auto lead = static_cast<unsigned char>(in[0]);
  std::size_t expected = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
  }
  std::size_t n = 1;
  while (n < expected && n < left && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80) {
    ++n;
  }
  return n;
}

// Converts with iconv; each character it cannot take becomes "?". `skip` says how many input
// bytes that character spans.
template <typename SkipFn>
CodePageText Convert(std::string_view input, const char* to, const char* from, SkipFn skip) {
  CodePageText result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.lossless = false;
    result.bytes.assign(input.size(), '?');
    return result;
  }
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char buffer[256];
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    result.bytes.append(buffer, static_cast<std::size_t>(out - buffer));
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) {
      continue;
    }
    // EILSEQ (not representable or not valid input) or EINVAL (cut-off sequence at the end).
    result.lossless = false;
    result.bytes += '?';
    std::size_t n = skip(in, inLeft);
    in += n;
    inLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return result;
}

}  // namespace

bool IsSupportedCodePage(int codePage) {
  return IconvName(codePage) != nullptr;
}

CodePageText ToCodePage(std::string_view utf8, int codePage) {
  const char* name = IconvName(codePage);
  if (name == nullptr) {
    name = "ASCII";
  }
  return Convert(utf8, name, "UTF-8", Utf8CharLength);
}

CodePageText FromCodePage(std::string_view bytes, int codePage) {
  const char* name = IconvName(codePage);
  if (name == nullptr) {
    name = "ASCII";
  }
  return Convert(bytes, "UTF-8", name, [](const char*, std::size_t) { return std::size_t{1}; });
}

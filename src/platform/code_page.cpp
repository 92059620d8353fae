#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace {

std::string IconvName(uint32_t codePage) {
  if (codePage == 0) codePage = KIT_CURRENT_CODE_PAGE;
  if (codePage == 65001) return "UTF-8";
  char name[16];
  std::snprintf(name, sizeof(name), "CP%u", static_cast<unsigned>(codePage));
  return name;
}

// Converts all of `input`; stops at the first byte that does not convert.
bool ConvertStrict(const std::string& to, const std::string& from, const std::string& input,
                   std::string* out) {
  out->clear();
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  bool ok = true;
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out->append(buffer, sizeof(buffer) - outLeft);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool IsLeadByte(uint8_t byte, int charset) {
  if (charset == 0 || charset == 1) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return byte >= 0x80;
}

char ToUpperA(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool WideToCodePage(const std::wstring& text, uint32_t codePage, std::string* out) {
  std::string utf32;
  utf32.reserve(text.size() * 4);
  for (wchar_t c : text) {
    uint32_t v = static_cast<uint32_t>(c);
    for (int b = 0; b < 4; ++b) utf32 += static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  return ConvertStrict(IconvName(codePage), "UTF-32LE", utf32, out);
}

bool CodePageToWide(const std::string& text, uint32_t codePage, std::wstring* out) {
  std::string utf32;
  bool ok = ConvertStrict("UTF-32LE", IconvName(codePage), text, &utf32);
  out->clear();
  for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(utf32[i + b])) << (8 * b);
    out->push_back(static_cast<wchar_t>(v));
  }
  return ok;
}

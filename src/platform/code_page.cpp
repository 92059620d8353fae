#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <utility>

namespace {

uint32_t ResolveCodePage(uint32_t codePage) { return codePage == 0 ? KIT_CURRENT_CODE_PAGE : codePage; }

std::string IconvName(uint32_t codePage) {
  if (codePage == 65001) return "UTF-8";
  char name[16];
  std::snprintf(name, sizeof(name), "CP%u", static_cast<unsigned>(codePage));
  return name;
}

// Code pages whose bytes 0x00-0x7F are the same characters as ASCII: the
// Windows ANSI and East Asian ones, their DOS forebears and UTF-8. Names that
// are plain ASCII (nearly all asset names) convert in these without iconv.
bool KeepsAscii(uint32_t codePage) {
  switch (codePage) {
    case 437:
    case 850:
    case 852:
    case 866:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 65001: return true;
    default: return false;
  }
}

// Opening a converter makes glibc load (and closing it unload) the code
// page's module, which costs far more than converting a name; each thread
// keeps the converters it opened for the life of the thread.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& entry : open_) {
      if (entry.second != kNone) iconv_close(entry.second);
    }
  }
  // A converter in its initial state, or kNone when the pair is unknown.
  iconv_t Get(uint32_t to, uint32_t from) {
    auto key = std::make_pair(to, from);
    auto it = open_.find(key);
    if (it == open_.end()) {
      iconv_t cd = iconv_open(Name(to).c_str(), Name(from).c_str());
      it = open_.emplace(key, cd).first;
    }
    if (it->second != kNone) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    return it->second;
  }
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  // UTF-32LE is written as code page 0 in the keys.
  static constexpr uint32_t kUtf32 = 0;

 private:
  static std::string Name(uint32_t codePage) { return codePage == kUtf32 ? "UTF-32LE" : IconvName(codePage); }
  std::map<std::pair<uint32_t, uint32_t>, iconv_t> open_;
};

iconv_t Converter(uint32_t to, uint32_t from) {
  thread_local ConverterCache cache;
  return cache.Get(to, from);
}

// Converts all of `input`; stops at the first byte that does not convert.
bool ConvertStrict(uint32_t to, uint32_t from, const std::string& input, std::string* out) {
  out->clear();
  iconv_t cd = Converter(to, from);
  if (cd == ConverterCache::kNone) return false;
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out->append(buffer, sizeof(buffer) - outLeft);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
  }
  return true;
}

}  // namespace

bool IsLeadByte(uint8_t byte, int charset) {
  if (charset == 0 || charset == 1) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return byte >= 0x80;
}

char ToUpperA(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool WideToCodePage(const std::wstring& text, uint32_t codePage, std::string* out) {
  codePage = ResolveCodePage(codePage);
  if (KeepsAscii(codePage)) {
    bool ascii = true;
    for (wchar_t c : text) ascii = ascii && static_cast<uint32_t>(c) < 0x80;
    if (ascii) {
      out->assign(text.begin(), text.end());
      return true;
    }
  }
  std::string utf32;
  utf32.reserve(text.size() * 4);
  for (wchar_t c : text) {
    uint32_t v = static_cast<uint32_t>(c);
    for (int b = 0; b < 4; ++b) utf32 += static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  return ConvertStrict(codePage, ConverterCache::kUtf32, utf32, out);
}

bool CodePageToWide(const std::string& text, uint32_t codePage, std::wstring* out) {
  codePage = ResolveCodePage(codePage);
  if (KeepsAscii(codePage)) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
    if (ascii) {
      out->assign(text.begin(), text.end());
      return true;
    }
  }
  std::string utf32;
  bool ok = ConvertStrict(ConverterCache::kUtf32, codePage, text, &utf32);
  out->clear();
  for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(utf32[i + b])) << (8 * b);
    out->push_back(static_cast<wchar_t>(v));
  }
  return ok;
}

/*
 * Converts text between wide strings, UTF-8, UTF-16LE and code page 932 through iconv, with
 * UTF-32LE always on the wide side. Wide text goes out as its raw wchar_t bytes and comes back by
 * rebuilding four little-endian bytes per character, so both directions take wchar_t as four
 * bytes. A bad sequence does not stop a conversion: it is skipped one input unit at a time and
 * replaced.
 */
#include "platform/text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Runs iconv over the whole input, replacing each byte that does not convert
// with `replacement` (already in the target encoding) and going on.
std::string ConvertWithIconv(const char* to, const char* from, const std::string& input, const std::string& replacement,
                             size_t inputUnit) {
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open the pair of encodings, the result is an empty string, not a partial
  // one.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Appended after every call, even a failing one, because iconv has already moved `in` on and
    // written whatever converted before it stopped.
    out.append(buffer, sizeof(buffer) - outLeft);
    // E2BIG only means the 4096-byte buffer filled, so the loop drains it and calls again; any
    // other error leaves `in` at the bad sequence.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Invalid or incomplete sequence: skip one input unit and mark it.
      size_t skip = inLeft < inputUnit ? inLeft : inputUnit;
      in += skip;
      inLeft -= skip;
      out += replacement;
      // Clears the conversion state so that nothing left from the skipped bytes carries into the
      // rest of the input.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string WideBytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

std::wstring BytesToWide(const std::string& bytes) {
  std::wstring out(bytes.size() / sizeof(wchar_t), L'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    uint32_t c = 0;
    // Bytes 41 00 00 00 give 0x41; the division above drops a trailing group of fewer than four
    // bytes.
    for (size_t b = 0; b < 4; ++b) c |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i * 4 + b])) << (8 * b);
    out[i] = static_cast<wchar_t>(c);
  }
  return out;
}

// U+FFFD as one UTF-32LE unit, the replacement for every conversion into wide text.
const std::string kReplacementWide = WideBytes(L"\uFFFD");

}  // namespace

std::string WideToUtf8(const std::wstring& text) {
  // Each wide character is one 4-byte unit, so a bad character is skipped whole and becomes '?'.
  return ConvertWithIconv("UTF-8", "UTF-32LE", WideBytes(text), "?", 4);
}

std::wstring Utf8ToWide(const std::string& text) {
  return BytesToWide(ConvertWithIconv("UTF-32LE", "UTF-8", text, kReplacementWide, 1));
}

std::vector<uint8_t> WideToUtf16Le(const std::wstring& text) {
  // The replacement is '?' already written as one UTF-16LE unit.
  std::string bytes = ConvertWithIconv("UTF-16LE", "UTF-32LE", WideBytes(text), std::string("?\0", 2), 4);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::wstring Utf16LeToWide(const uint8_t* bytes, size_t byteCount) {
  // Drops an odd trailing byte so the input holds whole 16-bit units: 5 bytes become 4.
  std::string input(reinterpret_cast<const char*>(bytes), byteCount & ~static_cast<size_t>(1));
  return BytesToWide(ConvertWithIconv("UTF-32LE", "UTF-16LE", input, kReplacementWide, 2));
}

std::wstring Cp932ToWide(const std::string& bytes) {
  return BytesToWide(ConvertWithIconv("UTF-32LE", "CP932", bytes, kReplacementWide, 1));
}

std::string WideToCp932(const std::wstring& text) {
  return ConvertWithIconv("CP932", "UTF-32LE", WideBytes(text), "?", 4);
}

// Fonts, text drawing, text-file reading and the one release operation.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/backend.h"
#include "platform/backend3d.h"
#include "platform/file_access.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/text_codec.h"

namespace {

// The type DefaultFont is built with, and the one CreateFontToHandle uses when given a negative
// type.
int gDefaultFontType = 0;
int gDefaultFont = -1;  // backend id, created on first use
constexpr int kDefaultFontSize = 16;

// Built lazily with an empty face at size 16; if the backend fails, the id stays negative and the
// next call tries again.
int DefaultFont() {
  if (gDefaultFont < 0) {
    gDefaultFont = GetRenderBackend()->CreateFont(L"", kDefaultFontSize, 4, gDefaultFontType, -1, false);
  }
  return gDefaultFont;
}

// Decodes a text file: UTF-16LE when it starts with a byte order mark,
// otherwise code page 932.
std::wstring DecodeText(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    return Utf16LeToWide(bytes.data() + 2, bytes.size() - 2);
  // A UTF-8 byte order mark is recognised too; each mark is dropped before decoding, while code
  // page 932 text has none to drop.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return Utf8ToWide(std::string(bytes.begin() + 3, bytes.end()));
  }
  return Cp932ToWide(std::string(bytes.begin(), bytes.end()));
}

// A reader over the wide text of a file for the formatted scan.
struct TextCursor {
  // Both members refer into the handle entry, so whatever a scan consumes moves the file's read
  // position for later scans and line reads.
  const std::wstring& text;
  size_t& pos;
  bool AtEnd() const { return pos >= text.size(); }
  wchar_t Peek() const { return text[pos]; }
  void SkipSpace() {
    while (!AtEnd() && std::iswspace(static_cast<wint_t>(Peek()))) ++pos;
  }
};

// For example, "  -42x" gives -42 and leaves the cursor on x, and "99999999999" gives INT_MAX.
bool ScanInt(TextCursor& in, int* out) {
  in.SkipSpace();
  size_t start = in.pos;
  if (!in.AtEnd() && (in.Peek() == L'-' || in.Peek() == L'+')) ++in.pos;
  size_t digits = in.pos;
  long long value = 0;
  while (!in.AtEnd() && in.Peek() >= L'0' && in.Peek() <= L'9') {
    // Digits past this size still advance the cursor but no longer accumulate, so the long long
    // cannot overflow before the clamp below.
    if (value < 100000000000LL) value = value * 10 + (in.Peek() - L'0');
    ++in.pos;
  }
  // A sign with no digits after it puts the position back after the skipped space and reads
  // nothing.
  if (in.pos == digits) {
    in.pos = start;
    return false;
  }
  if (in.text[start] == L'-') value = -value;
  // Numbers past an int's range read as its nearest end.
  value = std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX);
  if (out) *out = static_cast<int>(value);
  return true;
}

bool ScanFloat(TextCursor& in, double* out) {
  in.SkipSpace();
  const wchar_t* begin = in.text.c_str() + in.pos;
  wchar_t* end = nullptr;
  double value = std::wcstod(begin, &end);
  // wcstod takes the longest prefix it can; when it takes none, the position stays after the
  // skipped space.
  if (end == begin) return false;
  in.pos += static_cast<size_t>(end - begin);
  if (out) *out = value;
  return true;
}

// A token of at most 255 characters up to white space.
bool ScanToken(TextCursor& in, wchar_t* out) {
  in.SkipSpace();
  if (in.AtEnd()) return false;
  size_t n = 0;
  while (!in.AtEnd() && !std::iswspace(static_cast<wint_t>(in.Peek()))) {
    // Characters past 255 are consumed but not stored, so `out` must hold 256 wide characters; a
    // null `out` just skips the token.
    if (out && n < 255) out[n] = in.Peek();
    ++n;
    ++in.pos;
  }
  if (out) out[n < 255 ? n : 255] = L'\0';
  return true;
}

}  // namespace

// The two unnamed ints are ignored; a null face, a size of 0 or less, or a negative type falls
// back to the empty face, 16 and the default type.
int CreateFontToHandle(const wchar_t* face, int size, int thickness, int fontType, int, int edgeSize, int italic, int) {
  int id = GetRenderBackend()->CreateFont(face ? face : L"", size > 0 ? size : kDefaultFontSize, thickness,
                                          fontType < 0 ? gDefaultFontType : fontType, edgeSize, italic != 0);
  if (id < 0) return -1;
  HandleEntry entry;
  entry.kind = HandleKind::Font;
  entry.backendId = id;
  return NewHandle(entry);
}

int SetDefaultFontType(int fontType) {
  // Destroying the cached font makes DefaultFont build one of the new type on its next use;
  // setting the same type keeps the font.
  if (fontType != gDefaultFontType && gDefaultFont >= 0) {
    GetRenderBackend()->DestroyFont(gDefaultFont);
    gDefaultFont = -1;
  }
  gDefaultFontType = fontType;
  return 0;
}

int DrawTextWithFont(int x, int y, const wchar_t* text, uint32_t color, int fontHandle, uint32_t edgeColor) {
  HandleEntry* font = FindHandle(fontHandle, HandleKind::Font);
  if (!font || !text) return -1;
  GetRenderBackend()->DrawText(font->backendId, x, y, text, color, edgeColor, CurrentDrawState());
  return 0;
}

int DrawFormattedText(int x, int y, uint32_t color, const wchar_t* format, ...) {
  if (!format) return -1;
  wchar_t buffer[1024];
  va_list args;
  va_start(args, format);
  // vswprintf returns a negative count when the text needs more than 1023 characters, so such text
  // draws nothing and the call returns -1.
  int n = std::vswprintf(buffer, sizeof(buffer) / sizeof(buffer[0]), format, args);
  va_end(args);
  if (n < 0) return -1;
  // Always the default font, with edge colour 0.
  GetRenderBackend()->DrawText(DefaultFont(), x, y, buffer, color, 0, CurrentDrawState());
  return 0;
}

int GetTextWidth(const wchar_t* text, int length, int fontHandle) {
  HandleEntry* font = FindHandle(fontHandle, HandleKind::Font);
  if (!text) return 0;
  // A negative length measures the whole string; otherwise the shorter of the length and the
  // string is measured, so "abcdef" with 3 measures "abc".
  std::wstring s(
      text, length >= 0 ? std::wcslen(text) < size_t(length) ? std::wcslen(text) : size_t(length) : std::wcslen(text));
  // An unknown font handle measures with the default font instead of failing.
  return GetRenderBackend()->TextWidth(font ? font->backendId : DefaultFont(), s);
}

int OpenFileForRead(const wchar_t* path, int) {
  std::vector<uint8_t> bytes;
  // A failure returns 0, not -1, and records the path, with null kept as "(no path)"; the second
  // argument is ignored.
  if (!path || !KitReadWholeFile(path, &bytes)) {
    RecordFailedKitLoad(path);
    return 0;
  }
  HandleEntry entry;
  entry.kind = HandleKind::TextFile;
  // The whole file is decoded once here; later reads only move readPos through this text.
  entry.text = DecodeText(bytes);
  return NewHandle(entry);
}

// Works in the manner of scanf for %d, %f (float*), %lf (double*) and %s: "3 4.5 abc" with "%d %f
// %s" returns 3.
int ScanFileFormatted(int handle, const wchar_t* format, ...) {
  HandleEntry* file = FindHandle(handle, HandleKind::TextFile);
  if (!file || !format) return -1;
  TextCursor in{file->text, file->readPos};
  va_list args;
  va_start(args, format);
  int converted = 0;
  bool failed = false;
  for (const wchar_t* f = format; *f && !failed; ++f) {
    // White space in the format skips any run of input white space, including an empty one.
    if (std::iswspace(static_cast<wint_t>(*f))) {
      in.SkipSpace();
      continue;
    }
    if (*f != L'%') {
      // A literal must match the next input character exactly, or scanning stops with the count so
      // far.
      if (in.AtEnd() || in.Peek() != *f) failed = true;
      else ++in.pos;
      continue;
    }
    ++f;
    bool isLong = false;
    // The l modifier changes only %f, so %ld reads the same as %d.
    if (*f == L'l') {
      isLong = true;
      ++f;
    }
    // Input that runs out before a conversion ends the scan; the result is -1 only when nothing
    // has been converted yet.
    if (in.AtEnd() || (in.SkipSpace(), in.AtEnd())) {
      if (converted == 0) converted = -1;
      break;
    }
    bool ok = false;
    if (*f == L'd') {
      // The target is taken from the argument list even when the conversion fails; a null target
      // only skips the store.
      ok = ScanInt(in, va_arg(args, int*));
    } else if (*f == L'f') {
      double value = 0;
      if (isLong) {
        double* target = va_arg(args, double*);
        ok = ScanFloat(in, &value);
        if (ok && target) *target = value;
      } else {
        float* target = va_arg(args, float*);
        ok = ScanFloat(in, &value);
        // A value past a float's range reads as its nearest end.
        if (ok && target)
          *target = static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
      }
    } else if (*f == L's') {
      ok = ScanToken(in, va_arg(args, wchar_t*));
    } else {
      break;  // formats the game does not use
    }
    // The first failed conversion stops the scan, and the result counts the conversions made
    // before it.
    if (!ok) failed = true;
    else ++converted;
  }
  va_end(args);
  return converted;
}

int ReadFileLine(int handle, wchar_t* buffer, int bufferSize) {
  HandleEntry* file = FindHandle(handle, HandleKind::TextFile);
  if (!file || !buffer || bufferSize <= 0) return -1;
  // Gives -1 only once all text is consumed, so a last line without a newline is still returned.
  if (file->readPos >= file->text.size()) return -1;
  int n = 0;
  while (file->readPos < file->text.size()) {
    wchar_t c = file->text[file->readPos++];
    // The newline is consumed but not stored, and every carriage return is dropped, so a CR LF
    // ending reads the same as LF.
    if (c == L'\n') break;
    if (c == L'\r') continue;
    // A longer line is cut to bufferSize - 1 characters but consumed whole, so the next call
    // starts on the following line.
    if (n < bufferSize - 1) buffer[n++] = c;
  }
  buffer[n] = L'\0';
  return 0;
}

int IsFileAtEnd(int handle) {
  HandleEntry* file = FindHandle(handle, HandleKind::TextFile);
  // An unknown handle counts as at end, so a read loop over a failed open stops at once.
  return !file || file->readPos >= file->text.size() ? 1 : 0;
}

int DeleteHandle(int handle, int) {
  HandleEntry* entry = FindAnyHandle(handle);
  if (!entry) return -1;
  // Each kind releases its backend object, with a sound stopped before it is destroyed; kinds
  // without one, such as text files, only free the slot.
  switch (entry->kind) {
    case HandleKind::Image:
    case HandleKind::RenderTarget: GetRenderBackend()->DestroyTexture(entry->backendId); break;
    case HandleKind::Sound:
      GetAudioBackend()->StopSound(entry->backendId);
      GetAudioBackend()->DestroySound(entry->backendId);
      break;
    case HandleKind::Font: GetRenderBackend()->DestroyFont(entry->backendId); break;
    // Models are released through the kit handle, not a backend id, while the slot is still in
    // place.
    case HandleKind::Model: ReleaseKitModel(handle); break;
    default: break;
  }
  FreeHandleSlot(handle);
  return 0;
}

// Conversions between the text encodings the game meets: wide text in memory
// (wchar_t), UTF-8 for Linux file names, UTF-16LE in stored files and code
// page 932 in the announce resource, archive names and replay trailers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);

// UTF-16 little-endian as the stored files hold it (no byte order mark).
std::vector<uint8_t> WideToUtf16Le(const std::wstring& text);
std::wstring Utf16LeToWide(const uint8_t* bytes, size_t byteCount);

// Code page 932. Bytes that do not convert become U+FFFD / '?' instead of
// failing the whole text.
std::wstring Cp932ToWide(const std::string& bytes);
std::string WideToCp932(const std::wstring& text);

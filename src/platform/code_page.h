// Narrow text in Windows code pages, as the asset archives store their entry
// names, and the character operations the archive reader needs.
#pragma once

#include <cstdint>
#include <string>

// The code page the platform takes as "current": the game's texts and names
// were written on Japanese Windows, so narrow text without a stated code page
// is code page 932.
constexpr uint32_t KIT_CURRENT_CODE_PAGE = 932;

// Character sets of narrow names: 0 default, 1 Shift-JIS, 2 Korean, 3 Big5,
// 4 GBK. True when `byte` starts a two-byte character in that set.
bool IsLeadByte(uint8_t byte, int charset);
// Upper-cases a to z only; every other byte is returned unchanged.
char ToUpperA(char c);

// Conversions with a code page (0 = the current one). False when a character
// does not convert or the code page is unknown; `out` then holds what did.
bool WideToCodePage(const std::wstring& text, uint32_t codePage, std::string* out);
bool CodePageToWide(const std::string& text, uint32_t codePage, std::wstring* out);

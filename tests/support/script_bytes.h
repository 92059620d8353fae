// The bytes of a conversation script as the game stores them: UTF-16LE after
// a byte order mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_codec.h"

inline std::vector<uint8_t> ScriptBytes(const std::wstring& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  const std::vector<uint8_t> body = WideToUtf16Le(text);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// The archive key: 12 bytes made from the key string, and the XOR scrambling
// that both hides and reveals archive bytes. The packer uses these same
// functions, so archives it writes open with the same key string.
#pragma once

#include <cstdint>

constexpr int ARCHIVE_KEY_SIZE = 12;
// Without a key string every key byte starts as this fill byte.
constexpr uint8_t ARCHIVE_NO_KEY_FILL_BYTE = 0xAA;
// Archives whose magic does not show under the given key are tried once more
// with twelve copies of this byte.
constexpr uint8_t ARCHIVE_FALLBACK_KEY_BYTE = 0x5A;

// Null or an empty string makes the no-key key (an empty string would
// otherwise never fill the 12 bytes).
void MakeArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]);
void MakeFallbackArchiveKey(uint8_t key[ARCHIVE_KEY_SIZE]);
// XORs byte i with key[(position + i) mod 12]; the same call undoes it.
void XorArchiveBytes(void* buffer, uint64_t length, uint64_t position, const uint8_t key[ARCHIVE_KEY_SIZE]);

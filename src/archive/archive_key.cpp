/*
 * Makes the 12-byte archive key and applies the XOR scrambling with it. MakeArchiveKey repeats the
 * key string, or the fill byte when there is none, across the 12 positions and passes each byte
 * through that position's fixed transform. XorArchiveBytes then XORs a buffer with the key,
 * starting in the key cycle at the buffer's position modulo 12, so a stream can be handled in
 * pieces.
 */
#include "archive/archive_key.h"

#include <cstring>

namespace {

// Callers pass n from 1 to 6, so both shifts stay inside the byte.
uint8_t RotateLeft(uint8_t b, int n) { return static_cast<uint8_t>((b << n) | (b >> (8 - n))); }
uint8_t SwapNibbles(uint8_t b) { return RotateLeft(b, 4); }

// One fixed bijective transform per key position: each is built only from
// complements, nibble swaps, rotations and XORs with constants, so no two key
// strings of 12 bytes give the same key.
uint8_t TransformKeyByte(int index, uint8_t b) {
  switch (index) {
    case 0: return static_cast<uint8_t>(~b);
    case 1: return SwapNibbles(b);
    case 2: return static_cast<uint8_t>(b ^ 0x8A);
    case 3: return static_cast<uint8_t>(~SwapNibbles(b));
    case 4: return RotateLeft(static_cast<uint8_t>(b ^ 0x3C), 3);
    case 5: return static_cast<uint8_t>(RotateLeft(b, 1) ^ 0xD5);
    case 6: return static_cast<uint8_t>(~RotateLeft(b, 5));
    case 7: return static_cast<uint8_t>(SwapNibbles(b) ^ 0x61);
    case 8: return RotateLeft(static_cast<uint8_t>(~b), 2);
    case 9: return static_cast<uint8_t>(b ^ 0xF3);
    case 10: return static_cast<uint8_t>(RotateLeft(b, 6) ^ 0x27);
    default: return static_cast<uint8_t>(~(SwapNibbles(b) ^ 0x9E));
  }
}

}  // namespace

// The key string is cycled by position: for "abc", key bytes 0 to 11 come from a, b, c, a, b, c
// and so on. Only the first 12 characters of a longer string count.
void MakeArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]) {
  size_t length = keyString ? std::strlen(keyString) : 0;
  for (int i = 0; i < ARCHIVE_KEY_SIZE; ++i) {
    uint8_t raw = length > 0 ? static_cast<uint8_t>(keyString[i % length]) : ARCHIVE_NO_KEY_FILL_BYTE;
    key[i] = TransformKeyByte(i, raw);
  }
}

// This key replaces the context's key after a failed magic check.
void MakeFallbackArchiveKey(uint8_t key[ARCHIVE_KEY_SIZE]) {
  std::memset(key, ARCHIVE_FALLBACK_KEY_BYTE, ARCHIVE_KEY_SIZE);
}

void XorArchiveBytes(void* buffer, uint64_t length, uint64_t position, const uint8_t key[ARCHIVE_KEY_SIZE]) {
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  // Starting at position 14 begins with key[2], so a piece read at file offset 14 lines up with a
  // scramble of the whole file from 0.
  unsigned k = static_cast<unsigned>(position % ARCHIVE_KEY_SIZE);
  for (uint64_t i = 0; i < length; ++i) {
    bytes[i] ^= key[k];
    if (++k == ARCHIVE_KEY_SIZE) k = 0;
  }
}

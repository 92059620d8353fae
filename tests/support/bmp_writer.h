// Writes small BMP files of 8, 24 and 32 bits for image tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/file_bytes.h"

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites `count` bytes at `at` with a little-endian value: a header
// field changed in a built picture.
inline void SetLe(std::vector<uint8_t>* bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The file header and the 40-byte header of a picture whose pixel data
// (`dataBytes` of them) follows a palette of `paletteEntries` colours.
inline std::vector<uint8_t> BmpHeaders(int width, int height, int bits, uint32_t compression, uint32_t dataBytes,
                                       int paletteEntries) {
  const uint32_t dataOffset = 14 + 40 + static_cast<uint32_t>(paletteEntries) * 4;
  std::vector<uint8_t> out = {'B', 'M'};
  PutLe(out, dataOffset + dataBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, dataOffset, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(height), 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  PutLe(out, compression, 4);
  PutLe(out, dataBytes, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, static_cast<uint32_t>(paletteEntries), 4);
  PutLe(out, 0, 4);
  return out;
}

// A picture of width x height, every pixel `rgb` (0xRRGGBB) but the top-left
// one, which is `corner`.
inline std::vector<uint8_t> MakeBmp(int width, int height, int bits, uint32_t rgb, uint32_t corner) {
  const int paletteEntries = bits == 8 ? 256 : 0;
  const uint32_t rowBytes = ((static_cast<uint32_t>(width) * bits / 8) + 3) & ~3u;
  std::vector<uint8_t> out = BmpHeaders(width, height, bits, 0, rowBytes * height, paletteEntries);
  if (bits == 8) {
    PutLe(out, rgb & 0xFFFFFF, 4);     // index 0, stored B G R 0
    PutLe(out, corner & 0xFFFFFF, 4);  // index 1
    for (int i = 2; i < 256; ++i) PutLe(out, 0, 4);
  }
  for (int y = height - 1; y >= 0; --y) {  // rows bottom up
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      uint32_t c = (x == 0 && y == 0) ? corner : rgb;
      if (bits == 8) row.push_back((x == 0 && y == 0) ? 1 : 0);
      else {
        PutLe(row, c & 0xFFFFFF, 3);
        if (bits == 32) row.push_back(0xFF);
      }
    }
    row.resize(rowBytes, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// An 8-bit run-length picture of width x height (sides up to 4096) that
// draws no pixel: its data only skips from the bottom row to the top one, 255
// rows a code, and ends. A few dozen bytes of data decode to width x height
// pixels: 4096 x 4096 takes 64 MiB in a file of about 1.1 KB.
inline std::vector<uint8_t> MakeRunLengthBmp(int width, int height, uint32_t rgb) {
  std::vector<uint8_t> data;
  for (int rows = height - 1; rows > 0; rows -= 255) {
    data.insert(data.end(), {0, 2, 0, static_cast<uint8_t>(rows < 255 ? rows : 255)});
  }
  data.insert(data.end(), {0, 1});
  const uint32_t runLength8 = 1;
  std::vector<uint8_t> out = BmpHeaders(width, height, 8, runLength8, static_cast<uint32_t>(data.size()), 256);
  PutLe(out, rgb & 0xFFFFFF, 4);
  for (int i = 1; i < 256; ++i) PutLe(out, 0, 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A picture of the generated stand-in set (a 24-bit BMP under the build's
// asset_stage), read pixel by pixel: which of its pixels hold the colour
// key (32, 144, 144), which the game draws see-through.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"

struct StagedPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;

  bool IsKey(int x, int y) const {
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    size_t at = 54 + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
    return bytes[at] == 144 && bytes[at + 1] == 144 && bytes[at + 2] == 32;  // stored B, G, R
  }
  // Whether any of the rows `top` to `bottom` (inclusive) holds a pixel
  // other than the key.
  bool InkBetween(int top, int bottom) const {
    for (int y = std::max(top, 0); y <= std::min(bottom, height - 1); ++y) {
      for (int x = 0; x < width; ++x) {
        if (!IsKey(x, y)) return true;
      }
    }
    return false;
  }
  // The smallest box (left, top, right, bottom, inclusive) round every pixel
  // other than the key, in the whole picture or in the part w x h at (x0, y0);
  // right < left when there is none.
  struct Box {
    int left, top, right, bottom;
  };
  Box InkBox() const { return InkBox(0, 0, width, height); }
  Box InkBox(int x0, int y0, int w, int h) const {
    Box box = {width, height, -1, -1};
    for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
        if (IsKey(x, y)) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      }
    }
    return box;
  }
};

inline uint32_t LittleEndian(const std::vector<unsigned char>& b, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<size_t>(i)];
  return value;
}

// The generated picture of a game path; 0 x 0 when it is no whole 24-bit BMP.
inline StagedPicture ReadStagedPicture(const std::string& gamePath) {
  StagedPicture picture;
  picture.bytes = ReadWholeFile(StagedFile(gamePath));
  if (picture.bytes.size() < 54 || LittleEndian(picture.bytes, 28, 2) != 24) return StagedPicture{};
  picture.width = static_cast<int>(LittleEndian(picture.bytes, 18, 4));
  picture.height = static_cast<int>(LittleEndian(picture.bytes, 22, 4));
  const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t{3};
  if (picture.bytes.size() < 54 + stride * static_cast<size_t>(picture.height)) return StagedPicture{};
  return picture;
}

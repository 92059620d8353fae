// Linked into the core test programs, which link no picture library: a
// decoder for the one form the tests and the stand-in set write, uncompressed
// 24-bit BMP, in place before the first test runs. Every other form is
// refused, as with no decoder at all; the tests of the other forms, and of
// SDL's own decoder, run in the media test programs.
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/media_decoders.h"

namespace {

uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// The header was checked by BmpHeaderFits: its sizes fit the file.
bool DecodePlainBmpPixels(const std::vector<uint8_t>& bytes, ImagePixels* out) {
  if (Le(bytes, 14, 4) < 40 || Le(bytes, 28, 2) != 24 || Le(bytes, 30, 4) != 0) return false;
  const int width = static_cast<int32_t>(Le(bytes, 18, 4));
  const int rows = static_cast<int32_t>(Le(bytes, 22, 4));
  const int height = rows < 0 ? -rows : rows;
  const size_t dataOffset = Le(bytes, 10, 4);
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  out->width = width;
  out->height = height;
  out->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  for (int y = 0; y < height; ++y) {
    const int stored = rows < 0 ? y : height - 1 - y;  // positive heights store the bottom row first
    const uint8_t* src = bytes.data() + dataOffset + stored * rowBytes;
    uint8_t* dst = out->rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      dst[x * 4 + 0] = src[x * 3 + 2];
      dst[x * 4 + 1] = src[x * 3 + 1];
      dst[x * 4 + 2] = src[x * 3 + 0];
    }
  }
  return true;
}

const bool kPlainPicturesInstalled = [] {
  MediaDecoders decoders;
  decoders.decodeBmpPixels = DecodePlainBmpPixels;
  InstallMediaDecoders(decoders);
  return true;
}();

}  // namespace

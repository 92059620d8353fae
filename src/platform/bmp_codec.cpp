// BMP pictures: the header checked here before the media library's decoder
// (SDL's surface functions) sets aside any memory, and the encoder.
#include "platform/backend.h"
#include "platform/media_decoders.h"

namespace {

// The largest picture the game draws is 800 x 600; a side past this is a
// damaged or hostile header, refused before any pixel memory is set aside.
constexpr int64_t kMaxBmpSide = 4096;

uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | static_cast<uint32_t>(b[at + 1]) << 8; }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// The header fields the decoder sizes its work by.
struct BmpHeader {
  uint32_t infoSize;
  uint32_t dataOffset;
  int64_t width;
  int64_t height;  // rows, whichever way they run
  uint32_t bits;
  uint32_t compression;
  uint32_t colorsUsed;
};

bool ReadBmpHeader(const std::vector<uint8_t>& bytes, BmpHeader* h) {
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  h->dataOffset = Le32(bytes, 10);
  h->infoSize = Le32(bytes, 14);
  if (h->infoSize == 12) {  // the oldest header: 16-bit sizes, no compression
    h->width = Le16(bytes, 18);
    h->height = Le16(bytes, 20);
    h->bits = Le16(bytes, 24);
    h->compression = 0;
    h->colorsUsed = 0;
    return true;
  }
  if (h->infoSize < 40 || h->infoSize > 124 || bytes.size() < 14 + static_cast<size_t>(h->infoSize)) return false;
  h->width = static_cast<int32_t>(Le32(bytes, 18));
  const int64_t height = static_cast<int32_t>(Le32(bytes, 22));
  h->height = height < 0 ? -height : height;  // negative: rows run top down
  h->bits = Le16(bytes, 28);
  h->compression = Le32(bytes, 30);
  h->colorsUsed = Le32(bytes, 46);
  return true;
}

// Bytes the pixel data needs: whole rows padded to 4 bytes, or for the
// run-length forms at least one byte per 64 rows (a skip code moves at most
// 255 rows in 4 bytes).
bool PixelDataFits(const BmpHeader& h, uint64_t available) {
  if (h.compression == 1 || h.compression == 2) return static_cast<uint64_t>(h.height) <= available * 64;
  const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
  return rowBytes * static_cast<uint64_t>(h.height) <= available;
}

bool CompressionFits(const BmpHeader& h) {
  switch (h.compression) {
    case 0: return true;                          // plain rows
    case 1: return h.bits == 8;                   // run-length, 8 bits
    case 2: return h.bits == 4;                   // run-length, 4 bits
    case 3: return h.bits == 16 || h.bits == 32;  // channel masks
    default: return false;
  }
}

}  // namespace

bool BmpHeaderFits(const std::vector<uint8_t>& bytes) {
  BmpHeader h;
  if (!ReadBmpHeader(bytes, &h)) return false;
  if (h.width <= 0 || h.height <= 0 || h.width > kMaxBmpSide || h.height > kMaxBmpSide) return false;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) return false;
  if (!CompressionFits(h)) return false;
  uint64_t headerEnd = 14 + static_cast<uint64_t>(h.infoSize);
  if (h.compression == 3 && h.infoSize == 40) headerEnd += 12;  // the masks follow the header
  if (h.bits <= 8) {
    const uint32_t paletteMax = 1u << h.bits;
    if (h.colorsUsed > paletteMax) return false;
    const uint32_t colors = h.colorsUsed ? h.colorsUsed : paletteMax;
    headerEnd += static_cast<uint64_t>(colors) * (h.infoSize == 12 ? 3 : 4);
  }
  if (headerEnd > bytes.size() || h.dataOffset > bytes.size()) return false;
  return PixelDataFits(h, bytes.size() - h.dataOffset);
}

uint64_t BmpDecodedBytes(const std::vector<uint8_t>& bytes) {
  BmpHeader h;
  if (!BmpHeaderFits(bytes) || !ReadBmpHeader(bytes, &h)) return 0;
  return static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) * 4;
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, ImagePixels* out) {
  if (!BmpHeaderFits(bytes)) return false;
  const MediaDecoders& decoders = InstalledMediaDecoders();
  if (!decoders.decodeBmpPixels || !decoders.decodeBmpPixels(bytes, out)) return false;
  // Pictures carry no transparency of their own; only the colour key makes it.
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  return out->width > 0 && out->height > 0;
}

bool EncodeBmp(const ImagePixels& pixels, std::vector<uint8_t>* out) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
    return false;
  }
  const uint32_t rowBytes = (static_cast<uint32_t>(pixels.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(pixels.height);
  const uint32_t fileBytes = 54 + imageBytes;
  out->assign(fileBytes, 0);
  uint8_t* p = out->data();
  auto put16 = [](uint8_t* at, uint32_t v) {
    at[0] = v & 0xFF;
    at[1] = (v >> 8) & 0xFF;
  };
  auto put32 = [](uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = (v >> (8 * i)) & 0xFF;
  };
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, fileBytes);
  put32(p + 10, 54);
  put32(p + 14, 40);
  put32(p + 18, static_cast<uint32_t>(pixels.width));
  put32(p + 22, static_cast<uint32_t>(pixels.height));
  put16(p + 26, 1);
  put16(p + 28, 24);
  put32(p + 34, imageBytes);
  put32(p + 38, 2835);
  put32(p + 42, 2835);
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* src = pixels.rgba.data() + static_cast<size_t>(pixels.height - 1 - y) * pixels.width * 4;
    uint8_t* dst = p + 54 + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < pixels.width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 2];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 0];
    }
  }
  return true;
}

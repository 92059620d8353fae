// BMP pictures: the header checked here before the media library's decoder
// (SDL's surface functions) sets aside any memory, and the encoder.
#include <algorithm>
#include <string>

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

// The least pixel data the header allows: whole rows padded to 4 bytes, or
// for the run-length forms one byte per 64 rows (a skip code moves at most
// 255 rows in 4 bytes).
uint64_t LeastPixelBytes(const BmpHeader& h) {
  if (h.compression == 1 || h.compression == 2) return (static_cast<uint64_t>(h.height) + 63) / 64;
  return (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4 * static_cast<uint64_t>(h.height);
}

// The most pixel data the decoder can take for the picture: plain rows are
// exactly as long as they are; a run-length stream is bounded by its codes
// that move at least one pixel or row (none longer than 4 bytes) and its end.
uint64_t MostPixelBytes(const BmpHeader& h) {
  if (h.compression != 1 && h.compression != 2) return LeastPixelBytes(h);
  const uint64_t pixels = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
  return 4 * pixels + 4 * static_cast<uint64_t>(h.height) + 2;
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

std::string SizeText(const BmpHeader& h) { return std::to_string(h.width) + " x " + std::to_string(h.height); }

// Where the header, the masks and the palette end.
uint64_t HeaderEnd(const BmpHeader& h) {
  uint64_t end = 14 + static_cast<uint64_t>(h.infoSize);
  if (h.compression == 3 && h.infoSize == 40) end += 12;  // the masks follow the header
  if (h.bits <= 8) {
    const uint32_t colors = h.colorsUsed ? h.colorsUsed : 1u << h.bits;
    end += static_cast<uint64_t>(colors) * (h.infoSize == 12 ? 3 : 4);
  }
  return end;
}

// What is wrong with the header's picture for the decoder, in a few words;
// empty when nothing is.
std::string PictureProblem(const BmpHeader& h) {
  if (h.width <= 0 || h.height <= 0) return "a size of " + SizeText(h) + " pixels";
  if (h.width > kMaxBmpSide || h.height > kMaxBmpSide) {
    return "over " + std::to_string(kMaxBmpSide) + " pixels a side (" + SizeText(h) + ")";
  }
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) {
    return "a depth of " + std::to_string(h.bits) + " bits";
  }
  if (!CompressionFits(h)) {
    return "compression " + std::to_string(h.compression) + " at " + std::to_string(h.bits) + " bits";
  }
  if (h.bits <= 8 && h.colorsUsed > (1u << h.bits)) {
    return "a palette of " + std::to_string(h.colorsUsed) + " colours at " + std::to_string(h.bits) + " bits";
  }
  return std::string();
}

}  // namespace

bool JudgeBmp(const std::vector<uint8_t>& head, uint64_t fileSize, BmpLayout* layout, std::string* problem) {
  BmpHeader h;
  if (!ReadBmpHeader(head, &h)) {
    *problem = head.size() >= 2 && head[0] == 'B' && head[1] == 'M' ? "its header cut short or of no known kind"
                                                                    : "not a BMP picture";
    return false;
  }
  *problem = PictureProblem(h);
  if (!problem->empty()) return false;
  const uint64_t headerEnd = HeaderEnd(h);
  if (headerEnd > fileSize || h.dataOffset > fileSize || LeastPixelBytes(h) > fileSize - h.dataOffset) {
    *problem = "cut short";
    return false;
  }
  if (h.dataOffset > headerEnd && h.dataOffset - headerEnd > BMP_MOST_PIXEL_GAP) {
    *problem = "its pixels start " + std::to_string(h.dataOffset - headerEnd) + " bytes past its palette";
    return false;
  }
  const uint64_t pixelsEnd = h.dataOffset + std::min(MostPixelBytes(h), fileSize - h.dataOffset);
  layout->extent = std::max(headerEnd, pixelsEnd);
  layout->decodedBytes = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) * 4;
  return true;
}

bool BmpHeaderFits(const std::vector<uint8_t>& bytes) {
  BmpLayout layout;
  std::string problem;
  return JudgeBmp(bytes, bytes.size(), &layout, &problem);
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

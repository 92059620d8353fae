// The picture decoder over any bytes: a refusal or a picture whose pixels
// match its size, within the side bound. The file read as the game reads it
// (its head judged, then only as far as its header says) is judged alike and
// gives the same picture: a plain picture always, a run-length one whenever
// its stream ends within what its picture can take.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_records/fuzz_check.h"
#include "platform/backend.h"
#include "platform/media/media.h"
#include "platform/media_decoders.h"

namespace {
// The picture decoder alone: this target links no model reader.
const bool kDecoderInstalled = [] {
  MediaDecoders decoders;
  decoders.decodeBmpPixels = DecodeBmpPixels;
  InstallMediaDecoders(decoders);
  return true;
}();
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A run-length picture (the oldest header has no compression field).
bool RunLength(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 34 || Le32(bytes, 14) == 12) return false;
  const uint32_t compression = Le32(bytes, 30);
  return compression == 1 || compression == 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + std::min(size, BMP_HEAD_BYTES));
  BmpLayout layout;
  std::string problem;
  const bool judged = JudgeBmp(head, size, &layout, &problem);
  FUZZ_CHECK(judged == BmpHeaderFits(bytes));
  FUZZ_CHECK(judged == problem.empty());
  ImagePixels pixels;
  const bool decoded = DecodeBmp(bytes, &pixels);
  if (!judged) {
    FUZZ_CHECK(!decoded);
    return 0;
  }
  FUZZ_CHECK(layout.extent <= size);
  BmpLayout whole;
  FUZZ_CHECK(JudgeBmp(bytes, size, &whole, &problem));
  FUZZ_CHECK(whole.extent == layout.extent && whole.decodedBytes == layout.decodedBytes);
  const std::vector<uint8_t> read(bytes.begin(), bytes.begin() + static_cast<size_t>(layout.extent));
  ImagePixels readPixels;
  const bool readDecoded = DecodeBmp(read, &readPixels);
  if (decoded && readDecoded) {
    FUZZ_CHECK(readPixels.width == pixels.width && readPixels.height == pixels.height);
    FUZZ_CHECK(readPixels.rgba == pixels.rgba);
  }
  if (decoded && !RunLength(bytes)) FUZZ_CHECK(readDecoded);
  if (!decoded) return 0;
  FUZZ_CHECK(pixels.width > 0 && pixels.width <= 4096);
  FUZZ_CHECK(pixels.height > 0 && pixels.height <= 4096);
  FUZZ_CHECK(pixels.rgba.size() == static_cast<size_t>(pixels.width) * pixels.height * 4);
  FUZZ_CHECK(pixels.rgba.size() == layout.decodedBytes);
  return 0;
}

// The picture decoder over any bytes: a refusal or a picture whose pixels
// match its size, within the side bound.
#include <cstdint>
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  ImagePixels pixels;
  if (!DecodeBmp(bytes, &pixels)) return 0;
  FUZZ_CHECK(pixels.width > 0 && pixels.width <= 4096);
  FUZZ_CHECK(pixels.height > 0 && pixels.height <= 4096);
  FUZZ_CHECK(pixels.rgba.size() == static_cast<size_t>(pixels.width) * pixels.height * 4);
  return 0;
}

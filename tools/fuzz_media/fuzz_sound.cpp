// The sound decoders (WAV through SDL, MP3 through mpg123) over any bytes: a
// refusal or whole stereo frames at the mix rate, no longer than the bound.
#include <cstdint>
#include <vector>

#include "../fuzz_records/fuzz_check.h"
#include "platform/sdl/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  PcmSound pcm;
  if (!DecodeSoundFile(bytes, &pcm)) return 0;
  FUZZ_CHECK(pcm.samples.size() % 2 == 0);
  FUZZ_CHECK(pcm.samples.size() / 2 <= 20u * 60 * SoundMixer::kMixRate);
  return 0;
}

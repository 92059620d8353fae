// MP3 files of a tone, encoded as the stand-in music is, for the sound tests
// and the sound benchmark.
#pragma once

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A mono MP3 of a 440 Hz tone of `amplitude`, `seconds` long at `rate`, at
// `kbits` kbit/s: a constant rate, or with `variableRate` a rate about it.
// The Info frame, which states the track's length, is written last over the
// first frame, as encoders do (at a constant rate, only where a frame can
// hold it). Empty when the encoder fails.
inline std::vector<uint8_t> ToneMp3(int rate, double seconds, int kbits, bool variableRate, int amplitude) {
  lame_global_flags* lame = lame_init();
  if (!lame) return {};
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  if (variableRate) {
    lame_set_VBR(lame, vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(lame, kbits);
  } else {
    lame_set_brate(lame, kbits);
  }
  lame_set_quality(lame, 9);
  std::vector<uint8_t> out;
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return out;
  }
  std::vector<short> pcm(1152 * 32);
  std::vector<uint8_t> block(pcm.size() * 5 / 4 + 7200);
  const uint64_t total = static_cast<uint64_t>(rate * seconds);
  for (uint64_t at = 0; at < total; at += pcm.size()) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(pcm.size(), total - at));
    for (size_t i = 0; i < count; ++i) {
      pcm[i] = static_cast<short>(amplitude * std::sin((at + i) * 2 * M_PI * 440 / rate));
    }
    const int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(count), block.data(),
                                     static_cast<int>(block.size()));
    if (n < 0) {
      lame_close(lame);
      return {};
    }
    out.insert(out.end(), block.begin(), block.begin() + n);
  }
  const int n = lame_encode_flush(lame, block.data(), static_cast<int>(block.size()));
  out.insert(out.end(), block.begin(), block.begin() + std::max(n, 0));
  const size_t tag = lame_get_lametag_frame(lame, block.data(), block.size());
  std::copy(block.begin(), block.begin() + static_cast<long>(std::min(tag, out.size())), out.begin());
  lame_close(lame);
  return out;
}

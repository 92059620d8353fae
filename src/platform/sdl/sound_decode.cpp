#include "platform/sdl/sound_decode.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

uint32_t Le32(const uint8_t* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Appends what the converter has ready to `samples`.
bool TakeConverted(SDL_AudioStream* stream, std::vector<int16_t>* samples) {
  const int available = SDL_AudioStreamAvailable(stream);
  if (available <= 0) return true;
  const size_t before = samples->size();
  samples->resize(before + static_cast<size_t>(available) / sizeof(int16_t));
  const int got = SDL_AudioStreamGet(stream, samples->data() + before, available);
  if (got < 0) return false;
  samples->resize(before + static_cast<size_t>(got) / sizeof(int16_t));
  return true;
}

// A long sound is converted a piece at a time: SDL converts what it is given
// in one piece, and a whole track at once takes several times the track's
// size in memory. The pieces must give the very samples of one piece. At the
// mix rate any blocks do. A rate that divides the mix rate is resampled by a
// whole factor, so every joint falls where one piece has a source frame; but
// SDL rounds a piece's samples by a vector path or a scalar one depending on
// where the piece ends in its work buffer, so each piece is as long as the
// whole sound, modulo 4 frames: a multiple of 4 pieces of one length, and
// the rest. A sound at any other rate goes in one piece: SDL's resampler
// starts each piece afresh between source frames, thousands of steps off.
constexpr size_t kResamplePieceFrames = 16384;

// The pieces' lengths in bytes, in order.
std::vector<size_t> PieceBytes(size_t frames, size_t frameBytes, int rate) {
  std::vector<size_t> pieces;
  if (rate == SoundMixer::kMixRate) {
    const size_t block = kDecodeBlockBytes / frameBytes * frameBytes;
    for (size_t at = 0; at < frames * frameBytes; at += block)
      pieces.push_back(std::min(block, frames * frameBytes - at));
    return pieces;
  }
  size_t piece = frames;
  if (SoundMixer::kMixRate % rate == 0) piece = kResamplePieceFrames + frames % 4;
  const size_t quads = frames > piece * 4 ? (frames - 1) / (piece * 4) : 0;
  pieces.assign(quads * 4, piece * frameBytes);
  pieces.push_back((frames - quads * 4 * piece) * frameBytes);
  return pieces;
}

// True when a decode may give `samples` bytes of samples, setting `working`
// bytes aside meanwhile; marks the limit exceeded otherwise.
bool WithinLimit(uint64_t samples, uint64_t working, DecodeLimit* limit) {
  if (!limit || (samples <= limit->maxBytes && working <= limit->memoryLeft)) return true;
  limit->exceeded = true;
  return false;
}

// Converts PCM of any SDL format to the mixer's format.
bool ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const uint8_t* data, size_t bytes,
                        PcmSound* out, DecodeLimit* limit) {
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
  if (channels <= 0 || rate <= 0 || frameBytes == 0 || bytes < frameBytes || bytes > 0x7FFFFFFF) return false;
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2,
                                               SoundMixer::kMixRate);
  if (!stream) return false;
  // SDL's resampler keeps its last block back even when flushed: silence
  // after the sound pushes it out, and the result is cut to the true length.
  const size_t frames = bytes / frameBytes;
  const size_t wanted =
      static_cast<size_t>(static_cast<uint64_t>(frames) * SoundMixer::kMixRate / static_cast<uint64_t>(rate));
  const uint64_t wantedBytes = wanted * 2 * sizeof(int16_t);
  const bool onePiece = rate != SoundMixer::kMixRate && SoundMixer::kMixRate % rate != 0;
  if (wanted > kMaxSoundSeconds * SoundMixer::kMixRate ||
      !WithinLimit(wantedBytes, wantedBytes * (onePiece ? kOnePieceConversionCost : 1), limit)) {
    SDL_FreeAudioStream(stream);
    return false;
  }
  out->samples.clear();
  out->samples.reserve((wanted + 4096 * SoundMixer::kMixRate / static_cast<size_t>(rate) + 16) * 2);
  bool ok = true;
  size_t at = 0;
  for (size_t piece : PieceBytes(frames, frameBytes, rate)) {
    ok = ok && SDL_AudioStreamPut(stream, data + at, static_cast<int>(piece)) == 0 &&
         TakeConverted(stream, &out->samples);
    at += piece;
  }
  const std::vector<uint8_t> silence(4096 * frameBytes, format == AUDIO_U8 ? 0x80 : 0);
  ok = ok && SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
       SDL_AudioStreamFlush(stream) == 0 && TakeConverted(stream, &out->samples);
  if (ok) out->samples.resize(std::min(out->samples.size() / 2, wanted) * 2);
  SDL_FreeAudioStream(stream);
  out->sourceRate = rate;
  return ok && !out->samples.empty();
}

// Every chunk after the RIFF header lies within the file (the pad byte of
// the last one may be missing), and the format chunk gives channels and a
// rate the mixer can take, before SDL sets memory aside by the sizes.
bool WavChunksFit(const std::vector<uint8_t>& bytes) {
  bool format = false, data = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint64_t size = Le32(bytes.data() + at + 4);
    const uint8_t* id = bytes.data() + at;
    at += 8;
    if (size > bytes.size() - at) return false;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16) return false;
      const unsigned channels = bytes[at + 2] | bytes[at + 3] << 8;
      const uint32_t rate = Le32(bytes.data() + at + 4);
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return false;
      format = true;
    }
    if (std::memcmp(id, "data", 4) == 0) data = true;
    at += size + (size & 1);
  }
  return format && data;
}

}  // namespace

bool LooksLikeWav(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

mpg123_handle* NewMp3Decoder() {
  static std::once_flag initOnce;
  std::call_once(initOnce, [] { mpg123_init(); });
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return nullptr;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Any rate and channel count, always as 16-bit samples.
  mpg123_format_none(handle);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(handle) != MPG123_OK) {
    mpg123_delete(handle);
    return nullptr;
  }
  return handle;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  if (!LooksLikeWav(bytes) || bytes.size() > 0x7FFFFFFF || !WavChunksFit(bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) return false;
  bool ok = ConvertToMixFormat(wavFormat.format, wavFormat.channels, wavFormat.freq, data, length, out, limit);
  SDL_FreeWAV(data);
  return ok;
}

bool DecodeMp3(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  if (bytes.empty()) return false;
  mpg123_handle* handle = NewMp3Decoder();
  if (!handle) return false;
  std::vector<uint8_t> pcm;
  long rate = 0;
  int channels = 0, encoding = 0;
  bool ok = mpg123_feed(handle, bytes.data(), bytes.size()) == MPG123_OK;
  std::vector<unsigned char> block(kDecodeBlockBytes);
  while (ok) {
    size_t done = 0;
    const int result = mpg123_read(handle, block.data(), block.size(), &done);
    pcm.insert(pcm.end(), block.begin(), block.begin() + static_cast<long>(done));
    // The file's own samples are at most 48000 Hz stereo, a little more than
    // the mixer's form: twice the limit is past it whatever the rate.
    if (pcm.size() > kMaxPcmBytes || !WithinLimit(pcm.size() / 2, pcm.size(), limit)) ok = false;
    if (result == MPG123_NEW_FORMAT) {
      mpg123_getformat(handle, &rate, &channels, &encoding);
      continue;
    }
    if (result == MPG123_OK) continue;
    // The whole file was fed: needing more means it has ended.
    if (result != MPG123_NEED_MORE && result != MPG123_DONE) ok = false;
    break;
  }
  mpg123_delete(handle);
  if (!ok || pcm.empty() || channels <= 0 || rate <= 0) return false;
  return ConvertToMixFormat(AUDIO_S16SYS, channels, static_cast<int>(rate), pcm.data(), pcm.size(), out, limit);
}

bool DecodeSoundFile(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  if (LooksLikeWav(bytes)) return DecodeWav(bytes, out, limit);
  return DecodeMp3(bytes, out, limit);
}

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

bool ConvertsInOnePiece(int rate) { return rate != SoundMixer::kMixRate && SoundMixer::kMixRate % rate != 0; }

uint64_t ConversionCost(int rate) { return ConvertsInOnePiece(rate) ? kOnePieceConversionCost : 1; }

// Frames at the mix rate, and their bytes, for `frames` frames at `rate`.
uint64_t MixFrames(uint64_t frames, int rate) {
  return frames * SoundMixer::kMixRate / static_cast<uint64_t>(rate);
}
uint64_t MixBytes(uint64_t frames, int rate) { return MixFrames(frames, rate) * 2 * sizeof(int16_t); }

// True when `frames` frames at `rate` may be converted to the mix format
// while `held` bytes of decoded samples stay held beside the conversion:
// checked before the samples are decoded, and again once they are.
bool ConversionFits(uint64_t frames, int rate, uint64_t held, DecodeLimit* limit) {
  if (LastsLongerThanAnySound(frames, rate)) {
    if (limit) limit->tooLong = true;
    return false;
  }
  const uint64_t bytes = MixBytes(frames, rate);
  return WithinLimit(bytes, held + bytes * ConversionCost(rate), limit);
}

// Converts PCM of any SDL format to the mixer's format. `held` bytes of
// decoded samples (the input, when a decoder made it) stay held meanwhile.
bool ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const uint8_t* data, size_t bytes,
                        uint64_t held, PcmSound* out, DecodeLimit* limit) {
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
  if (channels <= 0 || rate <= 0 || frameBytes == 0 || bytes < frameBytes || bytes > 0x7FFFFFFF) return false;
  const size_t frames = bytes / frameBytes;
  if (!ConversionFits(frames, rate, held, limit)) return false;
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2,
                                               SoundMixer::kMixRate);
  if (!stream) return false;
  // SDL's resampler keeps its last block back even when flushed: silence
  // after the sound pushes it out, and the result is cut to the true length.
  const size_t wanted = static_cast<size_t>(MixFrames(frames, rate));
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

constexpr unsigned kWavePcm = 1;
constexpr unsigned kWaveFloat = 3;
constexpr unsigned kWaveAlaw = 6;
constexpr unsigned kWaveMulaw = 7;
constexpr unsigned kWaveExtensible = 0xFFFE;

// What a WAV file's format and data chunks say.
struct WavShape {
  unsigned format = 0;  // for an extensible format, the format of its samples
  unsigned channels = 0;
  uint32_t rate = 0;
  unsigned blockAlign = 0;
  unsigned bits = 0;
  size_t dataAt = 0;
  uint64_t dataBytes = 0;
};

void ReadFormatChunk(const uint8_t* chunk, uint64_t size, WavShape* wav) {
  wav->format = chunk[0] | chunk[1] << 8;
  wav->channels = chunk[2] | chunk[3] << 8;
  wav->rate = Le32(chunk + 4);
  wav->blockAlign = chunk[12] | chunk[13] << 8;
  wav->bits = chunk[14] | chunk[15] << 8;
  if (wav->format == kWaveExtensible && size >= 26) wav->format = chunk[24] | chunk[25] << 8;
}

// Every chunk after the RIFF header lies within the file (the pad byte of
// the last one may be missing), and the format chunk gives channels and a
// rate the mixer can take, before SDL sets memory aside by the sizes.
bool ReadWavShape(const std::vector<uint8_t>& bytes, WavShape* wav) {
  bool format = false, data = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint64_t size = Le32(bytes.data() + at + 4);
    const uint8_t* id = bytes.data() + at;
    at += 8;
    if (size > bytes.size() - at) return false;
    if (std::memcmp(id, "fmt ", 4) == 0 && !format) {
      if (size < 16) return false;
      ReadFormatChunk(bytes.data() + at, size, wav);
      if (wav->channels < 1 || wav->channels > 8 || wav->rate < 1000 || wav->rate > 384000) return false;
      format = true;
    }
    if (std::memcmp(id, "data", 4) == 0 && !data) {
      wav->dataAt = at;
      wav->dataBytes = size;
      data = true;
    }
    at += size + (size & 1);
  }
  return format && data;
}

// The SDL format of the file's own samples when SDL's reader would only copy
// them (whole frames of 8, 16 or 32-bit integers or 32-bit floats): they are
// then converted from the file's bytes, without that copy. 0 otherwise.
SDL_AudioFormat SamplesAsTheyStand(const WavShape& wav) {
  if (wav.blockAlign == 0 || wav.blockAlign != wav.channels * wav.bits / 8) return 0;
  if (wav.format == kWaveFloat) return wav.bits == 32 ? AUDIO_F32LSB : 0;
  if (wav.format != kWavePcm) return 0;
  return wav.bits == 8 ? AUDIO_U8 : wav.bits == 16 ? AUDIO_S16LSB : wav.bits == 32 ? AUDIO_S32LSB : 0;
}

// The bytes of a sample as SDL's reader gives it, and the most bytes of
// samples it gives for the data chunk: integers and floats widened to 1, 2
// or 4 bytes, A-law and mu-law to 16 bits, ADPCM to 16 bits for at most two
// samples a byte (and anything else is refused by the reader).
unsigned ReaderSampleBytes(const WavShape& wav) {
  if (wav.format == kWavePcm) return wav.bits <= 8 ? 1 : wav.bits <= 16 ? 2 : 4;
  return wav.format == kWaveFloat ? 4 : 2;
}
uint64_t ReaderBytes(const WavShape& wav) {
  if (wav.format == kWavePcm || wav.format == kWaveFloat) {
    const uint64_t fileSampleBytes = wav.bits <= 8 ? 1 : (wav.bits + 7) / 8;
    return wav.dataBytes / fileSampleBytes * ReaderSampleBytes(wav);
  }
  if (wav.format == kWaveAlaw || wav.format == kWaveMulaw) return wav.dataBytes * 2;
  return wav.dataBytes * 4;
}

bool DecodeWavThroughReader(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) return false;
  bool ok = ConvertToMixFormat(wavFormat.format, wavFormat.channels, wavFormat.freq, data, length, length, out, limit);
  SDL_FreeWAV(data);
  return ok;
}

// The most frames of 16-bit samples in `channels` channels at `rate` that a
// decode may hold and still convert within the limit, the samples held
// beside the conversion.
uint64_t MostFramesToHold(int rate, int channels, const DecodeLimit* limit) {
  const uint64_t frameBytes = 2 * static_cast<uint64_t>(channels);
  const uint64_t mixFrameBytes = 2 * sizeof(int16_t);
  uint64_t most = kMaxPcmBytes / frameBytes;
  if (!limit) return most;
  most = std::min(most, limit->maxBytes / mixFrameBytes * static_cast<uint64_t>(rate) / SoundMixer::kMixRate);
  if (limit->memoryLeft == UINT64_MAX) return most;
  const uint64_t perFrameScaled =
      frameBytes * static_cast<uint64_t>(rate) + mixFrameBytes * SoundMixer::kMixRate * ConversionCost(rate);
  return std::min(most, limit->memoryLeft * static_cast<uint64_t>(rate) / perFrameScaled);
}

// Once the format is known, before a sample is decoded: a track that says
// how long it lasts (an Info frame, a length tag) is refused at once when
// that is past the limit, and room is set aside for its samples, or for the
// most the limit allows, so that they never move while they grow. Room not
// yet written to is not resident.
bool SetRoomForMp3(mpg123_handle* handle, int rate, int channels, uint64_t* room, std::vector<uint8_t>* pcm,
                   DecodeLimit* limit) {
  if (rate <= 0 || channels <= 0) return false;
  const uint64_t frameBytes = 2 * static_cast<uint64_t>(channels);
  *room = MostFramesToHold(rate, channels, limit) * frameBytes;
  const off_t stated = mpg123_length(handle);
  if (stated > 0 && !ConversionFits(static_cast<uint64_t>(stated), rate, stated * frameBytes, limit)) return false;
  pcm->reserve(static_cast<size_t>(stated > 0 ? std::min(*room, stated * frameBytes) : *room));
  return true;
}

// Appends decoded samples while they stay within the room; a track longer
// than it said it was is given the whole room once. Past the room the decode
// stops, the limit saying why.
bool AppendWithinRoom(const uint8_t* samples, size_t bytes, uint64_t room, int rate, int channels,
                      std::vector<uint8_t>* pcm, DecodeLimit* limit) {
  const uint64_t after = pcm->size() + bytes;
  if (after > room) {
    if (rate > 0 && channels > 0) ConversionFits(after / (2 * static_cast<uint64_t>(channels)), rate, after, limit);
    return false;
  }
  if (after > pcm->capacity()) pcm->reserve(static_cast<size_t>(room));
  pcm->insert(pcm->end(), samples, samples + bytes);
  return true;
}

}  // namespace

bool LastsLongerThanAnySound(uint64_t frames, int rate) {
  return MixFrames(frames, rate) > kMaxSoundSeconds * SoundMixer::kMixRate;
}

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

bool FeedMp3Piece(mpg123_handle* handle, const std::vector<uint8_t>& bytes, size_t* fed) {
  const size_t size = std::min(kMp3FeedBytes, bytes.size() - *fed);
  if (mpg123_feed(handle, bytes.data() + *fed, size) != MPG123_OK) return false;
  *fed += size;
  return true;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  WavShape wav;
  if (!LooksLikeWav(bytes) || bytes.size() > 0x7FFFFFFF || !ReadWavShape(bytes, &wav)) return false;
  // The budget is checked on what the chunks say, before anything is set
  // aside; they lie within the file, so a file cannot ask for more.
  const SDL_AudioFormat plain = SamplesAsTheyStand(wav);
  const uint64_t readerBytes = plain ? 0 : ReaderBytes(wav);
  const uint64_t frameBytes = plain ? wav.blockAlign : uint64_t{wav.channels} * ReaderSampleBytes(wav);
  const uint64_t frames = (plain ? wav.dataBytes : readerBytes) / frameBytes;
  if (!ConversionFits(frames, static_cast<int>(wav.rate), readerBytes, limit)) return false;
  if (!plain) return DecodeWavThroughReader(bytes, out, limit);
  return ConvertToMixFormat(plain, static_cast<int>(wav.channels), static_cast<int>(wav.rate),
                            bytes.data() + wav.dataAt, static_cast<size_t>(frames * frameBytes), 0, out, limit);
}

bool DecodeMp3(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  if (bytes.empty()) return false;
  mpg123_handle* handle = NewMp3Decoder();
  if (!handle) return false;
  std::vector<uint8_t> pcm;
  long rate = 0;
  int channels = 0, encoding = 0;
  uint64_t room = 0;  // the most bytes of samples the decode may hold
  // Fed a piece at a time, as it asks, so that it holds no copy of the file.
  size_t fed = 0;
  bool ok = FeedMp3Piece(handle, bytes, &fed);
  std::vector<unsigned char> block(kDecodeBlockBytes);
  while (ok) {
    size_t done = 0;
    const int result = mpg123_read(handle, block.data(), block.size(), &done);
    ok = done == 0 || AppendWithinRoom(block.data(), done, room, static_cast<int>(rate), channels, &pcm, limit);
    if (result == MPG123_NEW_FORMAT) {
      mpg123_getformat(handle, &rate, &channels, &encoding);
      if (pcm.empty() && ok) ok = SetRoomForMp3(handle, static_cast<int>(rate), channels, &room, &pcm, limit);
      continue;
    }
    if (result == MPG123_OK) continue;
    if (result == MPG123_NEED_MORE && fed < bytes.size()) {
      ok = ok && FeedMp3Piece(handle, bytes, &fed);
      continue;
    }
    // The whole file was fed: needing more means it has ended.
    if (result != MPG123_NEED_MORE && result != MPG123_DONE) ok = false;
    break;
  }
  mpg123_delete(handle);
  if (!ok || pcm.empty() || channels <= 0 || rate <= 0) return false;
  return ConvertToMixFormat(AUDIO_S16SYS, channels, static_cast<int>(rate), pcm.data(), pcm.size(), pcm.size(), out,
                            limit);
}

bool DecodeSoundFile(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit) {
  if (LooksLikeWav(bytes)) return DecodeWav(bytes, out, limit);
  return DecodeMp3(bytes, out, limit);
}

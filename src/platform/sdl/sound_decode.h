// Decodes the bytes of a WAV or MP3 file into the mixer's format.
#pragma once

#include <mpg123.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sound_mixer.h"

// The longest sound the game accepts: far above its longest music, and a
// bound on the memory a damaged or hostile file can make the decoders take.
constexpr uint64_t kMaxSoundSeconds = 20 * 60;
constexpr uint64_t kMaxPcmBytes = kMaxSoundSeconds * 48000 * 2 * sizeof(int16_t);
// Whether `frames` frames at `rate` last longer than any sound may.
bool LastsLongerThanAnySound(uint64_t frames, int rate);

// Bounds on the sounds decoded whole (effects, and music in WAV), so that a
// damaged or hostile file cannot make them take hundreds of megabytes. A
// sound takes at most 64 bytes of samples per byte of its file: 16-bit
// stereo at 44100 Hz takes 1, 8-bit mono at 11025 Hz (the thinnest form game
// effects come in) 16, and only a rate below 2757 Hz or an MP3 below
// 23 kbit/s reaches 64.
constexpr uint64_t kMaxDecodedBytesPerFileByte = 64;
// All of them together, with what a decode sets aside while it runs, take
// at most this much (200 MB).
constexpr uint64_t kDecodedSoundBudget = 200000000;
// A sound at a rate that does not divide the mix rate is converted in one
// piece, and while it converts SDL's float work buffer holds twice its
// samples and its queue once more, beside the result.
constexpr uint64_t kOnePieceConversionCost = 4;

// What a sound decoded whole may take: at most `maxBytes` of samples, and
// at most `memoryLeft` set aside while it decodes. The decoders check both
// before they decode, by the sizes the file gives, and as the samples grow,
// and stop short of either, saying the file asked for more; or that it lasts
// longer than any sound may.
struct DecodeLimit {
  uint64_t maxBytes = kMaxPcmBytes;
  uint64_t memoryLeft = UINT64_MAX;
  bool exceeded = false;
  bool tooLong = false;
};

// The block libmpg123 decodes into, and the piece SDL's converter is given
// at a time: music decoded whole and as it plays meets it in the same pieces.
constexpr size_t kDecodeBlockBytes = 65536;
// The piece of an MP3 file libmpg123 is fed at a time.
constexpr size_t kMp3FeedBytes = 16384;

bool LooksLikeWav(const std::vector<uint8_t>& bytes);
// An MP3 decoder open for feeding that takes any rate and channel count and
// always gives 16-bit samples; null when libmpg123 cannot make one.
mpg123_handle* NewMp3Decoder();
// Feeds the decoder the next piece of `bytes` from `*fed` (at most
// kMp3FeedBytes) and moves `*fed` past it; false when the decoder refuses it.
bool FeedMp3Piece(mpg123_handle* handle, const std::vector<uint8_t>& bytes, size_t* fed);

// False when the bytes are neither a WAV nor an MP3 file that decodes, or
// would take more than the limit (when given; then it says so).
bool DecodeSoundFile(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit = nullptr);
bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit = nullptr);
bool DecodeMp3(const std::vector<uint8_t>& bytes, PcmSound* out, DecodeLimit* limit = nullptr);

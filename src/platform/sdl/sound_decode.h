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

// The block libmpg123 decodes into, and the piece SDL's converter is given
// at a time: music decoded whole and as it plays meets it in the same pieces.
constexpr size_t kDecodeBlockBytes = 65536;

bool LooksLikeWav(const std::vector<uint8_t>& bytes);
// An MP3 decoder open for feeding that takes any rate and channel count and
// always gives 16-bit samples; null when libmpg123 cannot make one.
mpg123_handle* NewMp3Decoder();

// False when the bytes are neither a WAV nor an MP3 file that decodes.
bool DecodeSoundFile(const std::vector<uint8_t>& bytes, PcmSound* out);
bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound* out);
bool DecodeMp3(const std::vector<uint8_t>& bytes, PcmSound* out);

// Decodes the bytes of a WAV or MP3 file into the mixer's format.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/sound_mixer.h"

// False when the bytes are neither a WAV nor an MP3 file that decodes.
bool DecodeSoundFile(const std::vector<uint8_t>& bytes, PcmSound* out);
bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound* out);
bool DecodeMp3(const std::vector<uint8_t>& bytes, PcmSound* out);

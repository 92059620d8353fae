// The decoders that need outside libraries: the pixels of BMP pictures (SDL's
// surface functions) and .x models (the project's reader, whose compressed
// forms need zlib). They live in the media library (platform/media/), which
// the game and the programs that read real pictures or models install at
// start-up; the rest of the code, and the tests that read neither, link
// neither library. With none installed, every picture and model is refused
// the way a damaged file is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImagePixels;
struct ImportedModel;

struct MediaDecoders {
  // The pixels of a BMP file whose header BmpHeaderFits accepted.
  bool (*decodeBmpPixels)(const std::vector<uint8_t>& bytes, ImagePixels* out) = nullptr;
  // What ImportModelFile promises.
  bool (*importModel)(const std::wstring& gamePath, ImportedModel* out) = nullptr;
};

void InstallMediaDecoders(const MediaDecoders& decoders);
const MediaDecoders& InstalledMediaDecoders();

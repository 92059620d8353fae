// The media library: the picture decoder that needs SDL2 and the .x model
// reader (its compressed form needs zlib), handed to the kit through
// platform/media_decoders.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImagePixels;
struct ImportedModel;

// Puts this library's decoders in place; call before the kit loads a file.
void InstallMediaLibrary();

// The decoders themselves, as platform/media_decoders.h describes them.
bool DecodeBmpPixels(const std::vector<uint8_t>& bytes, ImagePixels* out);
bool ImportXModelFile(const std::wstring& gamePath, ImportedModel* out);
// The model in the bytes of a .x file (any of its four forms); false when
// the file is damaged or holds no face to draw.
bool ReadXModel(const std::vector<uint8_t>& bytes, ImportedModel* out);

// The media library: the decoders that need SDL2 and the model importer,
// handed to the kit through platform/media_decoders.h.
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
bool ImportModelWithImporter(const std::wstring& gamePath, ImportedModel* out);

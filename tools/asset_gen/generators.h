// One generator per manifest row kind. Each turns an entry into the bytes of
// its file, or fails with a message naming what is wrong with the row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"

using Bytes = std::vector<uint8_t>;
using GenerateFn = bool (*)(const AssetEntry& entry, Bytes& out, std::string& error);

bool GeneratePicture(const AssetEntry& entry, Bytes& out, std::string& error);
bool GenerateSoundEffect(const AssetEntry& entry, Bytes& out, std::string& error);
bool GenerateMusic(const AssetEntry& entry, Bytes& out, std::string& error);
bool GenerateModel(const AssetEntry& entry, Bytes& out, std::string& error);
bool GenerateScript(const AssetEntry& entry, Bytes& out, std::string& error);

struct GeneratorSlot {
  const char* kind;
  GenerateFn generate;
};

inline const GeneratorSlot kGenerators[] = {
    {"pic", GeneratePicture}, {"se", GenerateSoundEffect}, {"bgm", GenerateMusic},
    {"model", GenerateModel}, {"conv", GenerateScript},
};

// Shared by the generators: a deterministic number from a text, so that a
// row's look or tune follows from its name and not from row order.
uint32_t HashText(const std::string& text);
// Hex colour "rrggbb" -> components; false when malformed.
bool ParseHexColour(const std::string& text, uint8_t& r, uint8_t& g, uint8_t& b);

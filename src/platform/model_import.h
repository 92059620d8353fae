// Reads a DirectX .x model (text, binary or compressed) through the kit's
// file access into plain geometry, as the file gives it: left-handed
// positions, clockwise front faces, texture v running down the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend3d.h"

// What one model may build: its vertices (32 bytes each), its triangle
// indices (4 bytes each) and its decoded textures (4 bytes a pixel),
// together. The game's models are stage scenery, whose largest take a few
// textures of up to 512 x 512 pixels (1 MiB each decoded) and some thousands
// of corners (a few hundred KB): under 8 MiB all told; the largest stand-in
// model takes 286 KiB. 32 MiB leaves four times that room, yet a stage start
// loading a dozen hostile models holds at most a few hundred MB, where one
// model naming 16 pictures of 4096 x 4096 pixels took over 1 GB. A model
// past it is refused like a damaged one, and told.
constexpr uint64_t MODEL_MEMORY_BUDGET = 32u << 20;
constexpr char MODEL_OVER_BUDGET[] = "over the memory budget of a model (32 MiB)";

// What `vertices` vertices and `indices` triangle indices take.
constexpr uint64_t ModelGeometryBytes(uint64_t vertices, uint64_t indices) {
  return vertices * sizeof(ModelVertex) + indices * sizeof(uint32_t);
}

struct ImportedModel {
  ModelGeometry geometry;
  // Texture file names as the materials name them (ModelMaterial::texture
  // indexes this list), relative to the model's folder.
  std::vector<std::wstring> textureFiles;
  // Why the file was refused, in a few words ("missing or unreadable",
  // "cut short" ...); empty for a model taken.
  std::string refusal;
};

// False, with the reason in `out->refusal`, when the file cannot be read,
// goes beyond the reader's bounds or MODEL_MEMORY_BUDGET, or holds no
// triangles, and for every file while no media decoders are installed
// (platform/media_decoders.h).
bool ImportModelFile(const std::wstring& gamePath, ImportedModel* out);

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
// together. The stand-in models all together build under 1 MB; 32 MiB
// leaves room for scenery many times richer, with a picture of 2048 x 2048
// pixels (16 MiB decoded). A model past it is refused like a damaged one,
// and told. What the game holds for a model (measured on the OpenGL backend
// over llvmpipe, docs/performance.md, "Model memory round"): the driver
// keeps each model's buffers, so a stage holds what its models build, and
// while one loads, its import besides. One model at the budget raised stage
// 1's peak by 59-61 MiB; twelve, as stage 3's scenery, by 400-403 MiB, of
// which 384 MiB stay held while the stage plays. Headless, a load at the
// budget peaks at 50 MiB.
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

// Reads a DirectX .x model (text, binary or compressed) through the kit's
// file access into plain geometry, as the file gives it: left-handed
// positions, clockwise front faces, texture v running down the picture.
#pragma once

#include <string>
#include <vector>

#include "platform/backend3d.h"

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
// goes beyond the reader's bounds, or holds no triangles, and for every file
// while no media decoders are installed (platform/media_decoders.h).
bool ImportModelFile(const std::wstring& gamePath, ImportedModel* out);

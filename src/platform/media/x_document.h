// What a .x model file holds of what the game draws, as the file gives it:
// its frames with their matrices, its meshes (positions, faces, normals,
// texture coordinates, material lists) and its materials. Read by
// ParseXDocument (x_parse.cpp) and turned into the kit's model record by
// BuildXModel (x_geometry.cpp). Every index in it has been checked against
// the list it names, except material references, which name materials by
// name and are resolved when the model is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend3d.h"

struct XMaterial {
  std::string name;
  float diffuse[4] = {1, 1, 1, 1};
  float power = 0;
  float specular[3] = {0, 0, 0};
  float emissive[3] = {0, 0, 0};
  std::string texture;  // the first texture file named, as stored; empty for none
};

// An entry of a mesh's material list: a material of its own, or a
// reference "{ name }" to one defined before.
struct XMaterialSlot {
  bool reference = false;
  std::string name;  // of the reference
  XMaterial material;
};

struct XMesh {
  int frame = -1;                   // the frame holding it; -1 for a mesh outside any frame
  std::vector<float> positions;     // x, y, z of each vertex
  std::vector<uint32_t> faceSizes;  // corners of each face
  std::vector<uint32_t> corners;    // the vertex of each corner, face after face
  bool hasNormals = false;
  std::vector<float> normals;           // x, y, z
  std::vector<uint32_t> normalCorners;  // the normal of each corner, shaped as `corners`
  bool hasUvs = false;
  std::vector<float> uvs;  // u, v of each vertex
  bool hasMaterialList = false;
  std::vector<uint32_t> faceMaterials;  // an entry of `materials` for each face
  std::vector<XMaterialSlot> materials;
};

struct XFrame {
  int parent = -1;  // an earlier frame, or -1 at the top
  Matrix4 local;    // row vectors, as the file writes it
};

struct XDocument {
  std::vector<XMaterial> materials;  // those outside any mesh, in file order
  std::vector<XFrame> frames;        // in the order they open
  std::vector<XMesh> meshes;         // in file order
};

class XTokenReader;

// False when the file is damaged or goes beyond what the reader takes
// (nesting deeper than 64 objects, a token longer than X_MAX_TOKEN_LENGTH,
// a count larger than the rest of the file could hold, more frames, meshes,
// materials, material references or face corners than the size of the file
// allows); the reason is kept in `in` (XTokenReader::Refusal) where one is
// known.
bool ParseXDocument(XTokenReader& in, XDocument* out);

// The most distinct textures a model may name. Each is a picture the game
// opens when the model loads: a stage's models name a few, and a model naming
// hundreds of thousands would keep the stage start dark for minutes.
constexpr size_t X_MAX_TEXTURES = 256;

struct ImportedModel;
// False, with the reason in `out->refusal`, when a material reference names
// no material, no face is drawn, the materials name more than
// X_MAX_TEXTURES distinct textures, or the vertices and indices would take
// more than MODEL_MEMORY_BUDGET.
bool BuildXModel(const XDocument& document, ImportedModel* out);

// Keeps `why` as the reason `out` is refused ("damaged" when null, for a
// fault no bound names); false, to return.
bool RefuseXModel(ImportedModel* out, const char* why);

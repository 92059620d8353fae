// A parsed .x file turned into the kit's model record. The record keeps
// what the backends draw from: one vertex for each face corner (a corner
// has its own normal and texture coordinate), triangles, and the meshes of
// all frames moved by their frames' matrices and gathered by material, in
// the order the stand-in and shipped models have always been drawn.
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/media/x_document.h"
#include "platform/model_import.h"
#include "platform/text_codec.h"

namespace {

// Meshes that keep their material and carry the same kind of vertex data
// are drawn as one: the key orders them by material, then those without
// normals or texture coordinates before those with.
int64_t GroupKey(int material, const XMesh& mesh) {
  return int64_t{material} * 4 + (mesh.hasNormals ? 1 : 0) + (mesh.hasUvs ? 2 : 0);
}
bool GroupHasNormals(int64_t key) { return (key & 1) != 0; }

ModelMaterial ModelMaterialOf(const XMaterial& material) {
  ModelMaterial out;
  const float* d = material.diffuse;
  out.diffuse = {d[0], d[1], d[2], d[3]};
  // The format has no ambient colour: ambient light tints the diffuse one.
  out.ambient = out.diffuse;
  out.specular = {material.specular[0], material.specular[1], material.specular[2], 1};
  out.emissive = {material.emissive[0], material.emissive[1], material.emissive[2], 1};
  out.power = material.power;
  return out;
}

// What a file that defines no material is drawn with.
ModelMaterial DefaultMaterial() {
  ModelMaterial out;
  out.diffuse = out.ambient = {0.5f, 0.5f, 0.5f, 1};
  out.specular = out.emissive = {0, 0, 0, 1};
  out.power = 1;
  return out;
}

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int follow = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (follow < 0) return false;
    for (int k = 1; k <= follow; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += static_cast<size_t>(follow) + 1;
  }
  return true;
}

// Texture names in older files are in the Japanese code page.
std::wstring TextureName(const std::string& bytes) {
  return IsValidUtf8(bytes) ? Utf8ToWide(bytes) : Cp932ToWide(bytes);
}

// The meshes in frames first (frame by frame, in the order the frames
// open), then those outside any frame: the order in which materials of
// their own are numbered.
std::vector<size_t> FramesFirst(const XDocument& document) {
  std::vector<size_t> order(document.meshes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto frameOf = [&document](size_t mesh) {
    const int frame = document.meshes[mesh].frame;
    return frame < 0 ? document.frames.size() : static_cast<size_t>(frame);
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frameOf(a) < frameOf(b); });
  return order;
}

// The model's materials: those outside the meshes in file order, then each
// mesh's own. `entryMaterial` gets, for each mesh, the model material of each
// entry of its list; a reference names the first material of that name
// numbered before it. False when a reference names none.
bool NumberMaterials(const XDocument& document, std::vector<const XMaterial*>* materials,
                     std::vector<std::vector<int>>* entryMaterial) {
  std::unordered_map<std::string_view, int> firstNamed;
  auto add = [&](const XMaterial& material) {
    firstNamed.emplace(material.name, static_cast<int>(materials->size()));
    materials->push_back(&material);
  };
  for (const XMaterial& material : document.materials) add(material);
  entryMaterial->assign(document.meshes.size(), {});
  for (size_t m : FramesFirst(document)) {
    for (const XMaterialSlot& entry : document.meshes[m].materials) {
      if (!entry.reference) {
        (*entryMaterial)[m].push_back(static_cast<int>(materials->size()));
        add(entry.material);
        continue;
      }
      auto named = firstNamed.find(entry.name);
      if (named == firstNamed.end()) return false;
      (*entryMaterial)[m].push_back(named->second);
    }
  }
  return true;
}

// Each frame's matrix to the model: its own, then its parents' outwards.
std::vector<Matrix4> FrameWorlds(const XDocument& document) {
  std::vector<Matrix4> worlds;
  for (const XFrame& frame : document.frames) {
    worlds.push_back(frame.parent < 0 ? frame.local
                                      : MultiplyMatrix(frame.local, worlds[static_cast<size_t>(frame.parent)]));
  }
  return worlds;
}

bool IsIdentity(const Matrix4& m) {
  const Matrix4 identity = IdentityMatrix();
  return std::equal(m.m, m.m + 16, identity.m);
}

// How a frame moves its meshes' positions and normals. Normals go by the
// inverse transpose of the matrix's turning part (its cofactors, the sign
// of the determinant kept), so a frame that scales unevenly keeps them
// square to their faces.
struct Placement {
  bool moves = false;
  Matrix4 world;
  float normal[9] = {};

  explicit Placement(const Matrix4* frameWorld) {
    if (!frameWorld || IsIdentity(*frameWorld)) return;
    moves = true;
    world = *frameWorld;
    auto at = [this](int r, int c) { return world.m[r * 4 + c]; };
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        normal[r * 3 + c] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
      }
    }
    const float determinant = at(0, 0) * normal[0] + at(0, 1) * normal[1] + at(0, 2) * normal[2];
    if (determinant < 0) {
      for (float& v : normal) v = -v;
    }
  }

  void Position(const float* in, ModelVertex* v) const {
    if (!moves) {
      v->x = in[0], v->y = in[1], v->z = in[2];
      return;
    }
    const float* m = world.m;
    v->x = m[0] * in[0] + m[4] * in[1] + m[8] * in[2] + m[12];
    v->y = m[1] * in[0] + m[5] * in[1] + m[9] * in[2] + m[13];
    v->z = m[2] * in[0] + m[6] * in[1] + m[10] * in[2] + m[14];
  }

  void Normal(const float* in, ModelVertex* v) const {
    v->nx = in[0], v->ny = in[1], v->nz = in[2];
    if (!moves) return;
    const float* n = normal;
    const float x = in[0] * n[0] + in[1] * n[3] + in[2] * n[6];
    const float y = in[0] * n[1] + in[1] * n[4] + in[2] * n[7];
    const float z = in[0] * n[2] + in[1] * n[5] + in[2] * n[8];
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > 0) v->nx = x / length, v->ny = y / length, v->nz = z / length;
  }
};

// The corners of a face of `size` corners as triangles, from `base`. A
// quadrilateral is split from its one reflex corner when it has one (so a
// dart-shaped face stays inside its outline), else from its first; a larger
// face is fanned from its first corner.
void Triangulate(const std::vector<const float*>& corner, uint32_t base, std::vector<uint32_t>* indices) {
  const uint32_t size = static_cast<uint32_t>(corner.size());
  uint32_t start = 0;
  if (size == 4) {
    float normal[3] = {0, 0, 0};  // Newell's normal of the face
    for (uint32_t i = 0; i < 4; ++i) {
      const float* a = corner[i];
      const float* b = corner[(i + 1) % 4];
      for (int k = 0; k < 3; ++k) normal[k] += (a[(k + 1) % 3] - b[(k + 1) % 3]) * (a[(k + 2) % 3] + b[(k + 2) % 3]);
    }
    bool reflex = false;
    for (uint32_t i = 0; i < 4 && !reflex; ++i) {
      const float* p = corner[(i + 3) % 4];
      const float* c = corner[i];
      const float* n = corner[(i + 1) % 4];
      const float in[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
      const float out[3] = {n[0] - c[0], n[1] - c[1], n[2] - c[2]};
      float turn = 0;
      for (int k = 0; k < 3; ++k) {
        turn += (in[(k + 1) % 3] * out[(k + 2) % 3] - in[(k + 2) % 3] * out[(k + 1) % 3]) * normal[k];
      }
      reflex = turn < 0;
      if (reflex) start = i;
    }
  }
  for (uint32_t k = 1; k + 1 < size; ++k) {
    for (uint32_t at : {start, start + k, start + k + 1}) indices->push_back(base + at % size);
  }
}

// A file without normals gets each vertex the sum of its triangles' front
// normals; the front of a clockwise triangle in a left-handed world is
// (b - a) x (c - a).
void AddFaceNormals(ModelMesh* mesh) {
  for (ModelVertex& v : mesh->vertices) v.nx = v.ny = v.nz = 0;
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    ModelVertex* corner[3];
    for (int k = 0; k < 3; ++k) corner[k] = &mesh->vertices[mesh->indices[i + static_cast<size_t>(k)]];
    const float e1[3] = {corner[1]->x - corner[0]->x, corner[1]->y - corner[0]->y, corner[1]->z - corner[0]->z};
    const float e2[3] = {corner[2]->x - corner[0]->x, corner[2]->y - corner[0]->y, corner[2]->z - corner[0]->z};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    for (ModelVertex* v : corner) {
      v->nx += n[0];
      v->ny += n[1];
      v->nz += n[2];
    }
  }
  for (ModelVertex& v : mesh->vertices) {
    const float length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
    if (length > 0) {
      v.nx /= length;
      v.ny /= length;
      v.nz /= length;
    } else {
      v.ny = 1;
    }
  }
}

// The model material of face `f` of `mesh`.
int FaceMaterial(const XMesh& mesh, const std::vector<int>& entryMaterial, size_t f) {
  return mesh.hasMaterialList ? entryMaterial[mesh.faceMaterials[f]] : 0;
}

// The vertices (one a corner) and triangle indices the faces of `mesh` add
// to each mesh of the model, counted first so that each mesh's room is set
// aside once: the largest backgrounds hold thousands of corners.
struct GroupSize {
  size_t vertices = 0, indices = 0;
};
void CountCorners(const XMesh& mesh, const std::vector<int>& entryMaterial, std::map<int64_t, GroupSize>* sizes) {
  for (size_t f = 0; f < mesh.faceSizes.size(); ++f) {
    const uint32_t corners = mesh.faceSizes[f];
    if (corners < 3) continue;
    GroupSize& size = (*sizes)[GroupKey(FaceMaterial(mesh, entryMaterial, f), mesh)];
    size.vertices += corners;
    size.indices += 3 * (corners - 2);
  }
}

// What the model's meshes of these sizes take.
uint64_t GeometryBytes(const std::map<int64_t, GroupSize>& sizes) {
  uint64_t bytes = 0;
  for (const auto& [key, size] : sizes) bytes += ModelGeometryBytes(size.vertices, size.indices);
  return bytes;
}

// Adds the faces of `mesh` to the meshes of the model, by material.
void AddMesh(const XMesh& mesh, const std::vector<int>& entryMaterial, const Placement& placement,
             std::map<int64_t, ModelMesh>* groups) {
  size_t first = 0;  // the face's first corner
  std::vector<const float*> corner;
  for (size_t f = 0; f < mesh.faceSizes.size(); first += mesh.faceSizes[f], ++f) {
    const uint32_t size = mesh.faceSizes[f];
    if (size < 3) continue;  // a point or a line draws nothing
    const int material = FaceMaterial(mesh, entryMaterial, f);
    ModelMesh& group = (*groups)[GroupKey(material, mesh)];
    group.material = material;
    const uint32_t base = static_cast<uint32_t>(group.vertices.size());
    corner.clear();
    for (size_t k = first; k < first + size; ++k) {
      const uint32_t vertex = mesh.corners[k];
      ModelVertex v = {0, 0, 0, 0, 1, 0, 0, 0};
      placement.Position(&mesh.positions[vertex * 3u], &v);
      if (mesh.hasNormals) placement.Normal(&mesh.normals[mesh.normalCorners[k] * 3u], &v);
      if (mesh.hasUvs) {
        // v is stored as 1 - (1 - v) in single precision: the bits every
        // background has been drawn with (0.1 reads as 0.100000024).
        v.u = mesh.uvs[vertex * 2u];
        v.v = 1.0f - (1.0f - mesh.uvs[vertex * 2u + 1]);
      }
      group.vertices.push_back(v);
      corner.push_back(&mesh.positions[vertex * 3u]);
    }
    Triangulate(corner, base, &group.indices);
  }
}

// The model's materials, each texture file named once however many name it;
// false past X_MAX_TEXTURES of them.
bool AddMaterials(const std::vector<const XMaterial*>& materials, ImportedModel* out) {
  std::unordered_map<std::wstring, int> textureIndex;
  for (const XMaterial* material : materials) {
    ModelMaterial converted = ModelMaterialOf(*material);
    if (!material->texture.empty()) {
      const std::wstring name = TextureName(material->texture);
      const auto [named, added] = textureIndex.emplace(name, static_cast<int>(out->textureFiles.size()));
      if (added && out->textureFiles.size() == X_MAX_TEXTURES) return false;
      if (added) out->textureFiles.push_back(name);
      converted.texture = named->second;
    }
    out->geometry.materials.push_back(converted);
  }
  return true;
}

}  // namespace

bool BuildXModel(const XDocument& document, ImportedModel* out) {
  std::vector<const XMaterial*> materials;
  std::vector<std::vector<int>> entryMaterial;
  if (!NumberMaterials(document, &materials, &entryMaterial)) {
    return RefuseXModel(out, "a material reference naming none");
  }
  if (!AddMaterials(materials, out)) return RefuseXModel(out, "past the reader's bound on textures (256)");
  const std::vector<Matrix4> worlds = FrameWorlds(document);
  // Of one material, meshes outside any frame are drawn first, then the
  // frames' in order.
  std::vector<size_t> drawOrder;
  for (size_t m = 0; m < document.meshes.size(); ++m) {
    if (document.meshes[m].frame < 0) drawOrder.push_back(m);
  }
  for (size_t m : FramesFirst(document)) {
    if (document.meshes[m].frame >= 0) drawOrder.push_back(m);
  }
  std::map<int64_t, GroupSize> sizes;
  for (size_t m : drawOrder) CountCorners(document.meshes[m], entryMaterial[m], &sizes);
  if (GeometryBytes(sizes) > MODEL_MEMORY_BUDGET) return RefuseXModel(out, MODEL_OVER_BUDGET);
  std::map<int64_t, ModelMesh> groups;
  for (const auto& [key, size] : sizes) {
    groups[key].vertices.reserve(size.vertices);
    groups[key].indices.reserve(size.indices);
  }
  for (size_t m : drawOrder) {
    const XMesh& mesh = document.meshes[m];
    const Placement placement(mesh.frame < 0 ? nullptr : &worlds[static_cast<size_t>(mesh.frame)]);
    AddMesh(mesh, entryMaterial[m], placement, &groups);
  }
  if (out->geometry.materials.empty()) out->geometry.materials.push_back(DefaultMaterial());
  for (auto& [key, mesh] : groups) {
    if (mesh.indices.empty()) continue;
    if (!GroupHasNormals(key)) AddFaceNormals(&mesh);
    out->geometry.meshes.push_back(std::move(mesh));
  }
  return !out->geometry.meshes.empty() || RefuseXModel(out, "nothing to draw");
}

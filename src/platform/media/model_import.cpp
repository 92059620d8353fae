// Model files read by the model importer, reached through ImportModelFile.
#include "platform/model_import.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/file_access.h"
#include "platform/media/media.h"
#include "platform/media/x_compressed.h"
#include "platform/media/x_mesh_check.h"
#include "platform/text_codec.h"

namespace {

// A file already read whole, handed to the importer as a stream.
class MemoryStream : public Assimp::IOStream {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t size, size_t count) override {
    if (size == 0) return 0;
    const size_t items = std::min(count, (bytes_.size() - pos_) / size);
    std::memcpy(buffer, bytes_.data() + pos_, items * size);
    pos_ += items * size;
    return items;
  }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    const size_t base = origin == aiOrigin_SET ? 0 : (origin == aiOrigin_CUR ? pos_ : bytes_.size());
    if (offset > bytes_.size() - base) return aiReturn_FAILURE;
    pos_ = base + offset;
    return aiReturn_SUCCESS;
  }
  size_t Tell() const override { return pos_; }
  size_t FileSize() const override { return bytes_.size(); }
  void Flush() override {}

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

// Every file the importer asks for is read through the kit, so models and
// their companions come out of the archives like any other asset. Names
// reach the importer as UTF-8 of the game path.
class KitFileSystem : public Assimp::IOSystem {
 public:
  bool Exists(const char* file) const override { return Load(file) != nullptr; }
  char getOsSeparator() const override { return '\\'; }
  Assimp::IOStream* Open(const char* file, const char* mode) override {
    if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a')) return nullptr;
    const std::vector<uint8_t>* bytes = Load(file);
    return bytes ? new MemoryStream(*bytes) : nullptr;
  }
  void Close(Assimp::IOStream* stream) override { delete stream; }
  // The bytes of a file (read once), or null.
  const std::vector<uint8_t>* Load(const char* file) const {
    if (!file) return nullptr;
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second.empty() ? nullptr : &it->second;
    std::vector<uint8_t>& bytes = cache_[file];
    if (!KitReadWholeFile(Utf8ToWide(file), &bytes)) bytes.clear();
    return bytes.empty() ? nullptr : &bytes;
  }

 private:
  mutable std::map<std::string, std::vector<uint8_t>> cache_;
};

// The importer sets aside room for as many items as a count says before it
// reads them, so a damaged or hostile count costs gigabytes. No count can be
// larger than the file holds items; numbers above this bound refuse the file.
uint64_t CountBound(size_t fileSize) { return std::max<uint64_t>(fileSize, 1u << 20); }

bool TextCountsFit(const std::vector<uint8_t>& bytes) {
  const uint64_t bound = CountBound(bytes.size());
  auto isWordChar = [](uint8_t c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; };
  for (size_t i = 16; i < bytes.size(); ++i) {
    const uint8_t c = bytes[i];
    if (c == '#' || (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '/')) {
      while (i < bytes.size() && bytes[i] != '\n') ++i;
    } else if (c == '<') {
      while (i < bytes.size() && bytes[i] != '>') ++i;  // template ids
    } else if (std::isdigit(c) && !isWordChar(bytes[i - 1])) {
      size_t end = i;
      uint64_t value = 0;
      while (end < bytes.size() && std::isdigit(bytes[end]) && value <= bound)
        value = value * 10 + (bytes[end++] - '0');
      if (end < bytes.size() && isWordChar(bytes[end]) && !std::isdigit(bytes[end])) {
        i = end;  // part of a name or a real number
        continue;
      }
      if (value > bound) return false;
      i = end - 1;
    }
  }
  return true;
}

// The binary form: tokens of a 16-bit kind, lists with a 32-bit length.
bool BinaryCountsFit(const std::vector<uint8_t>& bytes, size_t floatSize) {
  const uint64_t bound = CountBound(bytes.size());
  auto dword = [&bytes](size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  };
  size_t at = 16;
  while (at + 2 <= bytes.size()) {
    const unsigned kind = bytes[at] | bytes[at + 1] << 8;
    at += 2;
    if (kind == 1 || kind == 2 || kind == 6 || kind == 7) {  // name, string, integer list, real list
      if (at + 4 > bytes.size()) return true;                // cut short: the importer refuses it cheaply
      const uint64_t count = dword(at);
      at += 4;
      if (kind == 6) {
        for (uint64_t k = 0; k < count && at + 4 <= bytes.size(); ++k, at += 4) {
          if (dword(at) > bound) return false;
        }
      } else {
        at += count * (kind == 7 ? floatSize : 1) + (kind == 2 ? 2 : 0);
      }
    } else if (kind == 3) {
      if (at + 4 <= bytes.size() && dword(at) > bound) return false;
      at += 4;
    } else if (kind == 5) {
      at += 16;  // a template id
    }
  }
  return true;
}

// The words between the last ';', ',', '{' or '}' before `end` and `end`.
std::vector<std::string> WordsBefore(const std::string& text, size_t end) {
  const size_t from = text.find_last_of(";,{}", end == 0 ? 0 : end - 1);
  const size_t start = from == std::string::npos || from >= end ? 0 : from + 1;
  std::vector<std::string> words;
  std::string word;
  for (size_t i = start; i <= end; ++i) {
    if (i == end || std::isspace(static_cast<unsigned char>(text[i]))) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += text[i];
    }
  }
  return words;
}

// The importer crashes on a material list that holds no material: every
// "MeshMaterialList" block must hold, at its own level, a "Material" block
// (named or not) or a "{ name }" reference.
bool TextMaterialListsHoldMaterials(const std::vector<uint8_t>& bytes) {
  static const std::string kList = "MeshMaterialList";
  const std::string text(bytes.begin(), bytes.end());
  for (size_t at = text.find(kList); at != std::string::npos; at = text.find(kList, at + 1)) {
    size_t i = text.find('{', at + kList.size());
    if (i == std::string::npos) return false;
    int depth = 1;
    bool holdsMaterial = false;
    for (++i; i < text.size() && depth > 0; ++i) {
      if (text[i] == '}') --depth;
      if (text[i] != '{') continue;
      if (depth == 1) {
        const std::vector<std::string> words = WordsBefore(text, i);
        holdsMaterial = holdsMaterial || words.empty() || (words[0] == "Material" && words.size() <= 2);
      }
      ++depth;
    }
    if (!holdsMaterial) return false;
  }
  return true;
}

bool DeclaredCountsFit(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 16) return true;
  const std::string header(bytes.begin(), bytes.begin() + 16);
  // A text file holds no NUL byte; the importer's parser stumbles on one.
  if (header.compare(8, 4, "txt ") == 0) {
    return std::find(bytes.begin(), bytes.end(), 0) == bytes.end() && TextCountsFit(bytes) &&
           TextMaterialListsHoldMaterials(bytes) && TextMeshesFit(bytes);
  }
  if (header.compare(8, 4, "bin ") == 0) {
    const size_t floatSize = header.compare(12, 4, "0064") == 0 ? 8 : 4;
    return BinaryCountsFit(bytes, floatSize) && BinaryMeshesFit(bytes, floatSize);
  }
  std::vector<uint8_t> plain;
  if (header.compare(8, 4, "tzip") == 0 || header.compare(8, 4, "bzip") == 0) {
    return UnpackCompressedModel(bytes, &plain) && DeclaredCountsFit(plain);
  }
  return true;  // no form the importer reads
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
std::wstring TextureName(const aiString& name) {
  std::string bytes(name.C_Str(), name.length);
  return IsValidUtf8(bytes) ? Utf8ToWide(bytes) : Cp932ToWide(bytes);
}

ColorF ColorOf(const aiMaterial* material, const char* key, unsigned type, unsigned index, ColorF fallback) {
  aiColor4D color;
  if (material->Get(key, type, index, color) != AI_SUCCESS) return fallback;
  return {color.r, color.g, color.b, color.a};
}

ModelMaterial ConvertMaterial(const aiMaterial* material, std::vector<std::wstring>* textures) {
  ModelMaterial out;
  out.diffuse = ColorOf(material, AI_MATKEY_COLOR_DIFFUSE, {1, 1, 1, 1});
  // The file format has no ambient colour: ambient light tints the diffuse one.
  out.ambient = ColorOf(material, AI_MATKEY_COLOR_AMBIENT, out.diffuse);
  out.ambient.a = out.diffuse.a;
  out.specular = ColorOf(material, AI_MATKEY_COLOR_SPECULAR, {0, 0, 0, 0});
  out.emissive = ColorOf(material, AI_MATKEY_COLOR_EMISSIVE, {0, 0, 0, 0});
  float power = 0;
  if (material->Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) out.power = power;
  aiString file;
  if (material->GetTexture(aiTextureType_DIFFUSE, 0, &file) == AI_SUCCESS && file.length > 0) {
    const std::wstring name = TextureName(file);
    auto it = std::find(textures->begin(), textures->end(), name);
    out.texture = static_cast<int>(it - textures->begin());
    if (it == textures->end()) textures->push_back(name);
  }
  return out;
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

ModelMesh ConvertMesh(const aiMesh* mesh) {
  ModelMesh out;
  out.material = static_cast<int>(mesh->mMaterialIndex);
  out.vertices.resize(mesh->mNumVertices);
  for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
    ModelVertex& v = out.vertices[i];
    v = ModelVertex{mesh->mVertices[i].x, mesh->mVertices[i].y, mesh->mVertices[i].z, 0, 1, 0, 0, 0};
    if (mesh->HasNormals()) {
      v.nx = mesh->mNormals[i].x;
      v.ny = mesh->mNormals[i].y;
      v.nz = mesh->mNormals[i].z;
    }
    if (mesh->HasTextureCoords(0)) {
      v.u = mesh->mTextureCoords[0][i].x;
      v.v = mesh->mTextureCoords[0][i].y;
    }
  }
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const aiFace& face = mesh->mFaces[f];
    if (face.mNumIndices != 3) continue;  // points and lines left by triangulation
    out.indices.insert(out.indices.end(), face.mIndices, face.mIndices + 3);
  }
  if (!mesh->HasNormals()) AddFaceNormals(&out);
  return out;
}

// Every face has corners, and each names a vertex of its mesh.
bool FacesFit(const aiScene* scene) {
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* mesh = scene->mMeshes[m];
    if (!mesh || (mesh->mNumFaces > 0 && !mesh->mFaces)) return false;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices == 0 || !face.mIndices) return false;
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        if (face.mIndices[k] >= mesh->mNumVertices) return false;
      }
    }
  }
  return true;
}

}  // namespace

// Called by ImportModelFile with an emptied `out`.
bool ImportModelWithImporter(const std::wstring& gamePath, ImportedModel* out) {
  Assimp::Importer importer;
  KitFileSystem* files = new KitFileSystem();
  importer.SetIOHandler(files);  // owned by the importer
  const std::string name = WideToUtf8(gamePath);
  const std::vector<uint8_t>* bytes = files->Load(name.c_str());
  if (!bytes || !DeclaredCountsFit(*bytes)) return false;
  // The importer turns the file's left-handed world right-handed; converting
  // back gives the positions, winding and texture coordinates the file holds.
  const unsigned flags = aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded |
                         aiProcess_SortByPType;
  // The file is read as it stands and its faces checked before the steps
  // above run: they stop the program on a damaged face.
  const aiScene* scene = importer.ReadFile(name, 0);
  if (!scene || !scene->HasMeshes() || !FacesFit(scene)) return false;
  scene = importer.ApplyPostProcessing(flags);
  if (!scene || !scene->HasMeshes()) return false;
  for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
    out->geometry.materials.push_back(ConvertMaterial(scene->mMaterials[i], &out->textureFiles));
  }
  size_t triangles = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    ModelMesh mesh = ConvertMesh(scene->mMeshes[i]);
    if (mesh.indices.empty() || mesh.material < 0 ||
        mesh.material >= static_cast<int>(out->geometry.materials.size())) {
      continue;
    }
    triangles += mesh.indices.size() / 3;
    out->geometry.meshes.push_back(std::move(mesh));
  }
  return triangles > 0;
}

// The objects of a .x file the game draws from, read without recursion
// that the file could drive: frames nest through an explicit stack, the
// other objects have a fixed shape, and objects the game has no use for
// (templates, animations, skin weights, vertex colours ...) are passed over
// by counting braces. Nesting is capped at kMaxDepth objects.
#include <string>
#include <string_view>

#include "platform/media/x_document.h"
#include "platform/media/x_tokens.h"

namespace {

constexpr int kMaxDepth = 64;
constexpr char kDeepNesting[] = "past the reader's bound on nesting (64 objects)";

// The records kept of a file's frames, meshes, materials and material-list
// entries take at most this many bytes for each byte of its body, beyond a
// small allowance any file has (building the model from them sets aside
// about as much again). A record is far larger than the few bytes its object
// may take in the file (a mesh's 224 from "Mesh{0;0;}", a reference's 152
// from "{a}"), so without a bound a packed file of tens of kilobytes that
// unpacks to millions of them takes gigabytes. Models as exporters write
// them keep well under one byte of records for each byte of their body, and
// a binary model of one small mesh per material under three; the allowance
// is for small files of bare objects, such as a mesh in 63 empty frames.
constexpr size_t kRecordBytesPerBodyByte = 4;
// The same for the vertices and indices the model is built with: a face of
// n corners becomes n vertices of 32 bytes and 3(n - 2) indices, 44 bytes a
// corner from as little as two bytes of text ("0,"), so a packed file of 7 KB
// holding one face of two million corners would build 114 MB. Models as
// exporters write them build under eight bytes for each byte of their body
// (compact text triangles about six).
constexpr size_t kVertexBytesPerBodyByte = 16;
constexpr size_t kBytesAnyFile = 64 << 10;
constexpr char kIndexPastList[] = "an index past the list it names";

// What a file's body allows the reader to keep of one kind.
class Allowance {
 public:
  Allowance(size_t bytesPerBodyByte, size_t bodySize) : room_(bytesPerBodyByte * bodySize + kBytesAnyFile) {}
  // Takes `bytes`; false once what was taken passes the room.
  bool Take(size_t bytes) {
    taken_ += bytes;
    return taken_ <= room_;
  }

 private:
  const size_t room_;
  size_t taken_ = 0;
};

class XParser {
 public:
  XParser(XTokenReader& in, XDocument* out)
      : in_(in),
        out_(out),
        records_(kRecordBytesPerBodyByte, in.Size()),
        vertices_(kVertexBytesPerBodyByte, in.Size()) {}

  bool Document() {
    std::vector<int> open;  // the frames open, innermost last
    for (;;) {
      std::string_view word;
      const XToken token = in_.Next(&word);
      if (token == XToken::End) return open.empty() || in_.Refuse(X_CUT_SHORT);
      if (token == XToken::Close && !open.empty()) {
        open.pop_back();
        --depth_;
        continue;
      }
      // A stray closing brace or separator between objects says nothing.
      if (token == XToken::Close || token == XToken::Separator) continue;
      if (!(token == XToken::Word ? Object(word, &open) : SkipObject(token))) return false;
    }
  }

 private:
  // An object outside the meshes, of type `type`: at the top, or in the
  // innermost of the `open` frames.
  bool Object(std::string_view type, std::vector<int>* open) {
    const int frame = open->empty() ? -1 : open->back();
    if (type == "template") return SkipTemplate();
    if (type == "Frame") {
      if (!Keep(sizeof(XFrame))) return false;
      out_->frames.push_back(XFrame{frame, IdentityMatrix()});
      open->push_back(static_cast<int>(out_->frames.size()) - 1);
      return Open();
    }
    if (type == "FrameTransformMatrix" && frame >= 0) return Matrix(&out_->frames[static_cast<size_t>(frame)].local);
    if (type == "Mesh") {
      if (!Keep(sizeof(XMesh))) return false;
      out_->meshes.emplace_back();
      out_->meshes.back().frame = frame;
      return Mesh(&out_->meshes.back());
    }
    if (type == "Material" && frame < 0) {
      out_->materials.emplace_back();
      return Material(&out_->materials.back()) && Keep(sizeof(XMaterial), out_->materials.back());
    }
    return SkipObject(XToken::Word);
  }

  bool Keep(size_t bytes) {
    return records_.Take(bytes) || in_.Refuse("past the reader's bound on objects for its size");
  }
  // A material's record and the names it holds.
  bool Keep(size_t bytes, const XMaterial& material) {
    return Keep(bytes + material.name.size() + material.texture.size());
  }

  // An object's optional name and its opening brace.
  bool Open(std::string_view* name = nullptr) {
    std::string_view word;
    XToken token = in_.Next(&word);
    if (token == XToken::Word) {
      if (name) *name = word;
      token = in_.Next();
    }
    return Opened(token);
  }

  // Whether `token`, read where an object's brace stands, opens it, one
  // level deeper.
  bool Opened(XToken token) {
    if (token == XToken::End) return in_.Refuse(X_CUT_SHORT);
    if (token != XToken::Open) return false;
    return ++depth_ <= kMaxDepth || in_.Refuse(kDeepNesting);
  }

  // Whether `token`, read before the closing brace of the object it is in,
  // may stand there: the file's end there cuts the object short.
  bool Inside(XToken token) {
    if (token == XToken::End) return in_.Refuse(X_CUT_SHORT);
    return token != XToken::Error;
  }

  bool Close() {
    --depth_;
    return in_.Next() == XToken::Close;
  }

  // The rest of an object not read, from the token after its type (which may
  // already be its opening brace) to its closing brace.
  bool SkipObject(XToken token) {
    while (token != XToken::Open) {
      if (!Inside(token)) return false;
      token = in_.Next();
    }
    if (depth_ + 1 > kMaxDepth) return in_.Refuse(kDeepNesting);
    for (int inner = 1; inner > 0;) {
      token = in_.Next();
      if (!Inside(token)) return false;
      if (token == XToken::Open && depth_ + ++inner > kMaxDepth) return in_.Refuse(kDeepNesting);
      if (token == XToken::Close) --inner;
    }
    return true;
  }

  // A template only describes a layout: its members hold no braces.
  bool SkipTemplate() {
    if (!Open()) return false;
    for (XToken token = in_.Next(); token != XToken::Close; token = in_.Next()) {
      if (!Inside(token)) return false;
    }
    --depth_;
    return true;
  }

  // What follows the data of an object with children: each child either
  // read by `child` (given its type) or passed over, up to the closing brace.
  // A brace with no type before it is read by `brace`.
  template <class Child, class Brace>
  bool Children(Child child, Brace brace) {
    for (;;) {
      std::string_view word;
      const XToken token = in_.Next(&word);
      if (token == XToken::Close) {
        --depth_;
        return true;
      }
      if (token == XToken::Separator) continue;
      bool read = false;
      if (token == XToken::Open) {
        read = brace();
      } else if (token != XToken::Word || !child(word, &read)) {
        read = SkipObject(token);
      }
      if (!read) return false;
    }
  }

  template <class Child>
  bool Children(Child child) {
    return Children(child, [this]() { return SkipObject(XToken::Open); });
  }

  bool Reals(float* out, int count) {
    for (int i = 0; i < count; ++i) {
      if (!in_.ReadReal(out + i)) return false;
    }
    return true;
  }

  // `count` vectors of `size` reals each.
  bool Vectors(uint32_t count, int size, std::vector<float>* out) {
    if (!Fits(count, static_cast<uint64_t>(size))) return false;
    out->resize(static_cast<size_t>(count) * static_cast<size_t>(size));
    for (uint32_t i = 0; i < count; ++i) {
      if (!Reals(out->data() + static_cast<size_t>(i) * static_cast<size_t>(size), size)) return false;
      in_.SkipOptionalSeparator();
    }
    return true;
  }

  // A face list: its count, then each face's corner count and corners, each
  // naming one of `items`. `sizes` are the corner counts it must have, when given.
  bool Faces(uint32_t items, const std::vector<uint32_t>* sizes, std::vector<uint32_t>* faceSizes,
             std::vector<uint32_t>* corners) {
    uint32_t faces = 0;
    if (!in_.ReadCount(&faces) || !Fits(faces, 1)) return false;
    if (sizes && faces != sizes->size()) return false;
    faceSizes->clear();
    corners->clear();
    for (uint32_t f = 0; f < faces; ++f) {
      uint32_t size = 0;
      if (!in_.ReadCount(&size)) return false;
      if (size == 0) return in_.Refuse("a face without corners");
      if (!Fits(size, 1) || (sizes && size != (*sizes)[f])) return false;
      if (!sizes && size >= 3 && !vertices_.Take(size * (sizeof(ModelVertex) + 3 * sizeof(uint32_t)))) {
        return in_.Refuse("past the reader's bound on face corners for its size");
      }
      for (uint32_t k = 0; k < size; ++k) {
        uint32_t index = 0;
        if (!in_.ReadCount(&index)) return false;
        if (index >= items) return in_.Refuse(kIndexPastList);
        corners->push_back(index);
      }
      faceSizes->push_back(size);
      in_.SkipOptionalSeparator();
    }
    return true;
  }

  // Whether `count` items of `numbersEach` numbers could still be in the file.
  bool Fits(uint64_t count, uint64_t numbersEach) {
    return in_.CountFits(count, numbersEach) || in_.Refuse(X_COUNT_PAST_FILE);
  }

  bool Matrix(Matrix4* out) {
    if (!Open() || !Reals(out->m, 16)) return false;
    in_.SkipOptionalSeparator();
    return Close();
  }

  bool Mesh(XMesh* mesh) {
    uint32_t vertices = 0;
    if (!Open() || !in_.ReadCount(&vertices) || !Vectors(vertices, 3, &mesh->positions) ||
        !Faces(vertices, nullptr, &mesh->faceSizes, &mesh->corners)) {
      return false;
    }
    return Children([this, mesh](std::string_view type, bool* read) {
      if (type == "MeshNormals") {
        *read = Normals(mesh);
      } else if (type == "MeshTextureCoords") {
        *read = TextureCoords(mesh);
      } else if (type == "MeshMaterialList") {
        *read = MaterialList(mesh);
      } else {
        return false;
      }
      return true;
    });
  }

  // Normals have faces of their own, one for each face of the mesh with as
  // many corners.
  bool Normals(XMesh* mesh) {
    uint32_t normals = 0;
    std::vector<uint32_t> sizes;
    mesh->hasNormals = Open() && in_.ReadCount(&normals) && Vectors(normals, 3, &mesh->normals) &&
                       Faces(normals, &mesh->faceSizes, &sizes, &mesh->normalCorners) && Close();
    return mesh->hasNormals;
  }

  // One pair for each vertex; a mesh giving more than one set is drawn with its first.
  bool TextureCoords(XMesh* mesh) {
    uint32_t count = 0;
    std::vector<float> uvs;
    if (!Open() || !in_.ReadCount(&count) || count * 3ull != mesh->positions.size() || !Vectors(count, 2, &uvs) ||
        !Close()) {
      return false;
    }
    if (!mesh->hasUvs) mesh->uvs.swap(uvs);
    mesh->hasUvs = true;
    return true;
  }

  // A material for each face (or one for all), as an entry of the list that
  // follows: materials of the mesh's own and "{ name }" references.
  bool MaterialList(XMesh* mesh) {
    uint32_t declared = 0, count = 0;
    const size_t faces = mesh->faceSizes.size();
    if (!Open() || !in_.ReadCount(&declared) || !in_.ReadCount(&count) || (count != faces && count != 1)) return false;
    mesh->faceMaterials.assign(faces, 0);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t entry = 0;
      if (!in_.ReadCount(&entry)) return false;
      if (i < faces) mesh->faceMaterials[i] = entry;
    }
    if (count == 1 && faces > 0) mesh->faceMaterials.assign(faces, mesh->faceMaterials[0]);
    mesh->materials.clear();
    const bool read = Children(
        [this, mesh](std::string_view type, bool* entryRead) {
          if (type != "Material") return false;
          mesh->materials.emplace_back();
          XMaterial& material = mesh->materials.back().material;
          *entryRead = Material(&material) && Keep(sizeof(XMaterialSlot), material);
          return true;
        },
        [this, mesh]() { return Reference(mesh); });
    if (!read) return false;
    for (uint32_t entry : mesh->faceMaterials) {
      if (entry >= mesh->materials.size()) return in_.Refuse(kIndexPastList);
    }
    mesh->hasMaterialList = true;
    return true;
  }

  // "{ name }" in a material list, its brace read.
  bool Reference(XMesh* mesh) {
    std::string_view name;
    if (depth_ + 1 > kMaxDepth) return in_.Refuse(kDeepNesting);
    if (in_.Next(&name) != XToken::Word || in_.Next() != XToken::Close || !Keep(sizeof(XMaterialSlot) + name.size())) {
      return false;
    }
    mesh->materials.emplace_back();
    mesh->materials.back().reference = true;
    mesh->materials.back().name = std::string(name);
    return true;
  }

  bool Material(XMaterial* material) {
    std::string_view name;
    if (!Open(&name) || !Reals(material->diffuse, 4)) return false;
    material->name = std::string(name);
    in_.SkipOptionalSeparator();
    if (!Reals(&material->power, 1) || !Reals(material->specular, 3)) return false;
    in_.SkipOptionalSeparator();
    if (!Reals(material->emissive, 3)) return false;
    in_.SkipOptionalSeparator();
    return Children([this, material](std::string_view type, bool* read) {
      if (type != "TextureFilename" && type != "TextureFileName") return false;
      std::string file;
      *read = TextureFile(&file);
      if (material->texture.empty()) material->texture = file;
      return true;
    });
  }

  // A file name in quotes. Some exporters double every backslash; a run
  // of them is one separator.
  bool TextureFile(std::string* file) {
    std::string_view text;
    if (!Open() || in_.Next(&text) != XToken::String) return false;
    in_.SkipOptionalSeparator();
    for (char c : text) {
      if (c != '\\' || file->empty() || file->back() != '\\') file->push_back(c);
    }
    return Close();
  }

  XTokenReader& in_;
  XDocument* out_;
  int depth_ = 0;
  Allowance records_;
  Allowance vertices_;
};

}  // namespace

bool ParseXDocument(XTokenReader& in, XDocument* out) {
  *out = XDocument();
  return XParser(in, out).Document();
}

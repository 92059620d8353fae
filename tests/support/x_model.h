// Writes small DirectX .x models for 3D tests: flat cards in the x-y plane
// facing -z (toward a camera behind them), one material each, as text or as
// the binary token form.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct XCard {
  float x, y, z;  // centre
  float halfWidth, halfHeight;
  float r, g, b, a;     // material colour
  std::string texture;  // file name beside the model, or empty
};

namespace xmodel_detail {

struct Corner {
  float x, y, z, u, v;
};

// Top-left, top-right, bottom-right, bottom-left: clockwise on the screen.
inline std::vector<Corner> CornersOf(const XCard& c) {
  return {{c.x - c.halfWidth, c.y + c.halfHeight, c.z, 0, 0},
          {c.x + c.halfWidth, c.y + c.halfHeight, c.z, 1, 0},
          {c.x + c.halfWidth, c.y - c.halfHeight, c.z, 1, 1},
          {c.x - c.halfWidth, c.y - c.halfHeight, c.z, 0, 1}};
}

inline std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

}  // namespace xmodel_detail

inline std::string CardsModelText(const std::vector<XCard>& cards) {
  using namespace xmodel_detail;
  std::string x = "xof 0303txt 0032\n";
  for (size_t i = 0; i < cards.size(); ++i) {
    const XCard& c = cards[i];
    x += "Material M" + std::to_string(i) + " {\n " + Num(c.r) + ";" + Num(c.g) + ";" + Num(c.b) + ";" + Num(c.a) +
         ";;\n 0.000000;\n 0.000000;0.000000;0.000000;;\n 0.000000;0.000000;0.000000;;\n";
    if (!c.texture.empty()) x += " TextureFilename { \"" + c.texture + "\"; }\n";
    x += "}\n";
  }
  const size_t n = cards.size();
  x += "Mesh Cards {\n " + std::to_string(n * 4) + ";\n";
  for (size_t i = 0; i < n; ++i) {
    std::vector<Corner> k = CornersOf(cards[i]);
    for (int j = 0; j < 4; ++j) {
      x += " " + Num(k[j].x) + ";" + Num(k[j].y) + ";" + Num(k[j].z) + ";" + (i + 1 == n && j == 3 ? ";\n" : ",\n");
    }
  }
  x += " " + std::to_string(n * 2) + ";\n";
  for (size_t i = 0; i < n; ++i) {
    const size_t b = i * 4;
    x += " 3;" + std::to_string(b) + "," + std::to_string(b + 1) + "," + std::to_string(b + 2) + ";,\n";
    x += " 3;" + std::to_string(b) + "," + std::to_string(b + 2) + "," + std::to_string(b + 3) + ";" +
         (i + 1 == n ? ";\n" : ",\n");
  }
  x += " MeshNormals {\n 1;\n 0.000000;0.000000;-1.000000;;\n " + std::to_string(n * 2) + ";\n";
  for (size_t f = 0; f < n * 2; ++f) x += " 3;0,0,0;" + std::string(f + 1 == n * 2 ? ";\n" : ",\n");
  x += " }\n MeshTextureCoords {\n " + std::to_string(n * 4) + ";\n";
  for (size_t i = 0; i < n; ++i) {
    std::vector<Corner> k = CornersOf(cards[i]);
    for (int j = 0; j < 4; ++j)
      x += " " + Num(k[j].u) + ";" + Num(k[j].v) + ";" + (i + 1 == n && j == 3 ? ";\n" : ",\n");
  }
  x += " }\n MeshMaterialList {\n " + std::to_string(n) + ";\n " + std::to_string(n * 2) + ";\n";
  for (size_t f = 0; f < n * 2; ++f) x += " " + std::to_string(f / 2) + (f + 1 == n * 2 ? ";\n" : ",\n");
  for (size_t i = 0; i < n; ++i) x += " { M" + std::to_string(i) + " }\n";
  x += " }\n}\n";
  return x;
}

// The same model in the binary token form (32-bit floats).
class XBinaryWriter {
 public:
  std::vector<uint8_t> bytes;
  XBinaryWriter() { Raw("xof 0303bin 0032"); }
  void Word(uint16_t v) { Put(v, 2); }
  void Dword(uint32_t v) { Put(v, 4); }
  void Name(const std::string& name) {
    Word(1);
    Dword(static_cast<uint32_t>(name.size()));
    Raw(name);
  }
  void String(const std::string& text) {
    Word(2);
    Dword(static_cast<uint32_t>(text.size()));
    Raw(text);
    Word(20);  // ;
  }
  void Open() { Word(10); }
  void Close() { Word(11); }
  void Ints(const std::vector<uint32_t>& values) {
    Word(6);
    Dword(static_cast<uint32_t>(values.size()));
    for (uint32_t v : values) Dword(v);
  }
  void Floats(const std::vector<float>& values) {
    Word(7);
    Dword(static_cast<uint32_t>(values.size()));
    for (float v : values) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      Dword(bits);
    }
  }

 private:
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Raw(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
};

inline std::vector<uint8_t> CardsModelBinary(const std::vector<XCard>& cards) {
  using namespace xmodel_detail;
  XBinaryWriter w;
  const uint32_t n = static_cast<uint32_t>(cards.size());
  w.Name("Mesh");
  w.Name("Cards");
  w.Open();
  w.Ints({n * 4});
  std::vector<float> positions, uvs;
  for (const XCard& c : cards) {
    for (const Corner& k : CornersOf(c)) {
      positions.insert(positions.end(), {k.x, k.y, k.z});
      uvs.insert(uvs.end(), {k.u, k.v});
    }
  }
  w.Floats(positions);
  std::vector<uint32_t> faces = {n * 2};
  for (uint32_t i = 0; i < n; ++i)
    faces.insert(faces.end(), {3, i * 4, i * 4 + 1, i * 4 + 2, 3, i * 4, i * 4 + 2, i * 4 + 3});
  w.Ints(faces);
  w.Name("MeshTextureCoords");
  w.Open();
  w.Ints({n * 4});
  w.Floats(uvs);
  w.Close();
  w.Name("MeshMaterialList");
  w.Open();
  std::vector<uint32_t> list = {n, n * 2};
  for (uint32_t f = 0; f < n * 2; ++f) list.push_back(f / 2);
  w.Ints(list);
  for (const XCard& c : cards) {
    w.Name("Material");
    w.Open();
    w.Floats({c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, 0, 0});
    if (!c.texture.empty()) {
      w.Name("TextureFilename");
      w.Open();
      w.String(c.texture);
      w.Close();
    }
    w.Close();
  }
  w.Close();
  w.Close();
  return w.bytes;
}

// A triangle's mesh with `triangles` faces, each its three corners, written as
// tightly as the text form allows ("3,0,1,2," eight bytes a face), and `more`
// (its children) after them. Each face builds 108 bytes (three vertices and
// three indices): 310,689 of them build just under a model's 32 MiB.
inline std::string TightTrianglesText(size_t triangles, const std::string& more = "") {
  std::string x = "xof 0303txt 0032\nMesh{3;0;0;0;,1;0;0;,0;1;0;;" + std::to_string(triangles) + ";";
  x.reserve(x.size() + 8 * triangles + more.size() + 2);
  for (size_t i = 0; i < triangles; ++i) x += "3,0,1,2,";
  return x + more + "}\n";
}

// A text or binary model in its compressed form: the total length, then
// blocks of up to 32 KiB (or `blockSize`), each its unpacked length, its
// packed length counting "CK", "CK" and raw deflate data with the block
// before it as the dictionary.
inline std::vector<uint8_t> CompressedModel(const std::vector<uint8_t>& plain, size_t blockSize = 32768) {
  std::vector<uint8_t> out(plain.begin(), plain.begin() + 16);
  std::memcpy(out.data() + 8, plain[8] == 't' ? "tzip" : "bzip", 4);
  auto put = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(static_cast<uint32_t>(plain.size()), 4);
  const size_t window = std::min<size_t>(blockSize, 32768);
  for (size_t at = 16; at < plain.size(); at += blockSize) {
    const size_t length = std::min<size_t>(blockSize, plain.size() - at);
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (at > 16) deflateSetDictionary(&stream, plain.data() + at - window, static_cast<uInt>(window));
    std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(length)));
    stream.next_in = const_cast<Bytef*>(plain.data() + at);
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    put(static_cast<uint32_t>(length), 2);
    put(static_cast<uint32_t>(packed.size() + 2), 2);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

// Text models of one kind of item repeated `count` times, each loading as
// a model: a mesh whose material list holds `count` one-word references to
// one material; a triangle and `count` empty meshes, or `count` empty
// frames; `count` materials naming a texture each, all different, beside a
// triangle; one face of `count` corners, all on one vertex. Packed, a few
// tens of kilobytes of them unpack to megabytes.
inline std::string ManyReferencesModelText(size_t count) {
  std::string x = "xof 0303txt 0032\nMaterial a { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n";
  x += "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; ";
  x.reserve(x.size() + 3 * count + 8);
  for (size_t i = 0; i < count; ++i) x += "{a}";
  return x + " } }\n";
}

inline std::string ManyMeshesModelText(size_t count) {
  std::string x = "xof 0303txt 0032\nMesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;}\n";
  x.reserve(x.size() + 11 * count);
  for (size_t i = 0; i < count; ++i) x += "Mesh{0;0;}\n";
  return x;
}

inline std::string ManyFramesModelText(size_t count) {
  std::string x = "xof 0303txt 0032\nMesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;}\n";
  x.reserve(x.size() + 8 * count);
  for (size_t i = 0; i < count; ++i) x += "Frame{}\n";
  return x;
}

inline std::string ManyTexturesModelText(size_t count) {
  std::string x = "xof 0303txt 0032\n";
  for (size_t i = 0; i < count; ++i) {
    x += "Material{1;1;1;1;;0;0;0;0;;0;0;0;;TextureFilename{\"" + std::to_string(i) + "\";}}\n";
  }
  return x + "Mesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;}\n";
}

inline std::string OneFaceModelText(size_t count) {
  std::string x = "xof 0303txt 0032\nMesh{3;0;0;0;,1;0;0;,0;1;0;;1;" + std::to_string(count) + ";";
  x.reserve(x.size() + 2 * count + 8);
  for (size_t i = 1; i < count; ++i) x += "0,";
  return x + "0;;}\n";
}

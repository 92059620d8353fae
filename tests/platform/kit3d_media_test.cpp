// The kit's 3D layer on the headless backend: .x models read as the file
// gives them (text and binary, textures beside them, damaged files refused),
// the settings a model carries into its draws, the camera's matrices, and
// handles released with DeleteHandle and at shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_routing_fixture.h"
#include "assets/asset_manifest.h"
#include "kit3d_fixture.h"
#include "platform/backend3d.h"
#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit3d.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/media/x_document.h"
#include "platform/model_import.h"
#include "platform/text_codec.h"
#include "support/bmp_writer.h"
#include "support/bytes_read.h"
#include "support/sdl_allocation_watch.h"
#include "support/temp_folder.h"
#include "support/x_model.h"

namespace {

constexpr float kPi = 3.14159265f;

// Why a model is refused, as the player is told it after the file's name.
const char kCountPastFile[] = "a count larger than the rest of the file could hold";
const char kNesting[] = "past the reader's bound on nesting (64 objects)";
const char kLongName[] = "past the reader's bound on names (1024 bytes)";
const char kRecords[] = "past the reader's bound on objects for its size";
const char kCorners[] = "past the reader's bound on face corners for its size";
const char kIndexPastList[] = "an index past the list it names";
const char kUnpacked[] = "past the reader's bound on unpacked size (4 MiB)";
const char kOverBudget[] = "over the memory budget of a model (32 MiB)";

const std::vector<XCard> kTwoCards = {{0, 0, 10, 1, 2, 1, 0, 0, 1, ""},
                                      {3, -1, 20, 2, 1, 0, 0.5f, 1, 0.25f, "stripes.bmp"}};

class Kit3DTest : public Kit3DFixture {
 protected:
  int LoadCards(const std::vector<XCard>& cards) {
    return LoadModelFile(WriteText("cards.x", CardsModelText(cards)).c_str());
  }
};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// `text` with the first `from` replaced by `to`.
std::vector<uint8_t> Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return Bytes(text);
}

// Where a point of the model lands in the world for the last draw.
std::vector<float> WorldPoint(const RecordedDraw3D& draw, float x, float y, float z) {
  const float in[3] = {x, y, z};
  float out[4];
  TransformPoint(draw.model.world, in, out);
  return {out[0], out[1], out[2]};
}

// ---- reading models ------------------------------------------------------------

TEST_F(Kit3DTest, TextAndBinaryFilesReadAsTheFileGivesThem) {
  const std::string text = CardsModelText(kTwoCards);
  const std::vector<uint8_t> binary = CardsModelBinary(kTwoCards);
  // As tools on Windows write text, every line ending in CR LF.
  std::string crLf;
  for (char c : text) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::vector<std::wstring> paths = {
      WriteText("text.x", text), WriteText("text_cr_lf.x", crLf), Write("binary.x", binary),
      Write("text_compressed.x", CompressedModel(Bytes(text))), Write("binary_compressed.x", CompressedModel(binary))};
  for (const std::wstring& path : paths) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    ImportedModel model;
    ASSERT_TRUE(ImportModelFile(path, &model));
    ASSERT_EQ(model.geometry.materials.size(), 2u);
    EXPECT_FLOAT_EQ(model.geometry.materials[1].diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(model.geometry.materials[1].diffuse.a, 0.25f);
    EXPECT_EQ(model.geometry.materials[0].texture, -1);
    EXPECT_EQ(model.geometry.materials[1].texture, 0);
    EXPECT_EQ(model.textureFiles, std::vector<std::wstring>{L"stripes.bmp"});
    ASSERT_EQ(model.geometry.meshes.size(), 2u);
    for (const ModelMesh& mesh : model.geometry.meshes) {
      const XCard& card = kTwoCards[static_cast<size_t>(mesh.material)];
      ASSERT_EQ(mesh.indices.size(), 6u);
      // The first triangle keeps its corners and their order: top-left,
      // top-right, bottom-right, clockwise as the camera sees it.
      const ModelVertex& a = mesh.vertices[mesh.indices[0]];
      const ModelVertex& b = mesh.vertices[mesh.indices[1]];
      const ModelVertex& c = mesh.vertices[mesh.indices[2]];
      ExpectNear({a.x, a.y, a.z, a.u, a.v}, {card.x - card.halfWidth, card.y + card.halfHeight, card.z, 0, 0});
      ExpectNear({b.x, b.y, b.z, b.u, b.v}, {card.x + card.halfWidth, card.y + card.halfHeight, card.z, 1, 0});
      ExpectNear({c.x, c.y, c.z, c.u, c.v}, {card.x + card.halfWidth, card.y - card.halfHeight, card.z, 1, 1});
      ExpectNear({a.nx, a.ny, a.nz}, {0, 0, -1});
    }
  }
}

// `open` repeated `depth` times after a text header: objects nested that deep.
std::vector<uint8_t> NestedText(const std::string& open, int depth) {
  std::string text = "xof 0303txt 0032\n";
  for (int i = 0; i < depth; ++i) text += open;
  return Bytes(text);
}

// The mesh of `model` inside `frames` nested frames.
std::vector<uint8_t> InFrames(std::string model, int frames) {
  std::string open, close;
  for (int i = 0; i < frames; ++i) open += "Frame f {\n", close += "}\n";
  model.insert(model.find("Mesh "), open);
  return Bytes(model + close);
}

// A compressed file whose blocks are `blocks` as written (each its unpacked
// length, its packed length counting "CK", "CK" and the data).
std::vector<uint8_t> CompressedBlocks(const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<uint8_t> bytes = Bytes("xof 0303tzip0032");
  bytes.insert(bytes.end(), {0, 1, 0, 0});
  for (const std::vector<uint8_t>& block : blocks) bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

// The cards and blanks after them, packed in `blocks` blocks of 32 KiB:
// each block of blanks after a block of blanks packs to the same bytes.
std::vector<uint8_t> PackedCardsAndBlanks(const std::string& cards, int blocks) {
  std::string body = cards.substr(16);
  body.resize(3 * 32768, ' ');
  std::vector<uint8_t> bytes = CompressedModel(Bytes("xof 0303txt 0032" + body));
  size_t third = 20;
  for (int i = 0; i < 2; ++i) third += 4 + (bytes[third + 2] | bytes[third + 3] << 8);
  const std::vector<uint8_t> block(bytes.begin() + static_cast<long>(third), bytes.end());
  for (int i = 3; i < blocks; ++i) bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

// A binary triangle mesh, with a reference to material "M" when `material`.
void BinaryTriangle(XBinaryWriter* w, bool material) {
  w->Name("Mesh");
  w->Open();
  w->Ints({3});
  w->Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
  w->Ints({1, 3, 0, 1, 2});
  if (material) {
    w->Name("MeshMaterialList");
    w->Open();
    w->Ints({1, 1, 0});
    w->Open();
    w->Name("M");
    w->Close();
    w->Close();
  }
  w->Close();
}

TEST_F(Kit3DTest, DamagedOrMissingFilesGiveNoModel) {
  const std::string good = CardsModelText(kTwoCards);
  const std::vector<uint8_t> binary = CardsModelBinary(kTwoCards);
  const std::vector<uint8_t> packed = CompressedModel(Bytes(good));
  const std::vector<uint8_t> binaryFacesWithoutVertices = [] {
    XBinaryWriter w;
    w.Name("Mesh");
    w.Open();
    w.Ints({0, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    w.Close();
    return w.bytes;
  }();
  const std::string reference = " { M0 }\n { M1 }\n";
  const std::string triangle = "xof 0303txt 0032\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // told after the file's name
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a .x model"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 17), "nothing to draw"},
      {"an unknown form", Replaced(good, "txt ", "zip "), "not a .x model"},
      {"a real size that is neither 32 nor 64 bits", Replaced(good, "0032", "0016"), "not a .x model"},
      {"text cut in the vertices", std::vector<uint8_t>(good.begin(), good.begin() + good.find("MeshNormals") / 2),
       "cut short"},
      {"binary cut short", std::vector<uint8_t>(binary.begin(), binary.begin() + binary.size() / 3), "cut short"},
      // A file may end inside an object wherever it stands.
      {"ending in a frame that holds a whole mesh", Bytes(triangle.substr(0, 17) + "Frame F {\n" + triangle.substr(17)),
       "cut short"},
      {"ending where an object's brace stands", Bytes(triangle + "Mesh"), "cut short"},
      {"ending in an object passed over unread", Bytes(triangle + "AnimationSet { Animation { { F } "), "cut short"},
      {"not a model", std::vector<uint8_t>(300, 0xAB), "not a .x model"},
      // Counts larger than the rest of the file could hold.
      {"binary with a huge count",
       [] {
         XBinaryWriter w;
         w.Name("Mesh");
         w.Open();
         w.Ints({99999999});
         w.Floats({0, 0, 0});
         w.Close();
         return w.bytes;
       }(),
       kCountPastFile},
      {"huge counts",
       std::vector<uint8_t>{'x',  'o', 'f', ' ', '0', '3', '0', '3', 't', 'x', 't', ' ', '0', '0', '3', '2',
                            '\n', 'M', 'e', 's', 'h', '{', '9', '9', '9', '9', '9', '9', '9', '9', ';', '}'},
       kCountPastFile},
      {"the largest vertex count", Replaced(good, "Mesh Cards {\n 8;", "Mesh Cards {\n 4294967295;"), kCountPastFile},
      {"a count past 32 bits", Replaced(good, "Mesh Cards {\n 8;", "Mesh Cards {\n 4294967304;"), kCountPastFile},
      {"a huge normal count", Replaced(good, "MeshNormals {\n 1;", "MeshNormals {\n 4000000000;"), kCountPastFile},
      {"a huge face size", Replaced(good, "3;0,1,2;,", "4000000000;0,1,2;,"), kCountPastFile},
      {"a binary list longer than the file",
       [] {
         XBinaryWriter w;
         w.Name("Mesh");
         w.Open();
         w.Ints({3});
         w.Word(7);
         w.Dword(1000000);
         w.Floats({0, 0, 0});
         return w.bytes;
       }(),
       kCountPastFile},
      {"a binary name longer than the file",
       [] {
         XBinaryWriter w;
         w.Word(1);
         w.Dword(0xFFFFFFF0u);
         w.bytes.resize(w.bytes.size() + 8, 'F');
         return w.bytes;
       }(),
       kLongName},
      // Signs and fractions where a count or an index stands.
      {"a negative count", Replaced(good, "MeshNormals {\n 1;", "MeshNormals {\n -1;"), "damaged"},
      {"a negative face size", Replaced(good, "3;0,1,2;,", "-3;0,1,2;,"), "damaged"},
      {"a fraction for an index", Replaced(good, "3;0,1,2;,", "3;0,1.5,2;,"), "damaged"},
      {"a real that is no number", Replaced(good, "-1.000000;2.000000", "-1.0.0;2.000000"), "damaged"},
      {"a real too large for a float", Replaced(good, "-1.000000;2.000000", "1e999;2.000000"), "damaged"},
      // Indices naming what the mesh does not declare.
      {"a text file with NUL bytes before a material reference",
       [&good] {
         std::string text = good;
         text.insert(text.rfind('{'), std::string(19, '\0'));
         return Bytes(text);
       }(),
       kIndexPastList},
      {"a material list that holds no material", Replaced(good, reference, ""), kIndexPastList},
      {"an unknown block in place of the material", Replaced(good, reference, " foo { M0 }\n"), kIndexPastList},
      {"a material list naming a material defined nowhere", Replaced(good, "{ M1 }", "{ Nowhere }"),
       "a material reference naming none"},
      // The shape fuzzing found: the reference after a template left open.
      {"the same after a broken template",
       [&good] {
         std::string text = good;
         text.replace(text.find("{ M1 }"), 6, "{ Nowhere }");
         text.insert(text.find("Material M0"), "template Open { <3D82AB44-62DA-11cf-AB39-0020AF71E433> [...]\n");
         return Bytes(text);
       }(),
       "a material reference naming none"},
      {"a face naming a material past the list", Replaced(good, " 1,\n 1;\n", " 1,\n 5;\n"), kIndexPastList},
      {"a face without corners",
       [&good] {
         std::string text = good;
         const size_t last = text.find(";;\n MeshNormals");
         const size_t face = text.rfind(" 3;", last);
         text.replace(face, last + 2 - face, " 0;;");
         return Bytes(text);
       }(),
       "a face without corners"},
      {"no vertices but a face naming one (found by fuzzing)",
       Bytes("xof 0303txt 0032\nMesh{0,9;1;0;0;0;0;0;0;0;0;0;}"), kIndexPastList},
      {"a face naming the vertex after the last", Replaced(good, "4,6,7;;", "4,6,8;;"), kIndexPastList},
      {"a normal face with fewer corners than its face", Replaced(good, "3;0,0,0;;", "2;0,0;;"), "damaged"},
      {"a normal face naming a normal after the last", Replaced(good, "3;0,0,0;;", "3;0,0,1;;"), kIndexPastList},
      {"fewer normal faces than faces", Replaced(good, " 4;\n 3;0,0,0;,", " 3;\n"), "damaged"},
      {"texture coordinates for fewer vertices", Replaced(good, "MeshTextureCoords {\n 8;", "MeshTextureCoords {\n 7;"),
       "damaged"},
      {"more faces declared than written", Replaced(good, ";;\n 4;\n", ";;\n 5;\n"), "damaged"},
      // The line after the header is read from the next line on (found by fuzzing).
      {"the same after a header line holding more",
       Bytes("xof 0303txt 0032" + std::string(20, '\x18') + "zgl" + std::string(40, '\x18') +
             "\nMesh{0,9;1;0;0;0;0;0;0;0;0;0;}"),
       kIndexPastList},
      // Names, strings and nesting beyond the reader's bounds.
      {"a frame named with a megabyte of letters",
       Replaced(good + "}\n", "Mesh Cards", "Frame " + std::string(1 << 20, 'f') + " {\nMesh Cards"), kLongName},
      {"a string left open", Replaced(good, "\"stripes.bmp\"; }", "\"stripes.bmp; }"), "a string left open"},
      {"frames nested 100,000 deep", NestedText("Frame f {\n", 100000), kNesting},
      {"unknown objects nested 100,000 deep", NestedText("Thing {", 100000), kNesting},
      {"binary frames nested 100,000 deep",
       [] {
         XBinaryWriter w;
         for (int i = 0; i < 100000; ++i) {
           w.Name("Frame");
           w.Open();
         }
         return w.bytes;
       }(),
       kNesting},
      {"a binary texture name longer than the file",
       [&binary] {
         std::vector<uint8_t> bytes = binary;
         const std::string name = "stripes.bmp";
         const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
         EXPECT_NE(at, bytes.end());
         if (at != bytes.end()) std::fill(at - 4, at, 0xFF);
         return bytes;
       }(),
       kLongName},
      {"a binary mesh without vertices but a face naming one", binaryFacesWithoutVertices, kIndexPastList},
      {"a binary integer list where reals stand",
       [] {
         XBinaryWriter w;
         w.Name("Mesh");
         w.Open();
         w.Ints({1, 0, 0, 0, 1, 3, 0, 0, 0});
         w.Close();
         return w.bytes;
       }(),
       "damaged"},
      // Compressed files whose blocks are damaged or unpack to too much.
      {"a compressed mesh without vertices but a face naming one", CompressedModel(binaryFacesWithoutVertices),
       kIndexPastList},
      {"a compressed file of many empty blocks",
       [] {
         std::vector<uint8_t> bytes = Bytes("xof 0303tzip0032");
         bytes.resize(22 + 4 * 20000);
         for (size_t at = 22; at < bytes.size(); at += 4) bytes[at + 2] = 'C', bytes[at + 3] = 'K';
         return bytes;
       }(),
       "a packed block without its mark"},
      {"a compressed block cut short", std::vector<uint8_t>(packed.begin(), packed.end() - 20),
       "a packed block past the end of the file"},
      {"a compressed block longer than the file", CompressedBlocks({{0, 0x80, 0xFF, 0xFF, 'C', 'K', 1, 2, 3}}),
       "a packed block past the end of the file"},
      {"a compressed block without its mark", CompressedBlocks({{0, 0x80, 5, 0, 'X', 'K', 1, 2, 3}}),
       "a packed block without its mark"},
      {"a compressed block that does not inflate", CompressedBlocks({{0, 0x80, 5, 0, 'C', 'K', 0xFF, 0xFF, 0xFF}}),
       "a packed block that does not inflate"},
      {"a compressed block that unpacks past the length it declares",
       [&packed] {
         std::vector<uint8_t> bytes = packed;
         const unsigned length = (bytes[20] | bytes[21] << 8) - 1u;
         bytes[20] = static_cast<uint8_t>(length);
         bytes[21] = static_cast<uint8_t>(length >> 8);
         return bytes;
       }(),
       "a packed block past its size"},
      {"a compressed body past 16 MB", PackedCardsAndBlanks(good, 523), kUnpacked},
      // Bytes that unpack to millions of small objects would build gigabytes
      // of records: a file may only keep a few bytes of them for each of its own.
      {"a mesh whose material list holds 100,000 one-word references", Bytes(ManyReferencesModelText(100000)),
       kRecords},
      {"the same packed", CompressedModel(Bytes(ManyReferencesModelText(100000))), kRecords},
      {"a packed model of 100,000 empty meshes", CompressedModel(Bytes(ManyMeshesModelText(100000))), kRecords},
      {"a model of 100,000 empty frames", Bytes(ManyFramesModelText(100000)), kRecords},
      {"a face of 100,000 corners, two bytes of text each", Bytes(OneFaceModelText(100000)), kCorners},
      // The binary form past its end, or beyond the tokens it knows.
      {"a binary model ending in a single integer where a count stands",
       [] {
         XBinaryWriter w;
         w.Name("Mesh");
         w.Open();
         w.Word(3);
         return w.bytes;
       }(),
       "cut short"},
      {"a binary token of no known kind between two meshes",
       [] {
         XBinaryWriter w;
         BinaryTriangle(&w, false);
         w.Word(0x99);
         BinaryTriangle(&w, false);
         return w.bytes;
       }(),
       "an unknown binary token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = Write("bad.x", c.bytes);
    ClearFailedKitLoads();
    EXPECT_EQ(LoadModelFile(path.c_str()), -1);
    EXPECT_EQ(FailedKitLoads(), std::vector<std::wstring>{path}) << "told as a failed load, as a missing file is";
    const std::vector<FailedModelLoad> failed = TakeFailedModelLoads();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].path, path);
    EXPECT_EQ(failed[0].reason, c.reason);
  }
  // Shapes that cannot hurt, read safely: what the game does not draw is
  // passed over unread, and a face of fewer than three corners draws nothing.
  struct Harmless {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Harmless> harmless = {
      {"a bone weighing a vertex the mesh does not declare",
       Replaced(good, " MeshMaterialList",
                " SkinWeights { \"Bone\"; 1; 99999; 1.0; 1.0;0.0;0.0;0.0;0.0;1.0;0.0;0.0;"
                "0.0;0.0;1.0;0.0;0.0;0.0;0.0;1.0;; }\n MeshMaterialList")},
      {"vertex colours naming a vertex the mesh does not declare",
       Replaced(good, " MeshMaterialList", " MeshVertexColors { 1; 99999; 1.0;1.0;1.0;1.0;;; }\n MeshMaterialList")},
      {"templates, an animation and stray separators and braces between objects",
       Replaced(good, "Material M0",
                "template Anything { <3D82AB43-62DA-11cf-AB39-0020AF71E433> [...] }\n; , }\n"
                "AnimationSet { Animation { { Cards } AnimationKey { 0; 1; 0;3;0.0,0.0,0.0;;; } } }\nMaterial M0")},
      {"a line and a point among the faces",
       Bytes("xof 0303txt 0032\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 3; 2;0,1;, 1;2;, 3;0,1,2;; }")},
      {"a material list giving one material for every face", Replaced(good, " 4;\n 0,\n 0,\n 1,\n 1;\n", " 1;\n 1;\n")},
      // The most vertices for its size a model as exporters write it builds:
      // whole-number positions and two triangles a vertex.
      {"a text grid of 100 x 100 vertices",
       [] {
         std::string x = "xof 0303txt 0032\nMesh{10000;";
         for (int v = 0; v < 10000; ++v) x += std::to_string(v % 100) + ";" + std::to_string(v / 100) + ";0;,";
         x.back() = ';';
         x += "19602;";
         for (int row = 0; row < 99; ++row) {
           for (int column = 0; column < 99; ++column) {
             const int v = row * 100 + column;
             x += "3;" + std::to_string(v) + "," + std::to_string(v + 1) + "," + std::to_string(v + 100) + ";,";
             x += "3;" + std::to_string(v + 1) + "," + std::to_string(v + 101) + "," + std::to_string(v + 100) + ";,";
           }
         }
         x.back() = ';';
         return Bytes(x + "}\n");
       }()},
      // The most records for its size a model as exporters write it keeps.
      {"a binary model of 2,000 triangle meshes, each referring to a material",
       [] {
         XBinaryWriter w;
         w.Name("Material");
         w.Name("M");
         w.Open();
         w.Floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
         w.Close();
         for (int i = 0; i < 2000; ++i) BinaryTriangle(&w, true);
         return w.bytes;
       }()},
  };
  for (const Harmless& c : harmless) {
    SCOPED_TRACE(c.name);
    const int model = LoadModelFile(Write("odd.x", c.bytes).c_str());
    EXPECT_NE(model, -1);
    EXPECT_EQ(DrawModel(model), 0);
    DeleteHandle(model);
  }
  const std::wstring missing = folder_.WidePath() + L"/missing.x";
  EXPECT_EQ(LoadModelFile(missing.c_str()), -1);
  const std::vector<FailedModelLoad> failed = TakeFailedModelLoads();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].path, missing);
  EXPECT_EQ(failed[0].reason, "missing or unreadable");
  EXPECT_EQ(LoadModelFile(nullptr), -1);
  EXPECT_EQ(Headless3D().LiveModels(), 0);
}

// ---- the reader's bounds, at each and just past it ----------------------------------

// `text`, a text model, with blanks after its objects to make its body (all
// after the 17 bytes of its header line) `bodySize` bytes long.
std::vector<uint8_t> WithBody(std::string text, size_t bodySize) {
  const size_t body = text.size() - 17;
  EXPECT_LE(body, bodySize);
  text.append(bodySize > body ? bodySize - body : 0, ' ');
  return Bytes(text);
}

// A triangle's mesh with five triangles and one face of `corners` corners.
std::string BigFaceText(size_t corners) {
  std::string x = "xof 0303txt 0032\nMesh{3;0;0;0;,1;0;0;,0;1;0;;6;3,0,1,2,3,0,1,2,3,0,1,2,3,0,1,2,3,0,1,2,";
  x += std::to_string(corners) + ",";
  x.reserve(x.size() + 2 * corners + 2);
  for (size_t i = 0; i < corners; ++i) x += "0,";
  return x + "}\n";
}

// A binary frame named with `length` letters, around a triangle's mesh.
std::vector<uint8_t> BinaryNamedFrame(size_t length) {
  XBinaryWriter w;
  w.Name("Frame");
  w.Name(std::string(length, 'f'));
  w.Open();
  BinaryTriangle(&w, false);
  w.Close();
  return w.bytes;
}

TEST_F(Kit3DTest, EachBoundOfTheReaderTakesAFileAtItAndRefusesOneJustPast) {
  const std::string good = CardsModelText(kTwoCards);
  const std::string triangle = "xof 0303txt 0032\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n";
  auto frameNamed = [](size_t letters) {
    return Bytes("xof 0303txt 0032\nFrame " + std::string(letters, 'f') +
                 " {\nMesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;}}\n");
  };
  auto textureNamed = [](size_t letters) {
    return Bytes(CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, std::string(letters, 't')}}));
  };
  // Each vertex "0;0;0;" takes six bytes, and the file ends after them.
  auto verticesFilling = [](int declared) {
    std::string x = "xof 0303txt 0032\nMesh{" + std::to_string(declared) + ";";
    for (int v = 0; v < 100; ++v) x += "0;0;0;";
    return Bytes(x);
  };
  auto packedInBlocksOf = [&good](size_t block) {
    std::string body = good;
    body.resize(32768 + 17, ' ');
    return CompressedModel(Bytes(body), block);
  };
  // A mesh keeps sizeof(XMesh) bytes of records, and the body allows 4 for
  // each of its bytes past 64 KiB.
  const size_t meshes = 1000;
  const size_t meshesBody = (meshes * sizeof(XMesh) - (64 << 10)) / 4;
  struct Bound {
    const char* name;
    std::vector<uint8_t> at, past;
    const char* pastRefusal;
    const char* atRefusal;  // empty: the file at the bound loads
  };
  const std::vector<Bound> bounds = {
      // A count that fits is read; that file then ends where its faces should be.
      {"a vertex count the bytes after it could just hold", verticesFilling(100), verticesFilling(101), kCountPastFile,
       "cut short"},
      {"a name of 1024 bytes", frameNamed(1024), frameNamed(1025), kLongName, ""},
      {"a string of 1024 bytes", textureNamed(1024), textureNamed(1025), kLongName, ""},
      {"a binary name of 1024 bytes", BinaryNamedFrame(1024), BinaryNamedFrame(1025), kLongName, ""},
      {"a mesh nested 64 objects deep", InFrames(triangle, 63), InFrames(triangle, 64), kNesting, ""},
      // The cards' material references lie three objects inside their frames.
      {"a material reference nested 64 objects deep", InFrames(good, 61), InFrames(good, 62), kNesting, ""},
      {"a packed body of 4 MiB", PackedCardsAndBlanks(good, 128), PackedCardsAndBlanks(good, 129), kUnpacked, ""},
      {"a packed block of 32 KiB", packedInBlocksOf(32768), packedInBlocksOf(32769), "a packed block over 32 KiB", ""},
      {"records of 4 bytes for each byte of the body past 64 KiB",
       WithBody(ManyMeshesModelText(meshes - 1), meshesBody), WithBody(ManyMeshesModelText(meshes - 1), meshesBody - 1),
       kRecords, ""},
      // 20,000 triangles charge 3 corners of 44 bytes each, 2,640,000 bytes:
      // 16 for each byte of a body of (2,640,000 - 65,536) / 16 = 160,904.
      {"triangles' corners of 16 bytes for each byte of the body past 64 KiB",
       WithBody(TightTrianglesText(20000), 160904), WithBody(TightTrianglesText(20000), 160903), kCorners, ""},
      {"256 textures named", Bytes(ManyTexturesModelText(256)), Bytes(ManyTexturesModelText(257)),
       "past the reader's bound on textures (256)", ""},
      // Five triangles (3 vertices of 32 bytes, 3 indices of 4) and a face of
      // 762,589 corners (as many vertices, 3 x 762,587 indices) build 540 +
      // 33,553,892 = 33,554,432 bytes; a corner more builds 44 bytes more.
      {"vertices and indices of 32 MiB, what a model may build", WithBody(BigFaceText(762589), 2200000),
       WithBody(BigFaceText(762590), 2200000), kOverBudget, ""},
  };
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.name);
    ClearFailedKitLoads();
    const int at = LoadModelFile(Write("at.x", bound.at).c_str());
    std::vector<FailedModelLoad> failed = TakeFailedModelLoads();
    if (*bound.atRefusal == '\0') {
      EXPECT_NE(at, -1);
      EXPECT_TRUE(failed.empty());
    } else {
      ASSERT_EQ(failed.size(), 1u);
      EXPECT_EQ(failed[0].reason, bound.atRefusal);
    }
    DeleteHandle(at);
    EXPECT_EQ(LoadModelFile(Write("past.x", bound.past).c_str()), -1);
    failed = TakeFailedModelLoads();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].reason, bound.pastRefusal);
  }
  EXPECT_EQ(Headless3D().LiveModels(), 0);
}

// ---- textures ------------------------------------------------------------------------

TEST_F(Kit3DTest, TexturesAreReadFromTheModelsFolderAndReleasedWithIt) {
  Write("stripes.bmp", MakeBmp(4, 4, 24, 0x00FF00, 0x00FF00));
  const int before = Headless().LiveTextures();
  const int model = LoadCards(kTwoCards);
  ASSERT_NE(model, -1);
  EXPECT_EQ(Headless().LiveTextures(), before + 1);
  EXPECT_EQ(GetModelMaterialCount(model), 2);
  DrawModel(model);
  const RecordedDraw3D& draw = LastDraw();
  ASSERT_EQ(draw.model.materials.size(), 2u);
  EXPECT_EQ(draw.model.materials[0].texture, -1);
  EXPECT_GE(draw.model.materials[1].texture, 0);
  EXPECT_EQ(DeleteHandle(model), 0);
  EXPECT_EQ(Headless3D().LiveModels(), 0);
  EXPECT_EQ(Headless().LiveTextures(), before);
  EXPECT_EQ(DeleteHandle(model), -1) << "a released handle is gone";
  EXPECT_EQ(DrawModel(model), -1);
}

TEST_F(Kit3DTest, AModelWhoseTextureIsMissingStillLoadsAndDrawsUntextured) {
  const int model = LoadCards(kTwoCards);
  ASSERT_NE(model, -1);
  DrawModel(model);
  EXPECT_EQ(LastDraw().model.materials[1].texture, -1);
}

// Names are told apart as written, but the file lookup ignores case: every
// name that leads to one file shares its picture, decoded once and released
// once, while each material keeps its own texture and texture transform.
TEST_F(Kit3DTest, EveryNameOfOneFileSharesOnePictureAndEachMaterialKeepsItsOwnSlot) {
  Write("pic.bmp", MakeBmp(4, 4, 24, 0xFF0000, 0xFF0000));
  Write("other.bmp", MakeBmp(8, 8, 24, 0x00FF00, 0x00FF00));
  const std::vector<std::string> names = {"pic.bmp", "PIC.bmp", "Pic.BMP", "./pic.bmp", "sub/../pic.bmp", "other.bmp"};
  std::vector<XCard> cards;
  for (const std::string& name : names) cards.push_back({0, 0, 10, 1, 1, 1, 1, 1, 1, name});
  const int before = Headless().LiveTextures();
  const int model = LoadCards(cards);
  ASSERT_NE(model, -1);
  EXPECT_EQ(Headless().LiveTextures(), before + 2) << "one picture for each file";
  ASSERT_EQ(SetModelTextureTransform(model, 3, 0, -0.5f, 1, 1, 0), 0);
  DrawModel(model);
  const std::vector<MaterialDraw>& materials = LastDraw().model.materials;
  ASSERT_EQ(materials.size(), names.size());
  for (size_t m = 0; m < names.size(); ++m) {
    SCOPED_TRACE(names[m]);
    EXPECT_GE(materials[m].texture, 0);
    EXPECT_EQ(materials[m].texture == materials[0].texture, m < 5);
    EXPECT_FLOAT_EQ(materials[m].texTransform[5], m == 3 ? -0.5f : 0) << "each texture has a transform of its own";
  }
  EXPECT_EQ(DeleteHandle(model), 0);
  EXPECT_EQ(Headless().LiveTextures(), before);
}

// One model's geometry and decoded pictures share one budget: a picture is
// judged by its header against what is left, before any pixel is decoded,
// and a model past it is refused whole. A run-length file of a few hundred
// bytes decodes to a picture of many megabytes.
TEST_F(Kit3DTest, AModelsGeometryAndPicturesShareItsMemoryBudget) {
  Write("big.bmp", MakeRunLengthBmp(4096, 2021, 0x808080));
  Write("a.bmp", MakeRunLengthBmp(4096, 1024, 0x808080));
  Write("b.bmp", MakeRunLengthBmp(4096, 1024, 0x808080));
  auto trianglesNaming = [](size_t triangles) {
    return TightTrianglesText(
        triangles, "MeshMaterialList{1;1;0;;Material{1;1;1;1;;0;0;0;0;;0;0;0;;TextureFilename{\"big.bmp\";}}}");
  };
  auto cardsNaming = [](const std::string& first, const std::string& second) {
    return CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, first}, {3, 0, 10, 1, 1, 1, 1, 1, 1, second}});
  };
  struct Case {
    const char* name;
    std::string model;
    int pictures;  // -1: the model is refused
    bool refusedUndecoded;
  };
  // 4096 triangles build 4096 x 108 = 442,368 bytes, and big.bmp decodes to
  // 4096 x 2021 x 4 = 33,112,064: together the 33,554,432 of 32 MiB. a.bmp
  // and b.bmp take 16 MiB each; two cards build 304 bytes.
  const std::vector<Case> cases = {
      {"triangles and a picture taking the whole budget", trianglesNaming(4096), 1, false},
      {"a triangle more", trianglesNaming(4097), -1, true},
      {"a picture of half the budget under two spellings", cardsNaming("a.bmp", "A.BMP"), 1, false},
      // Both headers are judged before either picture is decoded.
      {"two pictures of half the budget", cardsNaming("a.bmp", "b.bmp"), -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFailedKitLoads();
    const int before = Headless().LiveTextures();
    const SdlAllocationWatch watch;
    const int model = LoadModelFile(WriteText("budget.x", c.model).c_str());
    EXPECT_EQ(model == -1, c.pictures == -1);
    const std::vector<FailedModelLoad> failed = TakeFailedModelLoads();
    if (c.pictures == -1) {
      ASSERT_EQ(failed.size(), 1u);
      EXPECT_EQ(failed[0].reason, std::string(kOverBudget) + " with its pictures");
      EXPECT_EQ(Headless().LiveTextures(), before) << "the pictures loaded before are released";
    } else {
      EXPECT_TRUE(failed.empty());
      EXPECT_EQ(Headless().LiveTextures(), before + c.pictures);
    }
    if (c.refusedUndecoded) {
      EXPECT_LT(watch.Largest(), 64u * 1024) << "no pixel memory is set aside for it";
    }
    DeleteHandle(model);
  }
  EXPECT_EQ(Headless3D().LiveModels(), 0);
}

// A texture file is read only as far as its header says its picture goes:
// a small picture padded to a gigabyte (a sparse file, a few KB on disk)
// costs what the picture does, and a header asking for more than the budget
// leaves costs its header alone. A header that puts its pixels a gigabyte
// into the file is refused as it stands.
TEST_F(Kit3DTest, APictureFileIsReadOnlyAsFarAsItsHeaderSays) {
  if (BytesReadSoFar() == 0) GTEST_SKIP() << "the kernel does not count the bytes read";
  constexpr off_t kGigabyte = off_t{1} << 30;
  std::vector<uint8_t> farPixels = MakeBmp(16, 16, 24, 0x00FF00, 0x00FF00);
  SetLe(&farPixels, 10, static_cast<uint32_t>(kGigabyte), 4);
  struct Case {
    const char* name;
    std::vector<uint8_t> picture;
    off_t paddedTo;
    int pictures;      // -1: the model is refused
    const char* told;  // part of the line on stderr; empty for none
  };
  const std::vector<Case> cases = {
      {"a 16 x 16 picture padded to 1 GiB", MakeBmp(16, 16, 24, 0x00FF00, 0x00FF00), kGigabyte, 1, ""},
      {"a run-length picture padded to 1 GiB", MakeRunLengthBmp(64, 64, 0x808080), kGigabyte, 1, ""},
      {"a header asking for 64 MiB in a file of that size", BmpHeaders(4096, 4096, 32, 0, 4096u * 4096 * 4, 0),
       54 + off_t{4096} * 4096 * 4, -1, ""},
      {"pixels 1 GiB into the file", farPixels, kGigabyte + 16 * 16 * 3, 0,
       "that cannot be decoded (its pixels start 1073741770 bytes past its palette)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("stripes.bmp", c.picture);
    ASSERT_EQ(truncate((folder_.Path() + "/stripes.bmp").c_str(), c.paddedTo), 0);
    const int before = Headless().LiveTextures();
    testing::internal::CaptureStderr();
    const uint64_t readBefore = BytesReadSoFar();
    const int model = LoadCards(kTwoCards);
    const uint64_t read = BytesReadSoFar() - readBefore;
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_LT(read, 64u * 1024) << "bytes read for the model and its picture";
    EXPECT_EQ(model == -1, c.pictures == -1);
    if (c.pictures >= 0) {
      EXPECT_EQ(Headless().LiveTextures(), before + c.pictures);
    }
    if (*c.told) {
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
    } else {
      EXPECT_EQ(told, "");
    }
    DeleteHandle(model);
    TakeFailedModelLoads();
  }
}

// A picture the decoder cannot meet is left out of the model and told with
// what is wrong with it, once per model for each reason, as a name leading
// out of the data folders is.
TEST_F(Kit3DTest, EveryPictureThatCannotBeDecodedIsToldWithWhy) {
  const std::vector<uint8_t> good = MakeBmp(16, 16, 24, 0x00FF00, 0x00FF00);
  auto with = [&good](size_t at, uint32_t value, int bytes) {
    std::vector<uint8_t> picture = good;
    SetLe(&picture, at, value, bytes);
    return picture;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> picture;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"a width of 0", with(18, 0, 4), "a size of 0 x 16 pixels"},
      {"a negative width", with(18, static_cast<uint32_t>(-16), 4), "a size of -16 x 16 pixels"},
      {"a height of 2^31 - 1", with(22, 0x7FFFFFFF, 4), "over 4096 pixels a side (16 x 2147483647)"},
      {"a depth of 7 bits", with(28, 7, 2), "a depth of 7 bits"},
      {"run-length coding at 24 bits", with(30, 1, 4), "compression 1 at 24 bits"},
      {"pixel rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), "cut short"},
      {"no BMP at all", std::vector<uint8_t>(200, 'x'), "not a BMP picture"},
  };
  const std::wstring model = WriteText("cards.x", CardsModelText(kTwoCards));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("stripes.bmp", c.picture);
    testing::internal::CaptureStderr();
    const int handle = LoadModelFile(model.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "model: " + WideToUtf8(model) +
                                                          " names 1 picture(s) that cannot be decoded (" + c.why +
                                                          ") (such as \"stripes.bmp\"); they are not read\n");
    ASSERT_NE(handle, -1) << "the model loads without the picture";
    DrawModel(handle);
    EXPECT_EQ(LastDraw().model.materials[1].texture, -1);
    DeleteHandle(handle);
  }
}

// A model the 3D backend cannot keep is refused, told with why, and costs
// no picture.
class RefusingRender3D : public HeadlessRender3D {
 public:
  int CreateModel(const ModelGeometry&) override { return -1; }
};

TEST_F(Kit3DTest, AModelTheBackendCannotKeepIsRefusedWithWhy) {
  static RefusingRender3D* refusing = new RefusingRender3D();
  InstallRender3DBackend(refusing);
  Write("stripes.bmp", MakeBmp(4, 4, 24, 0x00FF00, 0x00FF00));
  const int before = Headless().LiveTextures();
  EXPECT_EQ(LoadCards(kTwoCards), -1);
  const std::vector<FailedModelLoad> failed = TakeFailedModelLoads();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].reason, "the 3D backend could not take it");
  EXPECT_EQ(Headless().LiveTextures(), before);
}

// The backends of a model load that note, at each picture handed over,
// whether the model's imported geometry was still held.
class GeometryWatchingRender3D : public HeadlessRender3D {
 public:
  int CreateModel(const ModelGeometry& geometry) override {
    imported = &geometry;
    return HeadlessRender3D::CreateModel(geometry);
  }
  const ModelGeometry* imported = nullptr;
};
class GeometryWatchingRender : public HeadlessRender {
 public:
  int CreateTexture(const ImagePixels& pixels) override {
    if (render3D->imported) heldAtAPicture = heldAtAPicture || !render3D->imported->meshes.empty();
    return HeadlessRender::CreateTexture(pixels);
  }
  GeometryWatchingRender3D* render3D = nullptr;
  bool heldAtAPicture = false;
};

// The backend keeps its own copy of a model's geometry: the imported one is
// let go before the model's pictures are read, so the two copies and the
// pictures are never held at once.
TEST_F(Kit3DTest, TheImportedGeometryIsLetGoBeforeThePicturesAreRead) {
  static GeometryWatchingRender3D* render3D = new GeometryWatchingRender3D();
  static GeometryWatchingRender* render = new GeometryWatchingRender();
  render->render3D = render3D;
  InstallBackends(render, nullptr, nullptr);
  InstallRender3DBackend(render3D);
  Write("stripes.bmp", MakeBmp(4, 4, 24, 0x00FF00, 0x00FF00));
  const int before = render->LiveTextures();
  const int model = LoadCards(kTwoCards);
  ASSERT_NE(model, -1);
  EXPECT_EQ(render->LiveTextures(), before + 1);
  EXPECT_FALSE(render->heldAtAPicture);
  DeleteHandle(model);
  render3D->imported = nullptr;
}

// ---- the settings a model carries ---------------------------------------------------

TEST_F(Kit3DTest, ScaleThenTurnThenMovePlaceTheModel) {
  const int model = LoadCards(kTwoCards);
  SetModelScale(model, 2, 3, 4);
  SetModelRotation(model, 0, kPi / 2, 0);  // +z turns to +x
  SetModelPosition(model, 10, 20, 30);
  DrawModel(model);
  ExpectNear(WorldPoint(LastDraw(), 0, 0, 1), {14, 20, 30});
  ExpectNear(WorldPoint(LastDraw(), 1, 0, 0), {10, 20, 28});
  ExpectNear(WorldPoint(LastDraw(), 0, 1, 0), {10, 23, 30});
  // Turns about x, then y, then z.
  SetModelScale(model, 1, 1, 1);
  SetModelPosition(model, 0, 0, 0);
  SetModelRotation(model, kPi / 2, kPi / 2, 0);
  DrawModel(model);
  ExpectNear(WorldPoint(LastDraw(), 0, 1, 0), {1, 0, 0});  // y to z by x, then z to x by y
}

TEST_F(Kit3DTest, AxesPointTheModelsZAlongADirectionAndItsYTowardAnother) {
  const int model = LoadCards(kTwoCards);
  SetModelAxes(model, 0, 0, 5, 0, 3, 0, 0);  // the unturned orientation
  DrawModel(model);
  ExpectNear(WorldPoint(LastDraw(), 1, 2, 3), {1, 2, 3});
  SetModelAxes(model, 1, 0, 0, 0, 1, 1, 0);  // z along +x; y as near +y+z as square to it allows
  DrawModel(model);
  ExpectNear(WorldPoint(LastDraw(), 0, 0, 1), {1, 0, 0});
  ExpectNear(WorldPoint(LastDraw(), 0, 1, 0), {0, 0.70710678f, 0.70710678f});
  SetModelAxes(model, 0, 0, 1, 0, 1, 0, kPi / 2);  // twisted a quarter about its z
  DrawModel(model);
  ExpectNear(WorldPoint(LastDraw(), 1, 0, 0), {0, 1, 0});
  SetModelRotation(model, 0, 0, 0);  // a rotation replaces the axes
  DrawModel(model);
  ExpectNear(WorldPoint(LastDraw(), 1, 0, 0), {1, 0, 0});
}

TEST_F(Kit3DTest, MaterialsAndSwitchesReachTheDraw) {
  const int model = LoadCards(kTwoCards);
  EXPECT_EQ(SetModelMaterialBlendMode(model, 0, MATERIAL_BLEND_ADD), 0);
  EXPECT_EQ(SetModelMaterialBlendMode(model, 2, MATERIAL_BLEND_ADD), -1) << "no material 2";
  EXPECT_EQ(SetModelMaterialColors(model, 1, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}), 0);
  EXPECT_EQ(SetModelMaterialColors(model, -1, {1, 1, 1, 1}, {1, 1, 1, 1}), -1);
  SetModelDepthTest(model, 0);
  SetModelOpacity(model, 0.75f);
  EXPECT_EQ(SetModelTextureTransform(model, 0, 0, -0.5f, 1, 1, 0), 0);
  EXPECT_EQ(SetModelTextureTransform(model, 1, 0, 0, 1, 1, 0), -1) << "the model has one texture";
  SetBlendMode(BLEND_ALPHA, 128);
  DrawModel(model);
  const ModelDraw& draw = LastDraw().model;
  EXPECT_EQ(draw.materials[0].blendMode, MATERIAL_BLEND_ADD);
  EXPECT_EQ(draw.materials[1].blendMode, MATERIAL_BLEND_ALPHA) << "a normal material follows the global blend";
  EXPECT_FLOAT_EQ(draw.materials[1].colors.diffuse.g, 1);
  EXPECT_FLOAT_EQ(draw.materials[1].colors.ambient.r, 0.5f);
  EXPECT_FLOAT_EQ(draw.opacity, 0.75f * 128 / 255);
  EXPECT_FALSE(draw.depthTest);
  EXPECT_TRUE(draw.depthWrite);
  EXPECT_FLOAT_EQ(draw.materials[1].texTransform[5], -0.5f);
  SetBlendMode(BLEND_ADD, 255);
  DrawModel(model);
  EXPECT_EQ(LastDraw().model.materials[1].blendMode, MATERIAL_BLEND_ADD);
  SetBlendMode(BLEND_NONE, 255);
  const size_t drawn = Headless3D().Recorded().size();
  SetModelOpacity(model, 0);
  DrawModel(model);
  EXPECT_EQ(Headless3D().Recorded().size(), drawn) << "an invisible model is not drawn";
}

// ---- camera and free drawing ------------------------------------------------------------

// Where a world point lands on the 800x600 picture for the current camera.
std::vector<float> ScreenPoint(const Kit3DView& view, float x, float y, float z) {
  const float in[3] = {x, y, z};
  float seen[4], clip[4];
  TransformPoint(view.view, in, seen);
  TransformPoint(view.projection, seen, clip);
  return {400 + clip[0] / clip[3] * 400, 300 - clip[1] / clip[3] * 300, clip[2] / clip[3]};
}

TEST_F(Kit3DTest, TheCameraPoseLooksDownWithPitchAndRightWithYaw) {
  const int model = LoadCards(kTwoCards);
  SetPerspectiveFov(kPi / 4);
  SetCameraClipRange(1, 1000);
  struct Case {
    float pose[6];
    float point[3];
    std::vector<float> screen;
  };
  const float down = std::atan(0.5f);
  for (const Case& c : {Case{{0, 0, 0, 0, 0, 0}, {0, 0, 10}, {400, 300}},
                        Case{{0, 10, -20, down, 0, 0}, {0, 0, 0}, {400, 300}},           // pitch above 0 looks down
                        Case{{0, 0, 0, 0, kPi / 2, 0}, {10, 0, 0}, {400, 300}},          // yaw turns to +x
                        Case{{0, 0, 0, 0, 0, kPi / 2}, {0, 1, 10}, {400 + 72.4f, 300}},  // roll turns the picture
                        Case{{5, 0, 0, 0, 0, 0}, {5, 1, 10}, {400, 300 - 72.4f}}}) {
    SetCameraPose(c.pose[0], c.pose[1], c.pose[2], c.pose[3], c.pose[4], c.pose[5]);
    DrawModel(model);
    std::vector<float> at = ScreenPoint(LastDraw().view, c.point[0], c.point[1], c.point[2]);
    at.resize(2);
    ExpectNear(at, c.screen, 0.1f);
  }
  // Depth runs from 0 at the near plane to 1 at the far one.
  SetCameraPose(0, 0, 0, 0, 0, 0);
  DrawModel(model);
  EXPECT_NEAR(ScreenPoint(LastDraw().view, 0, 0, 1)[2], 0, 1e-5f);
  EXPECT_NEAR(ScreenPoint(LastDraw().view, 0, 0, 1000)[2], 1, 1e-5f);
  EXPECT_EQ(SetCameraClipRange(10, 5), -1) << "an empty range is refused";
  EXPECT_EQ(SetPerspectiveFov(0), -1);
}

TEST_F(Kit3DTest, ShutdownReleasesEveryModel) {
  ASSERT_EQ(InitializeKit(), 0);
  const int model = LoadCards(kTwoCards);
  ASSERT_NE(model, -1);
  SetFogEnabled(1);
  ShutdownKit();
  EXPECT_EQ(Headless3D().LiveModels(), 0);
  EXPECT_EQ(DrawModel(model), -1);
  EXPECT_FALSE(CurrentKit3DState().fogOn) << "the 3D state starts afresh";
}

// ---- through the archives ------------------------------------------------------------------

class Kit3DArchiveTest : public ArchiveRoutingTest {
 protected:
  void SetUp() override {
    ArchiveRoutingTest::SetUp();
    InstallHeadlessBackends();
    scope_.reset();
    scope_ = std::make_unique<archive_test::WorkingFolderScope>(GameDir());
    StartArchiveAccess();
  }
  void TearDown() override {
    StopArchiveAccess();
    InstallHeadlessBackends();
    ArchiveRoutingTest::TearDown();
  }
};

TEST_F(Kit3DArchiveTest, StandInModelsAndTheirTexturesComeOutOfTheArchive) {
  const int before = Headless().LiveTextures();
  const int water = LoadModelFile(L".\\model\\3D\\water.x");
  ASSERT_NE(water, -1);
  EXPECT_EQ(Headless().LiveTextures(), before + 1) << "water_surface.bmp read beside the model";
  const int forest = LoadModelFile(L".\\MODEL\\3d\\Forest.X");
  EXPECT_NE(forest, -1) << "names match without regard to case, as in the archive";
  EXPECT_EQ(GetModelMaterialCount(forest), 4);
  DeleteHandle(water);
  DeleteHandle(forest);
}

TEST_F(Kit3DArchiveTest, EveryStandInModelLoads) {
  std::vector<AssetEntry> files;
  std::string error;
  ASSERT_TRUE(LoadManifest(files, error)) << error;
  int models = 0;
  for (const AssetEntry& file : files) {
    if (file.kind != "model") continue;
    const int handle = LoadModelFile(Utf8ToWide(file.path).c_str());
    EXPECT_NE(handle, -1) << file.path;
    EXPECT_EQ(GetModelMaterialCount(handle), static_cast<int>(file.details.size())) << "one material per part";
    DeleteHandle(handle);
    ++models;
  }
  EXPECT_GT(models, 30);
  EXPECT_EQ(Headless3D().LiveModels(), 0);
}

}  // namespace

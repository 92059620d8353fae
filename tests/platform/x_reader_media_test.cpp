// The .x model reader: how the file's numbers, corners, faces, frames,
// materials and texture names become the kit's model record. The stand-in
// models are pinned whole by tests/assets/imported_models_media_test.cpp;
// these cases show each rule on a file small enough to work out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/media/media.h"
#include "platform/media/x_tokens.h"
#include "platform/model_import.h"
#include "support/x_model.h"

namespace {

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

ImportedModel Read(const std::vector<uint8_t>& bytes) {
  ImportedModel model;
  EXPECT_TRUE(ReadXModel(bytes, &model));
  return model;
}

ImportedModel ReadText(const std::string& body) { return Read(Bytes("xof 0303txt 0032\n" + body)); }

std::vector<float> Positions(const ModelMesh& mesh) {
  std::vector<float> out;
  for (const ModelVertex& v : mesh.vertices) out.insert(out.end(), {v.x, v.y, v.z});
  return out;
}

std::vector<float> Normals(const ModelMesh& mesh) {
  std::vector<float> out;
  for (const ModelVertex& v : mesh.vertices) out.insert(out.end(), {v.nx, v.ny, v.nz});
  return out;
}

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "value " << i;
}

// A triangle mesh at the corners (0, 0, z), (1, 0, z), (0, 1, z), with what
// `more` adds after its faces.
std::string Triangle(const std::string& name, float z, const std::string& more = "") {
  const std::string at = std::to_string(z);
  return "Mesh " + name + " { 3; 0.0;0.0;" + at + ";, 1.0;0.0;" + at + ";, 0.0;1.0;" + at + ";; 1; 3;0,1,2;; " + more +
         " }\n";
}

TEST(XReaderTest, RealsReadAsTheShippedModelsWereDrawn) {
  struct Case {
    const char* word;
    uint32_t bits;
  };
  // The whole part and the fraction are rounded to floats apart, then added:
  // 16.999856 reads one step below the float nearest to it (0x4187ffb5).
  for (const Case& c :
       {Case{"16.999856", 0x4187ffb4u}, Case{"669.669220", 0x44276ad4u}, Case{"0.1", 0x3dcccccdu},
        Case{"-0.000000", 0x80000000u}, Case{"0.3333333333333333333", 0x3eaaaaabu}, Case{"1.5e2", 0x43160000u},
        Case{"+2.", 0x40000000u}, Case{".5", 0x3f000000u}, Case{"-1.#IND00", 0x00000000u}}) {
    float value = 7;
    EXPECT_TRUE(ParseXReal(c.word, &value)) << c.word;
    EXPECT_EQ(Bits(value), c.bits) << c.word;
  }
  for (const char* word : {"", "-", ".", "1.0.0", "1e", "1e999", "nan", "inf", "0x10", "1,5", "99999999999999999999"}) {
    float value = 7;
    EXPECT_FALSE(ParseXReal(word, &value)) << word;
  }
}

TEST(XReaderTest, EachFaceCornerIsAVertexOfItsOwn) {
  // Four vertices shared by two faces; texture v is kept as 1 - (1 - v) in
  // single precision, so 0.1 reads as 0.100000024 (0x3dccccd0).
  const ImportedModel model = ReadText(
      "Mesh { 4; -1.0;1.0;0.0;, 1.0;1.0;0.0;, 1.0;-1.0;0.0;, -1.0;-1.0;0.0;; 2; 3;0,1,2;, 3;0,2,3;;\n"
      " MeshNormals { 1; 0.0;0.0;-1.0;; 2; 3;0,0,0;, 3;0,0,0;; }\n"
      " MeshTextureCoords { 4; 0.0;0.1;, 1.0;0.3;, 1.0;0.7;, 0.0;0.9;; } }\n");
  ASSERT_EQ(model.geometry.meshes.size(), 1u);
  const ModelMesh& mesh = model.geometry.meshes[0];
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  ExpectFloats(Positions(mesh), {-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, -1, -1, 0});
  ExpectFloats(Normals(mesh), {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1});
  EXPECT_EQ(Bits(mesh.vertices[3].v), 0x3dccccd0u);
  EXPECT_EQ(Bits(mesh.vertices[5].v), 0x3f666666u);  // 0.9
  EXPECT_EQ(mesh.vertices[4].u, 1.0f);
}

TEST(XReaderTest, FacesOfFourCornersOrMoreBecomeTriangles) {
  struct Case {
    const char* name;
    const char* corners;  // x;y;0 of each corner
    std::vector<uint32_t> indices;
  };
  const std::vector<Case> cases = {
      {"a square, from its first corner", "0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;", {0, 1, 2, 0, 2, 3}},
      // The fourth corner lies inside the other three: split there, both
      // triangles stay inside the outline.
      {"a dart, from its reflex corner", "0.0;0.0;0.0;, 2.0;1.0;0.0;, 0.0;2.0;0.0;, 0.5;1.0;0.0;", {3, 0, 1, 3, 1, 2}},
      {"a pentagon, fanned from its first corner",
       "0.0;0.0;0.0;, 2.0;0.0;0.0;, 3.0;1.0;0.0;, 1.5;2.0;0.0;, 0.0;1.0;0.0;",
       {0, 1, 2, 0, 2, 3, 0, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t corners = c.indices.size() / 3 + 2;
    std::string face = std::to_string(corners) + ";";
    for (size_t k = 0; k < corners; ++k) face += std::to_string(k) + (k + 1 < corners ? "," : ";;");
    const ImportedModel model =
        ReadText("Mesh { " + std::to_string(corners) + "; " + c.corners + "; 1; " + face + " }\n");
    ASSERT_EQ(model.geometry.meshes.size(), 1u);
    EXPECT_EQ(model.geometry.meshes[0].indices, c.indices);
  }
}

TEST(XReaderTest, FramesMoveTheirMeshesThroughEveryFrameAroundThem) {
  // Frame A doubles x and moves by 10 along x; frame B inside it turns a
  // quarter (x to y) and moves by 5 along y. Normals turn with their faces
  // and stay of length 1 however the frame scales.
  const ImportedModel model = ReadText(
      "Material R { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
      "Material G { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
      "Frame A {\n"
      " FrameTransformMatrix { 2.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,0.0,1.0;; }\n"
      " Frame B {\n"
      "  FrameTransformMatrix { 0.0,1.0,0.0,0.0, -1.0,0.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,5.0,0.0,1.0;; }\n  " +
      Triangle("InB", 0, "MeshNormals { 1; 1.0;0.0;0.0;; 1; 3;0,0,0;; } MeshMaterialList { 1; 1; 0;; { R } }") +
      " }\n " +
      Triangle("InA", 0,
               "MeshNormals { 1; 0.707107;0.707107;0.0;; 1; 3;0,0,0;; } MeshMaterialList { 1; 1; 0;; { G } }") +
      "}\n" + Triangle("Outside", 1, "MeshMaterialList { 1; 1; 0;; { G } }"));
  ASSERT_EQ(model.geometry.meshes.size(), 3u);
  const ModelMesh& inB = model.geometry.meshes[0];
  EXPECT_EQ(inB.material, 0);
  ExpectFloats(Positions(inB), {10, 5, 0, 10, 6, 0, 8, 5, 0});
  ExpectFloats(Normals(inB), {0, 1, 0, 0, 1, 0, 0, 1, 0});
  // Material G: the mesh outside any frame (no normals of its own) comes
  // first and stays where it is; then the mesh of frame A.
  const ModelMesh& outside = model.geometry.meshes[1];
  EXPECT_EQ(outside.material, 1);
  ExpectFloats(Positions(outside), {0, 0, 1, 1, 0, 1, 0, 1, 1});
  const ModelMesh& inA = model.geometry.meshes[2];
  EXPECT_EQ(inA.material, 1);
  ExpectFloats(Positions(inA), {10, 0, 0, 12, 0, 0, 10, 1, 0});
  ExpectFloats(Normals(inA), {0.4472136f, 0.8944272f, 0, 0.4472136f, 0.8944272f, 0, 0.4472136f, 0.8944272f, 0});
}

TEST(XReaderTest, EveryMatrixButTheIdentityMovesItsMeshes) {
  struct Case {
    const char* name;
    const char* matrix;
    std::vector<float> positions, normals;
  };
  const std::vector<Case> cases = {
      // Scaled by half a percent and moved by 0.005: small, but the file's own.
      {"close to the identity",
       "1.005,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.005,0.0,0.0,1.0",
       {0.005f, 0, -0.0f, 1.01f, 0, -0.0f, 0.005f, 1, -0.0f},
       {1, 0, 0, 1, 0, 0, 1, 0, 0}},
      {"a mirror",
       "-1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0",
       {0, 0, -0.0f, -1, 0, -0.0f, 0, 1, -0.0f},
       {-1, 0, 0, -1, 0, 0, -1, 0, 0}},
      // The identity leaves every bit as the file gives it, -0 included.
      {"the identity",
       "1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0",
       {0, 0, -0.0f, 1, 0, -0.0f, 0, 1, -0.0f},
       {1, 0, 0, 1, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedModel model = ReadText(std::string("Frame F { FrameTransformMatrix { ") + c.matrix + ";; }\n" +
                                         Triangle("M", -0.0f, "MeshNormals { 1; 1.0;0.0;0.0;; 1; 3;0,0,0;; }") + "}\n");
    ASSERT_EQ(model.geometry.meshes.size(), 1u);
    ExpectFloats(Positions(model.geometry.meshes[0]), c.positions);
    ExpectFloats(Normals(model.geometry.meshes[0]), c.normals);
    if (std::string(c.name) == "the identity") {
      EXPECT_EQ(Bits(model.geometry.meshes[0].vertices[0].z), 0x80000000u);
    }
  }
}

TEST(XReaderTest, MaterialsAreNumberedInTheOrderTheFileDefinesThem) {
  // The materials outside the meshes first, then each mesh's own; a
  // reference names the first material of its name. A file with none is
  // drawn in mid grey.
  const ImportedModel model =
      ReadText("Material Shared { 0.5;0.5;0.5;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n" +
               Triangle("Own", 0,
                        "MeshMaterialList { 2; 1; 1;; { Shared } Material Inner { 0.2;0.3;0.4;0.5;; 7.0; 1.0;1.0;1.0;; "
                        "0.1;0.0;0.0;; } }") +
               Triangle("Again", 1, "MeshMaterialList { 1; 1; 0;; { Inner } }") + Triangle("Listless", 2) +
               Triangle("Textured", 3, "MeshTextureCoords { 3; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;; }") +
               Triangle("Lit", 4, "MeshNormals { 1; 0.0;0.0;1.0;; 1; 3;0,0,0;; }"));
  const std::vector<ModelMaterial>& materials = model.geometry.materials;
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_FLOAT_EQ(materials[1].diffuse.b, 0.4f);
  EXPECT_FLOAT_EQ(materials[1].ambient.a, 0.5f) << "ambient light tints the diffuse colour";
  EXPECT_FLOAT_EQ(materials[1].power, 7);
  EXPECT_FLOAT_EQ(materials[1].specular.a, 1);
  EXPECT_FLOAT_EQ(materials[1].emissive.r, 0.1f);
  // By material; of one material, meshes without normals or texture
  // coordinates first, then those with normals, then with coordinates.
  std::vector<std::pair<int, float>> meshes;  // material, z
  for (const ModelMesh& mesh : model.geometry.meshes) {
    for (size_t v = 0; v < mesh.vertices.size(); v += 3) meshes.emplace_back(mesh.material, mesh.vertices[v].z);
  }
  EXPECT_EQ(meshes, (std::vector<std::pair<int, float>>{{0, 2}, {0, 4}, {0, 3}, {1, 0}, {1, 1}}));

  const ModelMaterial grey = ReadText(Triangle("Plain", 0)).geometry.materials.at(0);
  EXPECT_EQ(std::vector<float>({grey.diffuse.r, grey.diffuse.a, grey.ambient.g, grey.specular.a, grey.power}),
            std::vector<float>({0.5f, 1, 0.5f, 1, 1}));
}

// A model draws material by material. Materials of the meshes' own are
// numbered for the meshes in frames first, frame by frame, then for those
// outside any frame, whatever the file's order; of one material, the meshes
// outside any frame draw first.
TEST(XReaderTest, AModelDrawsByMaterialWithTheFramesMaterialsNumberedFirst) {
  auto own = [](const std::string& name, const std::string& red) {
    return "MeshMaterialList { 1; 1; 0;; Material " + name + " { " + red +
           ";0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }";
  };
  const std::string top = "MeshMaterialList { 1; 1; 0;; { Top } }";
  const ImportedModel model = ReadText("Material Top { 0.1;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n" +
                                       Triangle("Loose", 1, own("Loose", "0.3")) + "Frame F {\n" +
                                       Triangle("Framed", 0, own("Framed", "0.2")) + "}\nFrame G {\n" +
                                       Triangle("FramedOnTop", 3, top) + "}\n" + Triangle("LooseOnTop", 2, top));
  std::vector<float> reds;
  for (const ModelMaterial& material : model.geometry.materials) reds.push_back(material.diffuse.r);
  ExpectFloats(reds, {0.1f, 0.2f, 0.3f});
  std::vector<std::pair<int, float>> meshes;  // material, z
  for (const ModelMesh& mesh : model.geometry.meshes) {
    for (size_t v = 0; v < mesh.vertices.size(); v += 3) meshes.emplace_back(mesh.material, mesh.vertices[v].z);
  }
  EXPECT_EQ(meshes, (std::vector<std::pair<int, float>>{{0, 2}, {0, 3}, {1, 0}, {2, 1}}));
}

TEST(XReaderTest, AMaterialTakesItsFirstTextureNamed) {
  const ImportedModel model = ReadText(Triangle(
      "A", 0,
      "MeshMaterialList { 3; 1; 0;;\n"
      " Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"\"; }\n"
      "  TextureFilename { \"sub\\\\\\\\grass.bmp\"; } TextureFilename { \"other.bmp\"; } }\n"
      " Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextFileName { \"x\"; }\n"
      "  TextureFileName { \"\x95\x97.bmp\"; } }\n"
      " Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"sub\\\\grass.bmp\"; } }"
      " }"));
  // A doubled backslash is one; a name that is not UTF-8 is in the Japanese code page.
  EXPECT_EQ(model.textureFiles, (std::vector<std::wstring>{L"sub\\grass.bmp", L"\u98a8.bmp"}));
  ASSERT_EQ(model.geometry.materials.size(), 3u);
  EXPECT_EQ(model.geometry.materials[0].texture, 0);
  EXPECT_EQ(model.geometry.materials[1].texture, 1);
  EXPECT_EQ(model.geometry.materials[2].texture, 0) << "one texture, named twice";
}

TEST(XReaderTest, AMeshWithTwoTextureCoordinateSetsIsDrawnWithItsFirst) {
  const ImportedModel model = ReadText(Triangle("Layered", 0,
                                                "MeshTextureCoords { 3; 0.25;0.5;, 1.0;0.5;, 0.25;0.0;; }\n"
                                                " MeshTextureCoords { 3; 0.9;0.9;, 0.8;0.8;, 0.7;0.7;; }"));
  ASSERT_EQ(model.geometry.meshes.size(), 1u);
  std::vector<float> uvs;
  for (const ModelVertex& v : model.geometry.meshes[0].vertices) uvs.insert(uvs.end(), {v.u, v.v});
  ExpectFloats(uvs, {0.25f, 0.5f, 1, 0.5f, 0.25f, 0});
}

// A count whose single-integer token is the body's last two bytes: the four
// bytes after the body (here a 7) are not the file's, and are never read.
TEST(XReaderTest, ABinaryCountIsNotReadPastTheEndOfTheBody) {
  const uint8_t bytes[] = {3, 0, 7, 0, 0, 0};
  XTokenReader in(bytes, 2, true, 4);
  uint32_t count = 0;
  EXPECT_FALSE(in.ReadCount(&count));
  EXPECT_EQ(count, 0u);
}

// The binary form with 64-bit reals, single integers and a header line
// carrying more text in the text form: the same triangle each time.
TEST(XReaderTest, EachFormGivesTheSameTriangle) {
  auto put = [](std::vector<uint8_t>* bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  XBinaryWriter wide;
  wide.bytes = Bytes("xof 0303bin 0064");
  wide.Name("Mesh");
  wide.Open();
  wide.Word(3);  // a single integer
  wide.Dword(3);
  wide.Word(7);
  wide.Dword(9);
  for (double v : {0.0, 0.0, 0.5, 1.0, 0.0, 0.5, 0.0, 1.0, 0.5}) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put(&wide.bytes, bits, 8);
  }
  wide.Ints({1, 3, 0, 1, 2});
  wide.Close();
  const std::string text = Triangle("T", 0.5f);
  for (const std::vector<uint8_t>& bytes : {wide.bytes, Bytes("xof 0303txt 0032 exported { by hand }\n" + text),
                                            CompressedModel(Bytes("xof 0303txt 0032" + text))}) {
    const ImportedModel model = Read(bytes);
    ASSERT_EQ(model.geometry.meshes.size(), 1u);
    ExpectFloats(Positions(model.geometry.meshes[0]), {0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f});
  }
}

}  // namespace

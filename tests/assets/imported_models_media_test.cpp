// Every stand-in model, read as the game reads it, gives the geometry
// recorded in tests/data/models/imported_stand_in_models.tsv: the counts and
// a checksum of each array the model record holds. The background scenes are
// drawn from these arrays, so a reader change that moves one bit of them
// shows here before it shows in a screenshot. The compressed form of each
// file gives the same record.
//
// Recording the table again (only when a change means to move the models),
// from the source folder:
//   SKYVELLE_TEST_DATA=$PWD/tests/data SKYVELLE_RECORD_IMPORTED_MODELS=1
//   build/tests/skyvelle_assets_media_tests --gtest_filter='ImportedModels.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "platform/model_import.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/x_model.h"

namespace {

std::string FixturePath() { return SourceRoot() + "/tests/data/models/imported_stand_in_models.tsv"; }

// 64-bit FNV-1a over the bytes of the values, little-endian.
class Checksum {
 public:
  void Add(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 0x100000001B3ull;
    }
  }
  void Add(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Add(bits);
  }
  void Add(const ColorF& c) {
    for (float v : {c.r, c.g, c.b, c.a}) Add(v);
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The counts and checksums of one imported model, as a row of the table
// (without its path).
std::string Summary(const ImportedModel& model) {
  size_t vertices = 0, indices = 0;
  Checksum positions, normals, uvs, faces, materials, textures;
  for (const ModelMesh& mesh : model.geometry.meshes) {
    vertices += mesh.vertices.size();
    indices += mesh.indices.size();
    for (const ModelVertex& v : mesh.vertices) {
      for (float f : {v.x, v.y, v.z}) positions.Add(f);
      for (float f : {v.nx, v.ny, v.nz}) normals.Add(f);
      for (float f : {v.u, v.v}) uvs.Add(f);
    }
    faces.Add(static_cast<uint32_t>(mesh.material));
    faces.Add(static_cast<uint32_t>(mesh.vertices.size()));
    for (uint32_t index : mesh.indices) faces.Add(index);
  }
  for (const ModelMaterial& m : model.geometry.materials) {
    for (const ColorF& c : {m.diffuse, m.ambient, m.specular, m.emissive}) materials.Add(c);
    materials.Add(m.power);
    materials.Add(static_cast<uint32_t>(m.texture));
  }
  for (const std::wstring& name : model.textureFiles) {
    for (wchar_t c : name) textures.Add(static_cast<uint32_t>(c));
    textures.Add(0u);
  }
  std::ostringstream row;
  row << model.geometry.meshes.size() << '\t' << vertices << '\t' << indices << '\t' << model.geometry.materials.size()
      << '\t' << model.textureFiles.size() << '\t' << positions.Hex() << '\t' << normals.Hex() << '\t' << uvs.Hex()
      << '\t' << faces.Hex() << '\t' << materials.Hex() << '\t' << textures.Hex();
  return row.str();
}

// The generated file of a manifest path (".\model\3D\x.x").
std::string StagedFile(const std::string& gamePath) {
  std::string relative = gamePath.substr(2);
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return AssetStagingDir() + "/" + relative;
}

std::string Import(const std::string& file) {
  ImportedModel model;
  if (!ImportModelFile(std::wstring(file.begin(), file.end()), &model)) return "(refused)";
  return Summary(model);
}

// Path -> summary, from the recorded table (lines starting with '#' explain it).
std::map<std::string, std::string> ReadFixture() {
  std::map<std::string, std::string> rows;
  std::ifstream in(FixturePath());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) rows[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return rows;
}

const char* kFixtureHeader =
    "# What reading each stand-in model gives, one row per .x file the asset generator writes.\n"
    "# Recorded once from the model reading of main at c97005a (the import through the model\n"
    "# library, before the project's own reader replaced it), by tests/assets/\n"
    "# imported_models_media_test.cpp with SKYVELLE_RECORD_IMPORTED_MODELS=1; the reader must\n"
    "# give the same. Every vertex of the record carries a normal and a texture coordinate, so\n"
    "# their counts are the vertex count. Checksums: 64-bit FNV-1a over the little-endian bytes\n"
    "# of, in mesh order, the positions (x y z), normals (x y z), texture coordinates (u v) as\n"
    "# float bits; faces: each mesh's material, vertex count and indices; materials: diffuse,\n"
    "# ambient, specular, emissive (r g b a), power and texture index; textures: each name's\n"
    "# characters and a 0.\n"
    "# path\tmeshes\tvertices\tindices\tmaterials\ttextures\tpositions\tnormals\tuvs\tfaces\tmaterials"
    "\ttextures\n";

TEST(ImportedModels, EveryStandInModelGivesTheRecordedGeometry) {
  std::vector<AssetEntry> files;
  std::string error;
  ASSERT_TRUE(LoadManifest(files, error)) << error;
  std::vector<std::pair<std::string, std::string>> actual;
  for (const AssetEntry& file : files) {
    if (file.kind == "model") actual.emplace_back(file.path, Import(StagedFile(file.path)));
  }
  ASSERT_GT(actual.size(), 30u);
  if (std::getenv("SKYVELLE_RECORD_IMPORTED_MODELS")) {
    std::ofstream out(FixturePath());
    out << kFixtureHeader;
    for (const auto& [path, summary] : actual) out << path << '\t' << summary << '\n';
    ASSERT_TRUE(out.good()) << FixturePath();
    GTEST_SKIP() << "recorded " << actual.size() << " models in " << FixturePath();
  }
  std::map<std::string, std::string> recorded = ReadFixture();
  ASSERT_EQ(recorded.size(), actual.size()) << "the table lists every stand-in model, and no other";
  for (const auto& [path, summary] : actual) {
    EXPECT_EQ(summary, recorded[path]) << path;
  }
}

TEST(ImportedModels, TheCompressedFormOfEachStandInGivesTheSameRecord) {
  std::vector<AssetEntry> files;
  std::string error;
  ASSERT_TRUE(LoadManifest(files, error)) << error;
  const std::map<std::string, std::string> recorded = ReadFixture();
  TempFolder folder;
  int models = 0;
  for (const AssetEntry& file : files) {
    if (file.kind != "model") continue;
    const std::vector<uint8_t> text = ReadFileBytes(StagedFile(file.path));
    ASSERT_GT(text.size(), 16u) << file.path;
    const std::string packed = folder.Path() + "/packed.x";
    WriteFileBytes(packed, CompressedModel(text));
    EXPECT_EQ(Import(packed), recorded.at(file.path)) << file.path;
    ++models;
  }
  EXPECT_GT(models, 30);
}

}  // namespace

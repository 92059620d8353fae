// The .x model reader over any bytes as a model file: a refusal or geometry
// whose every index names a vertex of its mesh and a material of the model.
#include <cstdint>
#include <string>

#include "../fuzz_records/fuzz_check.h"
#include "fuzz_file.h"
#include "platform/media/media.h"
#include "platform/model_import.h"

namespace {
const bool kMediaInstalled = (InstallMediaLibrary(), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/model.x";
  WriteFuzzFile(path, data, size);
  ImportedModel model;
  if (!ImportModelFile(std::wstring(path.begin(), path.end()), &model)) return 0;
  for (const ModelMesh& mesh : model.geometry.meshes) {
    FUZZ_CHECK(mesh.material >= 0 && mesh.material < static_cast<int>(model.geometry.materials.size()));
    FUZZ_CHECK(mesh.indices.size() % 3 == 0);
    for (uint32_t index : mesh.indices) FUZZ_CHECK(index < mesh.vertices.size());
  }
  for (const ModelMaterial& material : model.geometry.materials) {
    FUZZ_CHECK(material.texture < static_cast<int>(model.textureFiles.size()));
  }
  return 0;
}

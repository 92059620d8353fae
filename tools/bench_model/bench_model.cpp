// The .x reader over one model file: whether it is taken, how long the read
// takes, and the peak resident memory before and after it. One file a run,
// so the peak is that file's:
//   tools/bench_model/bench_model --write DIR   the packed hostile shapes
//   tools/bench_model/bench_model FILE          one read
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/media/media.h"
#include "platform/model_import.h"
#include "support/x_model.h"

namespace {

// The peak resident memory of the process so far, in MB.
double PeakMegabytes() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The shapes of the hostile models measured: millions of one-word material
// references in one mesh, over a million empty meshes, and hundreds of
// thousands of materials naming a texture each, packed to tens or hundreds
// of kilobytes that unpack to about 15 MB; each again unpacking to just
// under 4 MB, and one face of two million corners.
int WriteShapes(const std::string& folder) {
  struct Shape {
    const char* name;
    std::string text;
  };
  const Shape shapes[] = {
      {"references.x", ManyReferencesModelText(5000000)}, {"meshes.x", ManyMeshesModelText(1400000)},
      {"textures.x", ManyTexturesModelText(250000)},      {"references_4mb.x", ManyReferencesModelText(1300000)},
      {"meshes_4mb.x", ManyMeshesModelText(350000)},      {"textures_4mb.x", ManyTexturesModelText(65000)},
      {"face_4mb.x", OneFaceModelText(1990000)}};
  for (const Shape& shape : shapes) {
    const std::vector<uint8_t> packed = CompressedModel(std::vector<uint8_t>(shape.text.begin(), shape.text.end()));
    const std::string path = folder + "/" + shape.name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    if (!out) return 1;
    std::printf("%s: %zu bytes packed, %zu unpacked\n", path.c_str(), packed.size(), shape.text.size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return WriteShapes(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_model FILE | --write DIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const double before = PeakMegabytes();
  const auto start = std::chrono::steady_clock::now();
  ImportedModel model;
  const bool taken = ReadXModel(bytes, &model);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %s in %.3f s, %zu textures; peak resident memory %.1f MB before the read, %.1f MB after\n", argv[1],
              taken ? "taken" : "refused", seconds, model.textureFiles.size(), before, PeakMegabytes());
  return 0;
}

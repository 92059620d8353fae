// The .x reader over one model file, or the kit's whole load of models with
// their textures: whether each is taken, how long it takes, the peak resident
// memory before and after, and (for a load) what the backends are handed to
// keep. The peak is that of the run:
//   tools/bench_model/bench_model --write DIR     the hostile shapes, packed, a
//                                                 model at the memory budget
//                                                 and models naming hostile
//                                                 pictures
//   tools/bench_model/bench_model FILE            one read
//   tools/bench_model/bench_model --load FILE...  loads through the kit, in
//                                                 turn, each model kept as a
//                                                 stage keeps its scenery
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit3d.h"
#include "platform/media/media.h"
#include "platform/model_import.h"
#include "support/bmp_writer.h"
#include "support/x_model.h"

namespace {

// The peak resident memory of the process so far, in MB.
double PeakMegabytes() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The shapes of the hostile models measured: millions of one-word material
// references in one mesh, over a million empty meshes, and hundreds of
// thousands of materials naming a texture each, packed to tens or hundreds
// of kilobytes that unpack to about 15 MB; each again unpacking to just
// under 4 MB; one face of two million corners; and one face of 1,526,000
// corners padded with blanks to the 4 MiB a packed body may unpack to, just
// under the bound on corners for its size (9 KB packed).
int WriteShapes(const std::string& folder) {
  struct Shape {
    const char* name;
    std::string text;
  };
  std::string faceUnderTheBound = OneFaceModelText(1526000);
  faceUnderTheBound.resize(16 + (4u << 20), ' ');
  // A model at the memory budget: 310,689 triangles build 33,554,412 bytes;
  // blanks lengthen the body past 16 bytes for each 132 bytes its corners
  // take, as the reader asks.
  std::string atTheBudget = TightTrianglesText(310689);
  atTheBudget.resize(16 + 310689 * 132 / 16 + 4096, ' ');
  const Shape shapes[] = {{"references.x", ManyReferencesModelText(5000000)},
                          {"meshes.x", ManyMeshesModelText(1400000)},
                          {"textures.x", ManyTexturesModelText(250000)},
                          {"references_4mb.x", ManyReferencesModelText(1300000)},
                          {"meshes_4mb.x", ManyMeshesModelText(350000)},
                          {"textures_4mb.x", ManyTexturesModelText(65000)},
                          {"face_4mb.x", OneFaceModelText(1990000)},
                          {"face_under_bound.x", faceUnderTheBound},
                          {"budget.x", atTheBudget}};
  for (const Shape& shape : shapes) {
    const std::vector<uint8_t> packed = CompressedModel(std::vector<uint8_t>(shape.text.begin(), shape.text.end()));
    const std::string path = folder + "/" + shape.name;
    if (!WriteFile(path, packed)) return 1;
    std::printf("%s: %zu bytes packed, %zu unpacked\n", path.c_str(), packed.size(), shape.text.size());
  }
  return 0;
}

// A model of one triangle whose materials name `names`, one each.
std::string TriangleNaming(const std::vector<std::string>& names) {
  std::string x = "xof 0303txt 0032\nMesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;MeshMaterialList{" +
                  std::to_string(names.size()) + ";1;0;;";
  for (const std::string& name : names) x += "Material{1;1;1;1;;0;0;0;0;;0;0;0;;TextureFilename{\"" + name + "\";}}";
  return x + "}}\n";
}

// "pic.bmp", "Pic.bmp", "pIc.bmp" ... "PIC.Bmp": the letters p, i, c and b
// in either case, 16 spellings of one file's name.
std::vector<std::string> SpellingsOfOneName() {
  std::vector<std::string> spellings;
  const size_t letters[] = {0, 1, 2, 4};
  for (int i = 0; i < 16; ++i) {
    std::string name = "pic.bmp";
    for (int bit = 0; bit < 4; ++bit) {
      if (i & (1 << bit)) name[letters[bit]] = static_cast<char>(name[letters[bit]] - 'a' + 'A');
    }
    spellings.push_back(name);
  }
  return spellings;
}

// Models naming run-length pictures (about 1.1 KB each): one picture of
// 4096 x 4096 (64 MiB decoded) and one of 2048 x 2048 (16 MiB) under 16
// spellings of its name, and 256 different pictures of 4096 x 4096, each
// model in a folder of its own beside its pictures.
int WritePictureModels(const std::string& folder) {
  struct Spelt {
    const char* name;
    int side;
  };
  for (const Spelt& spelt : {Spelt{"spellings", 4096}, Spelt{"spellings_2048", 2048}}) {
    const std::string place = folder + "/" + spelt.name;
    std::filesystem::create_directories(place);
    const std::vector<uint8_t> picture = MakeRunLengthBmp(spelt.side, spelt.side, 0x808080);
    if (!WriteFile(place + "/pic.bmp", picture) ||
        !WriteText(place + "/model.x", TriangleNaming(SpellingsOfOneName()))) {
      return 1;
    }
    std::printf("%s/model.x: 16 names of pic.bmp (%zu bytes, %d x %d)\n", place.c_str(), picture.size(), spelt.side,
                spelt.side);
  }
  const std::vector<uint8_t> picture = MakeRunLengthBmp(4096, 4096, 0x808080);
  std::filesystem::create_directories(folder + "/distinct");
  std::vector<std::string> distinct;
  for (int i = 0; i < 256; ++i) {
    distinct.push_back("t" + std::to_string(i) + ".bmp");
    if (!WriteFile(folder + "/distinct/" + distinct.back(), picture)) return 1;
  }
  if (!WriteText(folder + "/distinct/model.x", TriangleNaming(distinct))) return 1;
  std::printf("%s/distinct/model.x: 256 pictures of %zu bytes (4096 x 4096)\n", folder.c_str(), picture.size());
  return 0;
}

// The picture backend of the headless kit, counting the bytes of the
// pictures it is handed and keeps (as a GPU's memory would hold them), and
// their peak.
class HoldingRender : public HeadlessRender {
 public:
  int CreateTexture(const ImagePixels& pixels) override {
    const int id = HeadlessRender::CreateTexture(pixels);
    sizes_[id] = pixels.rgba.size();
    held_ += pixels.rgba.size();
    if (held_ > peak_) peak_ = held_;
    return id;
  }
  void DestroyTexture(int id) override {
    held_ -= sizes_[id];
    sizes_.erase(id);
    HeadlessRender::DestroyTexture(id);
  }
  size_t Peak() const { return peak_; }

 private:
  std::map<int, size_t> sizes_;
  size_t held_ = 0, peak_ = 0;
};

// The same for the 3D backend's models: their vertices and indices.
class HoldingRender3D : public HeadlessRender3D {
 public:
  int CreateModel(const ModelGeometry& geometry) override {
    for (const ModelMesh& mesh : geometry.meshes) {
      held_ += mesh.vertices.size() * sizeof(ModelVertex) + mesh.indices.size() * sizeof(uint32_t);
    }
    return HeadlessRender3D::CreateModel(geometry);
  }
  size_t Held() const { return held_; }

 private:
  size_t held_ = 0;
};

int ReadOne(const char* file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const double before = PeakMegabytes();
  const auto start = std::chrono::steady_clock::now();
  ImportedModel model;
  const bool taken = ReadXModel(bytes, &model);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %s in %.3f s, %zu textures; peak resident memory %.1f MB before the read, %.1f MB after\n", file,
              taken ? "taken" : "refused", seconds, model.textureFiles.size(), before, PeakMegabytes());
  return 0;
}

// Loads each file in turn, keeping every model, as a stage start loads its
// scenery: the peak is that of the whole stage.
int LoadEach(int count, char** files) {
  InstallHeadlessBackends();
  InstallMediaLibrary();
  static HoldingRender* render = new HoldingRender();
  static HoldingRender3D* render3D = new HoldingRender3D();
  InstallBackends(render, nullptr, nullptr);
  InstallRender3DBackend(render3D);
  const double before = PeakMegabytes();
  for (int i = 0; i < count; ++i) {
    const std::string path = std::filesystem::absolute(files[i]).string();
    const auto start = std::chrono::steady_clock::now();
    const int model = LoadModelFile(std::wstring(path.begin(), path.end()).c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%s: %s in %.3f s; pictures kept %.1f MB at the peak, geometry %.1f MB; peak resident memory %.1f MB "
        "before the load, %.1f MB after\n",
        files[i], model == -1 ? "refused" : "loaded", seconds, static_cast<double>(render->Peak()) / 1e6,
        static_cast<double>(render3D->Held()) / 1e6, before, PeakMegabytes());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    return WriteShapes(argv[2]) != 0 || WritePictureModels(argv[2]) != 0 ? 1 : 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--load") == 0) return LoadEach(argc - 2, argv + 2);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_model FILE | --load FILE... | --write DIR\n");
    return 2;
  }
  return ReadOne(argv[1]);
}

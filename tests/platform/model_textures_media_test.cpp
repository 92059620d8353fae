// Where a model's texture names may lead: resolved against the model's
// folder, and read only inside the game's data folders, whether the model
// and its pictures lie loose or in the data's archive. A name that leads
// anywhere else is read as a missing picture and told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_manager.h"
#include "archive/archive_routing_fixture.h"
#include "assets/asset_manifest.h"
#include "platform/file_access.h"
#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit3d.h"
#include "platform/kit_memory.h"
#include "platform/load_log.h"
#include "platform/model_textures.h"
#include "platform/text_codec.h"
#include "support/bmp_writer.h"
#include "support/case_names.h"
#include "support/deep_folder.h"
#include "support/special_files.h"
#include "support/x_model.h"

namespace {

// The game's data folders, as start-up gives them.
const std::vector<std::wstring> kDataFolders = {L".\\model", L".\\se", L".\\bgm", L".\\conv", L".\\add"};

std::vector<uint8_t> Picture() { return MakeBmp(4, 4, 24, 0x00FF00, 0x00FF00); }

std::string CardNaming(const std::string& texture) { return CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, texture}}); }

// The game's folder "game" inside the temporary folder is the working
// folder: its data folders beside a picture of its own ("secret.bmp"), and
// one more picture above it ("outside.bmp").
class ModelTextureTest : public ArchiveRoutingTest {
 protected:
  void SetUp() override {
    ArchiveRoutingTest::SetUp();
    InstallHeadlessBackends();
    folder_.WriteFile("outside.bmp", Picture());
    folder_.WriteFile("game/secret.bmp", Picture());
    folder_.WriteFile("game/add/face.bmp", Picture());
    scope_.reset();
    scope_ = std::make_unique<archive_test::WorkingFolderScope>(Game());
    StartArchiveAccess();
    SetTextureFolders(kDataFolders);
  }
  void TearDown() override {
    StopArchiveAccess();
    InstallHeadlessBackends();
    ClearFailedKitLoads();
    ArchiveRoutingTest::TearDown();
  }

  std::string Game() const { return folder_.path() + "/game"; }

  // The model folder's pictures, written under `root` ("game/model" loose,
  // or the folder packed into model.dat).
  void WriteModelPictures(const std::string& root) {
    folder_.WriteFile(root + "/stage1/tex.bmp", Picture());
    folder_.WriteFile(root + "/stage1/sub/tex.bmp", Picture());
    folder_.WriteFile(root + "/common/tex.bmp", Picture());
  }

  // How many textures the model loads; -1 when the model does not load.
  static int TexturesLoaded(const std::wstring& modelPath) {
    const int before = Headless().LiveTextures();
    const int model = LoadModelFile(modelPath.c_str());
    if (model == -1) return -1;
    const int loaded = Headless().LiveTextures() - before;
    DeleteHandle(model);
    return loaded;
  }
};

struct NameCase {
  const char* label;
  std::string name;  // "@" stands for the temporary folder's full path
  bool read;
};

std::vector<NameCase> NameCases() {
  return {
      {"a name beside the model", "tex.bmp", true},
      {"a folder below the model's", "sub\\tex.bmp", true},
      {"forward slashes", "sub/tex.bmp", true},
      {"a parent folder that stays in the data", "..\\common\\tex.bmp", true},
      {"a way out and back into the model's folder", "..\\..\\model\\.\\stage1\\tex.bmp", true},
      {"another data folder", "..\\..\\add\\face.bmp", true},
      {"the game's folder beside the data", "..\\..\\secret.bmp", false},
      {"the folder above the game", "..\\..\\..\\outside.bmp", false},
      {"out and back into the game's folder", "..\\..\\..\\game\\secret.bmp", false},
      {"past the file system's root", "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\outside.bmp", false},
      {"an absolute name", "@/outside.bmp", false},
      {"a name from the root", "\\outside.bmp", false},
      {"a drive", "C:\\outside.bmp", false},
      {"a drive without a separator", "c:outside.bmp", false},
      // A NUL ends the name for the check as for the open.
      {"a NUL before a way out", std::string("tex.bmp") + '\0' + "\\..\\..\\..\\outside.bmp", true},
      {"a NUL before a way back in", std::string("..\\..\\secret.bmp") + '\0' + "\\..\\model\\stage1\\tex.bmp", false},
  };
}

std::string Named(const NameCase& c, const std::string& folder) {
  return c.name[0] == '@' ? folder + c.name.substr(1) : c.name;
}

TEST_F(ModelTextureTest, NamesReadOnlyPicturesInsideTheDataFoldersLooseOrArchived) {
  const std::vector<NameCase> cases = NameCases();
  for (bool archived : {false, true}) {
    SCOPED_TRACE(archived ? "from model.dat" : "loose");
    const std::string root = archived ? "packed" : "game/model";
    WriteModelPictures(root);
    for (size_t i = 0; i < cases.size(); ++i) {
      folder_.WriteText(root + "/stage1/m" + std::to_string(i) + ".x", CardNaming(Named(cases[i], folder_.path())));
    }
    if (archived) Pack("packed", "game/model.dat");
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].label);
      testing::internal::CaptureStderr();
      EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\m" + std::to_wstring(i) + L".x"), cases[i].read ? 1 : 0);
      const std::string told = testing::internal::GetCapturedStderr();
      EXPECT_EQ(told.find("outside the game's data folders") != std::string::npos, !cases[i].read) << told;
    }
    if (!archived) std::filesystem::remove_all(Game() + "/model");
    ForgetArchives();
  }
}

// A refused name is told once per model, with how many there are, and is
// recorded as a picture that did not load; the model loads untextured.
TEST_F(ModelTextureTest, RefusedNamesAreToldOncePerModelAndRecordedAsFailedLoads) {
  const std::string outside = folder_.path() + "/outside.bmp";
  folder_.WriteText("game/model/stage1/two.x", CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, "..\\..\\secret.bmp"},
                                                               {3, 0, 10, 1, 1, 1, 1, 1, 1, outside}}));
  ClearFailedKitLoads();
  testing::internal::CaptureStderr();
  const int model = LoadModelFile(L".\\model\\stage1\\two.x");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "model: model/stage1/two.x names 2 picture(s) outside the game's data folders (such as "
            "\"..\\..\\secret.bmp\"); they are not read\n");
  ASSERT_NE(model, -1);
  EXPECT_EQ(FailedKitLoads(), (std::vector<std::wstring>{L"..\\..\\secret.bmp", Utf8ToWide(outside)}));
  DrawModel(model);
  DeleteHandle(model);
}

// A name the check refuses keeps its texture's place: each later material
// still takes the picture it names.
TEST_F(ModelTextureTest, ARefusedNameKeepsItsPlaceAmongTheModelsTextures) {
  WriteModelPictures("game/model");
  const std::vector<std::string> names = {"..\\..\\secret.bmp", "tex.bmp", "..\\..\\..\\outside.bmp", "sub\\tex.bmp"};
  const std::vector<std::wstring> read = {L"", L".\\model\\stage1\\tex.bmp", L"", L".\\model\\stage1\\sub\\tex.bmp"};
  std::vector<XCard> cards;
  for (const std::string& name : names) cards.push_back({0, 0, 10, 1, 1, 1, 1, 1, 1, name});
  folder_.WriteText("game/model/stage1/four.x", CardsModelText(cards));
  testing::internal::CaptureStderr();
  const int model = LoadModelFile(L".\\model\\stage1\\four.x");
  testing::internal::GetCapturedStderr();
  ASSERT_NE(model, -1);
  Headless3D().SetRecording(true);
  DrawModel(model);
  const std::vector<MaterialDraw>& materials = Headless3D().Recorded().back().model.materials;
  ASSERT_EQ(materials.size(), names.size());
  for (size_t m = 0; m < names.size(); ++m) {
    SCOPED_TRACE(names[m]);
    EXPECT_EQ(materials[m].texture == -1, read[m].empty());
    if (materials[m].texture != -1) {
      EXPECT_EQ(Headless().TextureSource(materials[m].texture), read[m]);
    }
  }
  DeleteHandle(model);
}

// The check follows the name to the file it really opens: a link on the way
// that leads out of the data folders is refused like a name that does, and
// links that stay inside them are read.
TEST_F(ModelTextureTest, ANameIsReadOnlyWhereItsFileReallyLies) {
  WriteModelPictures("game/model");
  folder_.WriteFile("away/x.bmp", Picture());
  folder_.WriteFile("game/models/x.bmp", Picture());
  ASSERT_TRUE(MakeLink(folder_.path(), Game() + "/model/stage1/evil"));
  ASSERT_TRUE(MakeLink(folder_.path() + "/outside.bmp", Game() + "/model/stage1/pw.bmp"));
  ASSERT_TRUE(MakeLink(folder_.path() + "/away", Game() + "/MODEL"));
  ASSERT_TRUE(MakeLink(Game() + "/add/face.bmp", Game() + "/model/stage1/face.bmp"));
  ASSERT_TRUE(MakeLink(Game() + "/model/common", Game() + "/model/stage1/shared"));
  ASSERT_TRUE(MakeLink(Game() + "/models/x.bmp", Game() + "/model/stage1/near.bmp"));
  const std::vector<NameCase> cases = {
      {"a linked folder leading out", "evil\\outside.bmp", false},
      {"a linked picture leading out", "pw.bmp", false},
      {"a linked folder beside the data's, its name in other letters", "..\\..\\MODEL\\x.bmp", false},
      {"a linked picture in a folder whose name begins as a data folder's", "near.bmp", false},
      {"a linked picture leading into another data folder", "face.bmp", true},
      {"a linked folder leading within the data", "shared\\tex.bmp", true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    folder_.WriteText("game/model/stage1/l" + std::to_string(i) + ".x", CardNaming(cases[i].name));
    testing::internal::CaptureStderr();
    EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\l" + std::to_wstring(i) + L".x"), cases[i].read ? 1 : 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find("outside the game's data folders") != std::string::npos, !cases[i].read) << told;
  }
}

// Where the data folders really lie counts: a player who keeps a whole data
// folder on another disk, linked in, still plays.
TEST_F(ModelTextureTest, ADataFolderLinkedFromElsewhereIsStillInside) {
  WriteModelPictures("disk/model");
  folder_.WriteText("disk/model/stage1/m.x", CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, "tex.bmp"},
                                                             {3, 0, 10, 1, 1, 1, 1, 1, 1, "..\\..\\add\\face.bmp"}}));
  ASSERT_TRUE(MakeLink(folder_.path() + "/disk/model", Game() + "/model"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\m.x"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Without folders set (a program other than the game) a model's textures
// come from its own folder and those below it.
TEST_F(ModelTextureTest, WithoutDataFoldersTexturesStayInTheModelsOwnFolder) {
  SetTextureFolders({});
  WriteModelPictures("game/model");
  folder_.WriteText("game/model/stage1/below.x", CardNaming("sub\\tex.bmp"));
  folder_.WriteText("game/model/stage1/beside.x", CardNaming("..\\common\\tex.bmp"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\below.x"), 1);
  EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\beside.x"), 0);
  testing::internal::GetCapturedStderr();
}

// A ".." is taken where the name leads by the folders it names, not through
// a linked folder to the parent of the link's target: the place checked is
// the place read.
TEST_F(ModelTextureTest, AParentFolderIsTheOneTheNameLeadsTo) {
  WriteModelPictures("game/model");
  folder_.WriteText("elsewhere/deep/m.x", CardNaming("..\\common\\tex.bmp"));
  ASSERT_TRUE(MakeLink(folder_.path() + "/elsewhere/deep", Game() + "/model/linked"));
  EXPECT_EQ(TexturesLoaded(L".\\model\\linked\\m.x"), 1);
}

// Where a name leads is found before it is read: through links whose real
// path passes the system's bound on a path (4096 bytes) a short name still
// opens, but where it leads cannot be told, and such a name is refused and
// told, never taken for an archive's entry.
TEST_F(ModelTextureTest, ANameWhosePlaceCannotBeToldIsRefusedAndNeverRead) {
  folder_.MakeFolder("game/model/stage1");
  folder_.MakeFolder("deep");
  const DeepFolder deep(folder_.path() + "/deep", 20, 250);
  ASSERT_TRUE(deep.Made(20));
  // "long" leads to the tenth folder (a real path of some 2,500 bytes) and
  // "L2" in it 2,500 bytes deeper, where a picture lies and a link leads out.
  ASSERT_TRUE(MakeLink(folder_.path() + "/deep/" + deep.FromParent(9), Game() + "/model/stage1/long"));
  ASSERT_EQ(symlinkat(deep.Between(9, 19).c_str(), deep.At(9), "L2"), 0);
  ASSERT_TRUE(DeepFolder::WriteFileAt(deep.At(19), "pic.bmp", Picture()));
  ASSERT_EQ(symlinkat((folder_.path() + "/outside.bmp").c_str(), deep.At(19), "out"), 0);
  const std::vector<std::string> names = {"long/L2/pic.bmp", "long\\L2\\out"};
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    std::string path = names[i];
    std::replace(path.begin(), path.end(), '\\', '/');
    FILE* opened = std::fopen(("model/stage1/" + path).c_str(), "rb");
    ASSERT_NE(opened, nullptr) << "the name opens, as the game's read would";
    std::fclose(opened);
    folder_.WriteText("game/model/stage1/d" + std::to_string(i) + ".x", CardNaming(names[i]));
    ClearFailedKitLoads();
    testing::internal::CaptureStderr();
    EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\d" + std::to_wstring(i) + L".x"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "model: model/stage1/d" + std::to_string(i) +
                  ".x names 1 picture(s) whose place cannot be checked (File name too long) (such as \"" + names[i] +
                  "\"); they are not read\n");
    EXPECT_EQ(FailedKitLoads(), std::vector<std::wstring>{Utf8ToWide(names[i])});
  }
}

// The file read is the file checked: one swapped for a link leading out, or
// for another file, between the check and the read, or one made where
// nothing lay when the name was checked, is refused; an archive's entry is
// what the archive holds.
TEST_F(ModelTextureTest, OnlyTheFileCheckedIsRead) {
  WriteModelPictures("game/model");
  const std::string stage = Game() + "/model/stage1/";
  const std::string outside = folder_.path() + "/outside.bmp";
  struct Case {
    const char* label;
    const char* name;
    std::function<void()> between;  // what changes between the check and the read
    bool read;
  };
  const std::vector<Case> cases = {
      {"left as it was", "tex.bmp", [] {}, true},
      {"swapped for a link leading out", "sub/tex.bmp",
       [&] {
         ASSERT_TRUE(std::remove((stage + "sub/tex.bmp").c_str()) == 0 && MakeLink(outside, stage + "sub/tex.bmp"));
       },
       false},
      {"replaced by another file", "../common/tex.bmp",
       [&] {
         folder_.WriteFile("game/model/common/new.bmp", Picture());
         ASSERT_EQ(std::rename((Game() + "/model/common/new.bmp").c_str(), (Game() + "/model/common/tex.bmp").c_str()),
                   0);
       },
       false},
      {"made where nothing lay", "new.bmp", [&] { ASSERT_TRUE(MakeLink(outside, stage + "new.bmp")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TexturePlace place;
    std::string refusal;
    ASSERT_TRUE(ResolveTexturePath(L".\\model\\stage1\\m.x", Utf8ToWide(c.name), &place, &refusal));
    c.between();
    const AssetFile file(place.path);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(IsTheCheckedFile(place, file, &refusal), c.read);
    if (!c.read) {
      EXPECT_EQ(refusal, "that changed between their check and their read");
    }
  }
  WriteModelPictures("packed");
  Pack("packed", "game/model.dat");
  std::filesystem::remove_all(Game() + "/model");
  TexturePlace place;
  std::string refusal;
  ASSERT_TRUE(ResolveTexturePath(L".\\model\\stage1\\m.x", L"tex.bmp", &place, &refusal));
  const AssetFile entry(place.path);
  ASSERT_TRUE(entry.IsOpen());
  EXPECT_TRUE(IsTheCheckedFile(place, entry, &refusal)) << "an archive's entry";
}

// A packed archive entry is unpacked whole as it opens: one holding more
// than the model's budget leaves room for is never opened, and told; the
// model's other pictures are read.
TEST_F(ModelTextureTest, APackedPictureLargerThanTheBudgetLeavesIsNeverUnpacked) {
  std::vector<uint8_t> padded = Picture();
  padded.resize(40u << 20, 0);
  folder_.WriteFile("packed/stage1/big.bmp", padded);
  folder_.WriteFile("packed/stage1/tex.bmp", Picture());
  folder_.WriteText("packed/stage1/m.x",
                    CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, "big.bmp"}, {3, 0, 10, 1, 1, 1, 1, 1, 1, "tex.bmp"}}));
  Pack("packed", "game/model.dat");
  TakeKitLargestRequest();
  testing::internal::CaptureStderr();
  EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\m.x"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "model: model/stage1/m.x names 1 picture(s) in archive entries larger than the model's budget leaves "
            "room for (such as \"big.bmp\"); they are not read\n");
  EXPECT_LT(TakeKitLargestRequest(), 1u << 20) << "no entry was unpacked whole";
}

// The archives compare names upper-cased: a name spelt with every letter in
// either case leads to one entry, and so to one picture.
TEST_F(ModelTextureTest, EveryLetterOfAnArchivedNameMatchesInEitherCase) {
  folder_.WriteFile("packed/stage1/abcdefghijklmnopqrstuvwxyz.bmp", Picture());
  folder_.WriteText("packed/stage1/m.x",
                    CardsModelText({{0, 0, 10, 1, 1, 1, 1, 1, 1, "abcdefghijklmnopqrstuvwxyz.bmp"},
                                    {3, 0, 10, 1, 1, 1, 1, 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.BMP"}}));
  Pack("packed", "game/model.dat");
  EXPECT_EQ(TexturesLoaded(L".\\model\\stage1\\m.x"), 1);
}

// The game's own models keep every texture under its folders.
TEST_F(ModelTextureTest, EveryStandInModelKeepsItsTexturesUnderTheGamesFolders) {
  scope_.reset();
  scope_ = std::make_unique<archive_test::WorkingFolderScope>(GameDir());
  std::vector<AssetEntry> files;
  std::string error;
  ASSERT_TRUE(LoadManifest(files, error)) << error;
  int textures = 0;
  for (const AssetEntry& file : files) {
    if (file.kind != "model") continue;
    SCOPED_TRACE(file.path);
    SetTextureFolders({});
    const int beside = TexturesLoaded(Utf8ToWide(file.path));
    SetTextureFolders(kDataFolders);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TexturesLoaded(Utf8ToWide(file.path)), beside);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    textures += beside;
  }
  EXPECT_GT(textures, 5);
}

// A model file, or a texture, that is a FIFO nothing writes to is a file
// that cannot be read: the stage start does not wait on it.
TEST_F(ModelTextureTest, AModelOrTextureThatIsAFifoIsNeverWaitedOn) {
  folder_.MakeFolder("game/model/stage1");
  const std::string model = Game() + "/model/stage1/pipe.x";
  const std::string texture = Game() + "/model/stage1/pipe.bmp";
  ASSERT_TRUE(MakeFifo(model));
  ASSERT_TRUE(MakeFifo(texture));
  folder_.WriteText("game/model/stage1/card.x", CardNaming("pipe.bmp"));
  int fromFifo = 0, textures = 0;
  EXPECT_EQ(WritersNeededWhile({model, texture},
                               [&] {
                                 fromFifo = LoadModelFile(L".\\model\\stage1\\pipe.x");
                                 textures = TexturesLoaded(L".\\model\\stage1\\card.x");
                               }),
            0);
  EXPECT_EQ(fromFifo, -1);
  EXPECT_EQ(textures, 0);
}

}  // namespace

// The record of failed loads: every kind of asset load the kit offers leaves
// the path it could not load, and only that; the list stays bounded.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit3d.h"
#include "platform/load_log.h"
#include "support/bmp_writer.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/x_model.h"

namespace {

class LoadLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    ClearFailedKitLoads();
  }
  void TearDown() override {
    DeleteAllImages();
    ClearFailedKitLoads();
  }
  std::wstring Path(const std::string& name) const {
    return folder_.WidePath() + L"/" + std::wstring(name.begin(), name.end());
  }
  std::wstring Write(const std::string& name, const std::string& text) {
    WriteFileBytes(folder_.Path() + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
    return Path(name);
  }
  TempFolder folder_;
};

TEST_F(LoadLogTest, EachKindOfLoadRecordsThePathItCouldNotLoadAndNothingElse) {
  WriteFileBytes(folder_.Path() + "/good.bmp", MakeBmp(4, 4, 24, 0, 0));
  const std::wstring card = Write("card.x", CardsModelText({{0, 0, 0, 1, 1, 1, 1, 1, 1, "lost.bmp"}}));
  const std::wstring notAPicture = Write("text.bmp", "not a picture");

  EXPECT_NE(LoadImageFile(Path("good.bmp").c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(Path("missing.bmp").c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(notAPicture.c_str(), 0), -1) << "a file that is found but not decoded also failed";
  EXPECT_EQ(LoadSoundFile(Path("missing.wav").c_str(), 1), -1);
  EXPECT_EQ(OpenFileForRead(Path("missing.txt").c_str(), 0), 0);
  EXPECT_EQ(LoadModelFile(Path("missing.x").c_str()), -1);
  EXPECT_NE(LoadModelFile(card.c_str()), -1) << "a model loads without its texture";

  const std::vector<std::wstring> expected = {Path("missing.bmp"), notAPicture,       Path("missing.wav"),
                                              Path("missing.txt"), Path("missing.x"), Path("lost.bmp")};
  EXPECT_EQ(FailedKitLoads(), expected);
  ClearFailedKitLoads();
  EXPECT_TRUE(FailedKitLoads().empty());
}

TEST_F(LoadLogTest, OnlyTheFirstPathsAreKept) {
  for (size_t i = 0; i < FAILED_KIT_LOAD_LIMIT + 5; ++i) {
    LoadImageFile(Path("missing" + std::to_string(i) + ".bmp").c_str(), 0);
  }
  ASSERT_EQ(FailedKitLoads().size(), FAILED_KIT_LOAD_LIMIT);
  EXPECT_EQ(FailedKitLoads().front(), Path("missing0.bmp"));
  EXPECT_EQ(FailedKitLoads().back(), Path("missing" + std::to_string(FAILED_KIT_LOAD_LIMIT - 1) + ".bmp"));
  EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
  EXPECT_EQ(FailedKitLoads().size(), FAILED_KIT_LOAD_LIMIT);
}

}  // namespace

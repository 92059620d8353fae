// The record of failed loads: every kind of asset load the kit offers leaves
// the path it could not load, and only that. A model and a picture that do
// load are read by the media library's decoders.
#include <gtest/gtest.h>

#include "load_log_fixture.h"
#include "platform/kit3d.h"
#include "support/bmp_writer.h"
#include "support/x_model.h"

namespace {

TEST_F(LoadLogTest, EachKindOfLoadRecordsThePathItCouldNotLoadAndNothingElse) {
  WriteFileBytes(folder_.Path() + "/good.bmp", MakeBmp(4, 4, 24, 0, 0));
  const std::wstring card = Write("card.x", CardsModelText({{0, 0, 0, 1, 1, 1, 1, 1, 1, "lost.bmp"}}));
  const std::wstring notAPicture = Write("text.bmp", "not a picture");
  const std::wstring notAModel = Write("deep.x", "xof 0303txt 0032\n" + std::string(70, '{'));

  EXPECT_NE(LoadImageFile(Path("good.bmp").c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(Path("missing.bmp").c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(notAPicture.c_str(), 0), -1) << "a file that is found but not decoded also failed";
  EXPECT_EQ(LoadSoundFile(Path("missing.wav").c_str(), 1), -1);
  EXPECT_EQ(OpenFileForRead(Path("missing.txt").c_str(), 0), 0);
  EXPECT_EQ(LoadModelFile(Path("missing.x").c_str()), -1);
  EXPECT_EQ(LoadModelFile(notAModel.c_str()), -1) << "a model refused is told as a missing one is";
  EXPECT_NE(LoadModelFile(card.c_str()), -1) << "a model loads without its texture";

  const std::vector<std::wstring> expected = {Path("missing.bmp"), notAPicture,       Path("missing.wav"),
                                              Path("missing.txt"), Path("missing.x"), notAModel,
                                              Path("lost.bmp")};
  EXPECT_EQ(FailedKitLoads(), expected);
  ClearFailedKitLoads();
  EXPECT_TRUE(FailedKitLoads().empty());
}

}  // namespace

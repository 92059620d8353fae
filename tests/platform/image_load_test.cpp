#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "support/bmp_writer.h"
#include "support/picture_file_fixture.h"

namespace {

class ImageLoadTest : public PictureFileTest {};

TEST_F(ImageLoadTest, MissingCorruptOrForeignFilesGiveMinusOne) {
  std::vector<uint8_t> good = MakeBmp(8, 8, 24, 0, 0);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> hugeSize = good;
  SetLe(&hugeSize, 18, 0x7FFFFFFF, 4);  // the width
  std::vector<uint8_t> empty;
  EXPECT_EQ(LoadImageFile((folder_.WidePath() + L"/nothing.bmp").c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(Write("trunc.bmp", truncated).c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(Write("magic.bmp", badMagic).c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(Write("huge.bmp", hugeSize).c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(Write("empty.bmp", empty).c_str(), 0), -1);
  EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
  // Drawing a failed handle does nothing.
  EXPECT_EQ(DrawImage(0, 0, -1, 1), -1);
}

TEST_F(ImageLoadTest, BackslashPathsAndCaseDifferencesFindTheFile) {
  std::string sub = folder_.Path() + "/Model";
  ASSERT_EQ(system(("mkdir -p '" + sub + "/SYSTEM'").c_str()), 0);
  WriteFileBytes(sub + "/SYSTEM/Pic.bmp", MakeBmp(4, 4, 24, 0, 0));
  std::wstring wide = folder_.WidePath() + L"\\model\\system\\PIC.BMP";
  EXPECT_NE(LoadImageFile(wide.c_str(), 0), -1);
}

TEST_F(ImageLoadTest, DrawCallsCarryTheDrawStateAndRotateClockwise) {
  int handle = LoadImageFile(Write("sq.bmp", MakeBmp(10, 20, 24, 0, 0)).c_str(), 0);
  ASSERT_NE(handle, -1);
  Headless().SetRecording(true);
  SetBlendMode(BLEND_ADD, 300);
  SetDrawBrightness(255, 128, 0);
  DrawImageRotated(100, 100, 1.0, 3.14159265358979 / 2, handle, 1);
  SetBlendMode(BLEND_NONE, 255);
  const auto& calls = Headless().Recorded();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].state.blendMode, BLEND_ADD);
  EXPECT_EQ(calls[0].state.blendValue, 255) << "values above 255 are taken as full";
  EXPECT_EQ(calls[0].state.brightG, 128);
  // A quarter turn clockwise (y down) takes the top-left corner to the top-right.
  EXPECT_NEAR(calls[0].sprite.cornerX[0], 110, 1e-3);
  EXPECT_NEAR(calls[0].sprite.cornerY[0], 95, 1e-3);
}

}  // namespace

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "support/bmp_writer.h"
#include "support/bytes_read.h"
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

// A picture is read only as far as its header says it goes: one padded to a
// gigabyte (a sparse file, a few KB on disk) loads as the small picture it
// is, for what the picture takes.
TEST_F(ImageLoadTest, APictureIsReadOnlyAsFarAsItsHeaderSays) {
  if (BytesReadSoFar() == 0) GTEST_SKIP() << "the kernel does not count the bytes read";
  const std::wstring path = Write("padded.bmp", MakeBmp(16, 16, 24, 0x00FF00, 0x00FF00));
  ASSERT_EQ(truncate((folder_.Path() + "/padded.bmp").c_str(), off_t{1} << 30), 0);
  const uint64_t before = BytesReadSoFar();
  const int handle = LoadImageFile(path.c_str(), 0);
  EXPECT_LT(BytesReadSoFar() - before, 64u * 1024);
  ASSERT_NE(handle, -1);
  int width = 0, height = 0;
  GetImageSize(handle, &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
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

// Picture headers that claim more than the file holds are refused before any
// pixel memory is asked for.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "support/bmp_writer.h"
#include "support/picture_file_fixture.h"
#include "support/sdl_allocation_watch.h"

namespace {

// A 36-byte file: the magic, a 40-byte header cut short after its depth, and
// 40000 x 32000 pixels of 32 bits (5.1 GB) claimed.
std::vector<uint8_t> ThirtySixBytePicture() {
  std::vector<uint8_t> bytes(36, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  SetLe(&bytes, 2, 36, 4);
  SetLe(&bytes, 10, 54, 4);
  SetLe(&bytes, 14, 40, 4);
  SetLe(&bytes, 18, 40000, 4);
  SetLe(&bytes, 22, 32000, 4);
  SetLe(&bytes, 26, 1, 2);
  SetLe(&bytes, 28, 32, 2);
  return bytes;
}

class BmpLimitsTest : public PictureFileTest {};

TEST_F(BmpLimitsTest, TheThirtySixBytePictureIsRefusedWithoutALargeAllocation) {
  const std::wstring path = Write("short.bmp", ThirtySixBytePicture());
  SdlAllocationWatch watch;
  EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
  EXPECT_LT(watch.Largest(), 64u * 1024) << "no pixel memory is set aside for a refused header";
}

TEST_F(BmpLimitsTest, HeadersBeyondTheFileOrTheDecoderAreRefused) {
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
    int count;
  };
  // Offsets in a 40-byte header 8-bit picture of 8 x 8 (palette of 256).
  const Case cases[] = {
      {"width past the cap", 18, 4097, 4},
      {"negative width", 18, 0xFFFFFFF8u, 4},
      {"height past the cap", 22, 4097, 4},
      {"the most negative height", 22, 0x80000000u, 4},
      {"zero height", 22, 0, 4},
      {"unknown depth", 28, 7, 2},
      {"more colours than the depth holds", 46, 257, 4},
      {"an unknown compression", 30, 4, 4},
      {"run length of the wrong depth", 30, 2, 4},
      {"pixel data past the end", 10, 0xFFFFFF00u, 4},
      {"a header size past the end", 14, 100000, 4},
      {"rows the file cannot hold", 22, 4000, 4},
  };
  const std::vector<uint8_t> good = MakeBmp(8, 8, 8, 0x102030, 0x405060);
  ASSERT_TRUE(BmpHeaderFits(good));
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    SetLe(&bytes, c.at, c.value, c.count);
    EXPECT_FALSE(BmpHeaderFits(bytes)) << c.name;
    ImagePixels pixels;
    EXPECT_FALSE(DecodeBmp(bytes, &pixels)) << c.name;
  }
}

TEST_F(BmpLimitsTest, PicturesAtTheLimitsStillLoad) {
  // Top-down rows, a short palette, and the widest side allowed.
  std::vector<uint8_t> topDown = MakeBmp(3, 2, 24, 0x102030, 0x405060);
  SetLe(&topDown, 22, static_cast<uint32_t>(-2), 4);
  std::vector<uint8_t> wide = MakeBmp(4096, 1, 24, 0x102030, 0x405060);
  for (const auto& bytes : {topDown, wide}) {
    ImagePixels pixels;
    ASSERT_TRUE(DecodeBmp(bytes, &pixels));
    EXPECT_GT(pixels.width, 0);
  }
  ImagePixels pixels;
  ASSERT_TRUE(DecodeBmp(topDown, &pixels));
  EXPECT_EQ(pixels.width, 3);
  EXPECT_EQ(pixels.height, 2);
  // Rows are written bottom up, so the marked corner is the file's last row:
  // read top down, that row is the bottom one.
  EXPECT_EQ(pixels.rgba[0], 0x10);
  EXPECT_EQ(pixels.rgba[3 * 4], 0x40) << "the first row in the file is the top one";
}

}  // namespace

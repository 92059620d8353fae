// Pictures of each depth the game's files use, read by the media library's
// decoder (SDL's), with their sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "support/bmp_writer.h"
#include "support/picture_file_fixture.h"

namespace {

class ImageLoadTest : public PictureFileTest {};

TEST_F(ImageLoadTest, LoadsBmpFilesOfEachDepthWithTheirSize) {
  struct Case {
    int bits, width, height;
  };
  // Rows of 5 and 99 bytes (5 x 1, 33 x 3) are not multiples of four; the 32-bit case is a single
  // row of 64.
  for (Case c : {Case{8, 5, 3}, Case{24, 33, 17}, Case{32, 64, 1}}) {
    std::wstring path = Write("pic" + std::to_string(c.bits) + ".bmp",
                              MakeBmp(c.width, c.height, c.bits, 0x102030, 0x405060));
    int handle = LoadImageFile(path.c_str(), 0);
    ASSERT_NE(handle, -1) << c.bits << " bits";
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(handle, &w, &h), 0);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(DeleteHandle(handle), 0);
    // The handle number is unchanged after release, but looking it up now fails with -1.
    EXPECT_EQ(GetImageSize(handle, &w, &h), -1) << "a released handle is gone";
  }
  // Each load's texture went with its handle, so none is left live.
  EXPECT_EQ(Headless().LiveTextures(), 0);
}

}  // namespace

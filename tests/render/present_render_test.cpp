// The game's present: its 800x600 picture drawn onto the back buffer, which
// is the window itself when the two have the same size. Drawn there 1:1 the
// picture is copied rather than drawn; either way the window must show the
// target's pixels exactly, and beside bars as well.
#include "render/render_fixture.h"

namespace {

class PresentTest : public RenderTest {
 protected:
  // A scene with every value of every channel somewhere, keyed pixels, a
  // blended and an added picture (a copy off by a row, a column or a
  // channel, or turned over, cannot match it), read back from the target.
  void DrawSceneAndRead(std::vector<uint8_t>* scene) {
    const int gradient = MakeImage(256, 64, [](int x, int y) { return Rgb{x, (x + y * 4) & 255, 255 - x}; });
    const int keyed = MakeImage(32, 32, [](int x, int y) { return (x + y) % 3 == 0 ? kKey : Rgb{200, 40 + y, 90}; });
    DrawImageStretched(0, 0, 800, 600, gradient, 0);
    DrawImage(5, 7, keyed, 1);
    SetBlendMode(BLEND_ALPHA, 100);
    DrawImage(700, 500, gradient, 1);
    SetBlendMode(BLEND_ADD, 180);
    DrawImage(300, 3, keyed, 1);
    SetBlendMode(BLEND_NONE, 255);
    Read();
    *scene = picture_;
  }

  // Presents the target as the game does, at (x, y) on the back buffer, and
  // reads that part of the back buffer; returns the draw calls it took.
  long PresentAt(int x, int y, int transFlag, std::vector<uint8_t>* shown) {
    const long before = SdlRenderBackend()->DrawCallCount();
    EXPECT_EQ(SetDrawTarget(KIT_BACK_BUFFER), 0);
    SetFilterMode(FILTER_BILINEAR);
    DrawRectangle(0, 0, screenWidth_, screenHeight_, MakeColorCode(32, 32, 32), 1);
    DrawImageStretched(x, y, x + 800, y + 600, target_, transFlag);
    ImagePixels pixels;
    EXPECT_TRUE(GetRenderBackend()->ReadTargetPixels(x, y, x + 800, y + 600, &pixels));
    *shown = pixels.rgba;
    const long calls = SdlRenderBackend()->DrawCallCount() - before;
    EXPECT_EQ(SetDrawTarget(target_), 0);
    return calls;
  }

  static int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += (i % 4 != 3 && a[i] != b[i]) ? 1 : 0;
    return count;
  }
};

TEST_F(PresentTest, TheWindowShowsTheTargetExactlyWhetherCopiedOrDrawn) {
  if (!started_) return;
  std::vector<uint8_t> scene, copied, drawn;
  DrawSceneAndRead(&scene);
  // Without the colour key the present needs no shader: a copy.
  EXPECT_EQ(PresentAt(0, 0, 0, &copied), 0);
  EXPECT_EQ(Differences(scene, copied), 0);
  // With it (the target is opaque, so the pixels are the same) it is drawn.
  EXPECT_GE(PresentAt(0, 0, 1, &drawn), 1);
  EXPECT_EQ(Differences(scene, drawn), 0);
  // The target keeps its picture through a present.
  EXPECT_EQ(PresentFrame(), 0);
  Read();
  EXPECT_EQ(Differences(scene, picture_), 0);
}

TEST_F(PresentTest, ATintedPresentIsDrawnNotCopied) {
  if (!started_) return;
  std::vector<uint8_t> scene, shown;
  DrawSceneAndRead(&scene);
  SetDrawBrightness(128, 255, 255);
  EXPECT_GE(PresentAt(0, 0, 0, &shown), 1);
  SetDrawBrightness(255, 255, 255);
  EXPECT_GT(Differences(scene, shown), 0) << "the tint shows";
}

class PresentBesideBarsTest : public PresentTest {
 protected:
  void SetUp() override {
    screenWidth_ = 1000;
    screenHeight_ = 600;
    PresentTest::SetUp();
  }
};

TEST_F(PresentBesideBarsTest, ThePictureBetweenTheBarsIsTheTargetExactly) {
  if (!started_) return;
  std::vector<uint8_t> scene, shown;
  DrawSceneAndRead(&scene);
  EXPECT_GE(PresentAt(100, 0, 0, &shown), 1);
  EXPECT_EQ(Differences(scene, shown), 0);
}

}  // namespace

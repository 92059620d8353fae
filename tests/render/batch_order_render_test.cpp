// The picture backend draws quads of different pictures and blend modes out
// of their submission order only where they share no pixel: wherever they
// overlap, the later one stays on top, and the back buffer drawn straight
// into the window reads back and clips like any target.
#include "render/render_fixture.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kBlue = {0, 0, 255};

using BatchOrderRenderTest = RenderTest;

TEST_F(BatchOrderRenderTest, InterleavedPicturesStayInOrderWhereTheyOverlapAndShareCallsWhereTheyDoNot) {
  if (!started_) return;
  GlRender* render = SdlRenderBackend();
  const int red = MakeSolid(40, 40, kRed);
  const int green = MakeSolid(40, 40, kGreen);
  render->FlushBatch();
  long before = render->DrawCallCount();
  // Apart from each other: two calls for the four, whatever their order.
  DrawImage(400, 0, red, 1);
  DrawImage(500, 0, green, 1);
  DrawImage(600, 0, red, 1);
  DrawImage(700, 0, green, 1);
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 2);
  // A staircase red, green, red: each step covers the last one's corner.
  before = render->DrawCallCount();
  DrawImage(100, 100, red, 1);
  DrawImage(120, 120, green, 1);
  DrawImage(140, 140, red, 1);
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 3);
  Read();
  ExpectPixels({
      {439, 20, kRed},
      {520, 20, kGreen},
      {620, 20, kRed},
      {720, 20, kGreen},
      {110, 110, kRed},
      {130, 130, kGreen},
      {150, 150, kRed},
      {159, 125, kGreen},
      {125, 159, kGreen},
      {170, 170, kRed},
      {181, 181, kBlack},
  });
}

// Red replaced, green added, blue blended at half: the corner all three
// cover shows the blend of the sum, (127, 127, 128), not the sum of the
// blend, (127, 255, 128).
TEST_F(BatchOrderRenderTest, BlendModesInterleavedOnOnePictureMixInSubmissionOrder) {
  if (!started_) return;
  const int white = MakeSolid(40, 40, {255, 255, 255});
  const int redSolid = MakeSolid(40, 40, kRed);
  for (int round = 0; round < 2; ++round) {
    const int x = round * 300;
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(BLEND_NONE, 255);
    DrawImage(x, 0, redSolid, 0);
    SetDrawBrightness(0, 255, 0);
    SetBlendMode(BLEND_ADD, 255);
    DrawImage(x + 20, 20, white, 1);
    SetDrawBrightness(0, 0, 255);
    SetBlendMode(BLEND_ALPHA, 128);
    DrawImage(x + 30, 30, white, 1);
    // A picture drawn without its key and blend replaces what was under it.
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(BLEND_NONE, 255);
    DrawImage(x + 60, 60, redSolid, 0);
  }
  SetBlendMode(BLEND_NONE, 255);
  Read();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int x = round * 300;
    ExpectPixels({
        {x + 5, 5, kRed},
        {x + 25, 25, {255, 255, 0}},
        {x + 35, 35, {127, 127, 128}},
        {x + 55, 55, {0, 127, 128}},
        {x + 65, 40, {0, 0, 128}},
        {x + 65, 65, kRed},
        {x + 99, 99, kRed},
    });
  }
}

// Draws whose pixels cannot show are not sent: a faded-out draw, whatever
// waits under an opaque full-target picture, and whatever a clear wipes. A
// clip keeps the full-target picture from hiding what lies outside it.
TEST_F(BatchOrderRenderTest, DrawsThatCannotShowAreNotSentAndTheRestShowsAsDrawn) {
  if (!started_) return;
  GlRender* render = SdlRenderBackend();
  const int red = MakeSolid(40, 40, kRed);
  const int green = MakeSolid(40, 40, kGreen);
  const int blueScreen = MakeSolid(800, 600, kBlue);
  render->FlushBatch();
  long before = render->DrawCallCount();
  // Cleared away before it is drawn.
  DrawImage(0, 0, red, 1);
  ClearScreen();
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 0);
  // Faded out in both blends: nothing to add.
  SetBlendMode(BLEND_ALPHA, 0);
  DrawImage(0, 0, red, 1);
  SetBlendMode(BLEND_ADD, 0);
  DrawImage(0, 0, green, 1);
  SetBlendMode(BLEND_NONE, 255);
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 0);
  Read();
  ExpectPixels({{10, 10, kBlack}});
  // Red and green under an opaque picture over the whole target: one call.
  DrawImage(0, 0, red, 1);
  DrawImage(100, 0, green, 1);
  DrawImage(0, 0, blueScreen, 1);
  DrawImage(200, 0, green, 1);
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 2);
  Read();
  ExpectPixels({{10, 10, kBlue}, {110, 10, kBlue}, {210, 10, kGreen}});
  // Clipped to the right half, the full picture leaves red on the left.
  before = render->DrawCallCount();
  DrawImage(0, 100, red, 1);
  SetClipRect(400, 0, 800, 600);
  DrawImage(0, 0, blueScreen, 1);
  ResetClipRect();
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 2);
  Read();
  ExpectPixels({{10, 110, kRed}, {410, 110, kBlue}});
}

// The back buffer is the window when the window has its size: reading it
// back gives rows top down, and clips count from the top as on any target.
TEST_F(BatchOrderRenderTest, TheBackBufferReadsBackTopDownAndClipsFromTheTop) {
  if (!started_) return;
  ASSERT_EQ(SetDrawTarget(KIT_BACK_BUFFER), 0);
  ClearScreen();
  DrawRectangle(0, 0, 800, 600, MakeColorCode(255, 0, 0), 1);
  DrawRectangle(0, 0, 800, 10, MakeColorCode(0, 0, 255), 1);
  SetClipRect(10, 20, 30, 40);
  DrawRectangle(0, 0, 800, 600, MakeColorCode(0, 255, 0), 1);
  ResetClipRect();
  Read();
  ExpectPixels({
      {400, 5, kBlue},
      {400, 595, kRed},
      {15, 25, kGreen},
      {29, 39, kGreen},
      {30, 25, kRed},
      {15, 40, kRed},
      {5, 25, kRed},
  });
  // A present swaps the picture out; drawn again, the frame reads as drawn.
  EXPECT_EQ(PresentFrame(), 0);
  DrawRectangle(0, 0, 800, 600, MakeColorCode(0, 0, 255), 1);
  DrawRectangle(0, 590, 800, 600, MakeColorCode(0, 255, 0), 1);
  Read();
  ExpectPixels({{400, 5, kBlue}, {400, 595, kGreen}});
  ASSERT_EQ(SetDrawTarget(target_), 0);
}

}  // namespace

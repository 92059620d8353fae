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

// Quads that join an earlier batch past later ones are drawn at that batch's
// place, in the order they came within it: the picture is the one sending
// every draw on its own gives, in fewer calls, frame after frame whatever
// the batches held before.
TEST_F(BatchOrderRenderTest, QuadsJoiningEarlierBatchesDrawAsIfSentOneByOne) {
  if (!started_) return;
  GlRender* render = SdlRenderBackend();
  const int white = MakeSolid(40, 40, {255, 255, 255});
  const int green = MakeSolid(40, 40, kGreen);
  // Translucent white tinted per quad (one batch), solid green (another).
  auto tinted = [white](int x, int y, Rgb tint) {
    SetBlendMode(BLEND_ALPHA, 128);
    SetDrawBrightness(tint.r, tint.g, tint.b);
    DrawImage(x, y, white, 1);
  };
  auto solid = [green](int x, int y) {
    SetBlendMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    DrawImage(x, y, green, 1);
  };
  long calls[2] = {0, 0};
  for (int frame = 0; frame < 3; ++frame) {
    ClearScreen();
    for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
      const int x = oneByOne * 400 + frame * 10, y = frame * 20;
      const std::function<void()> steps[] = {
          [&] { tinted(x, y, kRed); },
          [&] { solid(x + 200, y); },
          [&] { tinted(x + 20, y + 20, kBlue); },
          [&] { tinted(x + 100, y + 100, kGreen); },
          [&] { solid(x + 30, y + 30); },
          [&] { tinted(x + 25, y + 50, kRed); },
      };
      render->FlushBatch();
      const long before = render->DrawCallCount();
      for (const std::function<void()>& step : steps) {
        step();
        if (oneByOne) render->FlushBatch();
      }
      render->FlushBatch();
      calls[oneByOne] = render->DrawCallCount() - before;
    }
    SetBlendMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    Read();
    SCOPED_TRACE(frame);
    EXPECT_EQ(calls[0], 3) << "tinted, green, then the last tinted quad over the green";
    EXPECT_EQ(calls[1], 6);
    int differing = 0;
    for (int py = 0; py < 300; ++py) {
      for (int px = 0; px < 400; ++px) differing += NearColor(At(px, py), At(px + 400, py), 0) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_PIXEL(frame * 10 + 30, frame * 20 + 30, kGreen);
    EXPECT_FALSE(NearColor(At(frame * 10 + 25, frame * 20 + 25), At(frame * 10 + 5, frame * 20 + 5), 2))
        << "blue over red";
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

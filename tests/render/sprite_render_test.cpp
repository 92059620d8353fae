// Known scenes drawn through the real picture backend, compared pixel by
// pixel (with a small tolerance for the GPU's rounding).
#include <cmath>

#include "render/render_fixture.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kBlue = {0, 0, 255};

using SpriteRenderTest = RenderTest;

// Left half keyed, right half red.
Rgb HalfKeyed(int x, int) { return x < 4 ? kKey : kRed; }
// Left half red, right half green.
Rgb RedGreen(int x, int, int width) { return x < width / 2 ? kRed : kGreen; }

TEST_F(SpriteRenderTest, ColourKeyedPixelsShowTheTargetUnlessTheKeyIsOff) {
  int image = MakeImage(8, 8, HalfKeyed);
  Fill(kBlue);
  DrawImage(10, 10, image, 1);
  DrawImage(30, 10, image, 0);
  Read();
  ExpectPixels({
      {11, 11, kBlue},
      {15, 15, kRed},
      {31, 11, kKey},
      {37, 17, kRed},
      {18, 18, kBlue},  // right and bottom of the picture untouched
  });
}

TEST_F(SpriteRenderTest, BilinearScalingShowsNoKeyColourFringe) {
  // A red square framed by keyed pixels, blown up eight times and turned.
  int image = MakeImage(8, 8, [](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 7 ? kKey : kRed; });
  SetFilterMode(FILTER_BILINEAR);
  DrawImageRotated(400, 300, 8.0, 0.3, image, 1);
  Read();
  int reddish = 0;
  for (int y = 240; y < 360; ++y) {
    for (int x = 340; x < 460; ++x) {
      Rgb c = At(x, y);
      ASSERT_LE(c.g, 1) << "key colour bleeds in at (" << x << ", " << y << ")";
      ASSERT_LE(c.b, 1) << "key colour bleeds in at (" << x << ", " << y << ")";
      reddish += c.r > 0 && c.r < 255 ? 1 : 0;
    }
  }
  EXPECT_GT(reddish, 20) << "edges are smoothed";
}

// Texels differing from their neighbours in every channel, none the key.
Rgb Noise(int x, int y) { return {(x * 97 + y * 31) % 200 + 40, (x * 13 + y * 71) % 200 + 20, (x * y * 7) % 180 + 60}; }

TEST_F(SpriteRenderTest, BilinearAtThePicturesOwnSizeOnWholePixelsGivesItsTexels) {
  // 38 x 24: turned about a whole-pixel centre its corners fall on whole
  // pixels; about a half-pixel centre they fall between them.
  const int image = MakeImage(38, 24, Noise);
  SetFilterMode(FILTER_BILINEAR);
  DrawImage(10, 10, image, 1);
  DrawImagePart(60, 10, 5, 3, 20, 12, image, 1);
  DrawImageMirrored(100, 10, image, 1);
  DrawImageRotatedF(169.0f, 22.0f, 1.0, 0.0, image, 1);
  DrawImageRotatedF(219.5f, 22.0f, 1.0, 0.0, image, 1);  // half a pixel off
  DrawImageStretched(260, 10, 336, 58, image, 1);        // twice the size
  Read();
  int exact = 0, smoothed = 0, stretchedOff = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 38; ++x) {
      const Rgb texel = Noise(x, y);
      exact += NearColor(At(10 + x, 10 + y), texel, 0) + NearColor(At(100 + 37 - x, 10 + y), texel, 0) +
               NearColor(At(150 + x, 10 + y), texel, 0);
      if (x >= 5 && x < 25 && y >= 3 && y < 15) exact += NearColor(At(60 + x - 5, 10 + y - 3), texel, 0);
      if (x > 0 && x < 37) smoothed += !NearColor(At(200 + x, 10 + y), Noise(x, y), 2);
      if (x > 0 && y > 0) stretchedOff += !NearColor(At(260 + 2 * x, 10 + 2 * y), texel, 2);
    }
  }
  EXPECT_EQ(exact, 3 * 38 * 24 + 20 * 12) << "every texel lands unchanged on its pixel";
  EXPECT_GT(smoothed, 36 * 24 / 2) << "half a pixel off, neighbouring texels mix";
  EXPECT_GT(stretchedOff, 37 * 23 / 2) << "stretched, neighbouring texels mix";
}

// 96 x 96 in 32-texel squares that are by turns all keyed, all opaque and
// keyed in a scatter.
Rgb Patchwork(int x, int y) {
  const int square = (x / 32 + y / 32) % 3;
  const bool keyed = square == 0 || (square == 2 && (x + 2 * y) % 5 == 0);
  return keyed ? kKey : Noise(x, y);
}

TEST_F(SpriteRenderTest, PicturesWithKeyedAndOpaqueSquaresDrawExactlyWhateverTheBlendOrPart) {
  const int image = MakeImage(96, 96, Patchwork);
  const int keyedOnly = MakeSolid(64, 64, kKey);
  Fill(kBlue);
  SetFilterMode(FILTER_BILINEAR);
  DrawImage(10, 10, image, 1);
  DrawImagePart(130, 10, 7, 5, 83, 70, image, 1);
  DrawImageMirrored(230, 10, image, 1);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawImage(10, 130, image, 1);
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(130, 130, image, 1);
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(350, 10, keyedOnly, 1);
  DrawImage(350, 130, keyedOnly, 0);
  Read();
  auto over = [](Rgb texel, int alpha) {
    auto mix = [alpha](int source, int target) { return (source * alpha + target * (255 - alpha) + 127) / 255; };
    return Rgb{mix(texel.r, kBlue.r), mix(texel.g, kBlue.g), mix(texel.b, kBlue.b)};
  };
  int wrong = 0;
  auto expect = [&](int x, int y, Rgb color, int tolerance) {
    if (!NearColor(At(x, y), color, tolerance) && ++wrong <= 5) {
      ADD_FAILURE() << "at (" << x << ", " << y << "): " << At(x, y) << " instead of " << color;
    }
  };
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const Rgb texel = Patchwork(x, y);
      const bool keyed = NearColor(texel, kKey, 0);
      expect(10 + x, 10 + y, keyed ? kBlue : texel, 0);
      if (x >= 7 && x < 90 && y >= 5 && y < 75) expect(130 + x - 7, 10 + y - 5, keyed ? kBlue : texel, 0);
      expect(230 + 95 - x, 10 + y, keyed ? kBlue : texel, 0);
      expect(10 + x, 130 + y, keyed ? kBlue : over(texel, 128), 2);
      expect(130 + x, 130 + y, keyed ? kBlue : Rgb{texel.r, texel.g, 255}, 0);
    }
  }
  EXPECT_EQ(wrong, 0);
  ExpectPixels({{137, 10, kBlue},    // the part's first keyed square
                {129, 40, kBlue},    // left of the part
                {213, 40, kBlue},    // right of it
                {351, 11, kBlue},    // keyed everywhere: nothing drawn
                {351, 131, kKey}});  // the key off: its colour shows
}

TEST_F(SpriteRenderTest, BlendModesMixAsTheKitDefines) {
  const Rgb background = {100, 100, 100};
  const Rgb source = {200, 50, 0};
  struct Case {
    int mode, value;
    Rgb expected;
  };
  const Case cases[] = {
      {BLEND_NONE, 255, {200, 50, 0}},   {BLEND_NONE, 10, {200, 50, 0}},     // the value means nothing without blending
      {BLEND_ALPHA, 255, {200, 50, 0}},  {BLEND_ALPHA, 128, {150, 75, 50}},  // 100 + (src - 100) * 128/255
      {BLEND_ALPHA, 0, {100, 100, 100}}, {BLEND_ALPHA, 300, {200, 50, 0}},   // above 255 is full
      {BLEND_ADD, 255, {255, 150, 100}},                                     // sums clip at 255
      {BLEND_ADD, 128, {200, 125, 100}}, {BLEND_ADD, 0, {100, 100, 100}},
  };
  int image = MakeSolid(16, 16, source);
  Fill(background);
  // A picture without keyed texels mixes the same whether the key is on or off.
  int x = 0;
  for (const Case& c : cases) {
    SetBlendMode(c.mode, c.value);
    DrawImage(x, 0, image, 1);
    DrawImage(x, 20, image, 0);
    x += 20;
  }
  SetBlendMode(BLEND_NONE, 255);
  Read();
  x = 0;
  for (const Case& c : cases) {
    EXPECT_PIXEL(x + 8, 8, c.expected) << "mode " << c.mode << " value " << c.value;
    EXPECT_PIXEL(x + 8, 28, c.expected) << "key off, mode " << c.mode << " value " << c.value;
    x += 20;
  }
}

TEST_F(SpriteRenderTest, BrightnessMultipliesPicturesAndShapes) {
  int image = MakeSolid(8, 8, {200, 200, 200});
  SetDrawBrightness(255, 128, 0);
  DrawImage(0, 0, image, 1);
  DrawRectangle(20, 0, 30, 10, MakeColorCode(100, 200, 255), 1);
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(40, 0, image, 1);
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
  DrawImage(60, 0, image, 1);
  Read();
  ExpectPixels({
      {4, 4, {200, 100, 0}},
      {25, 5, {100, 100, 0}},
      {44, 4, {200, 100, 0}},
      {64, 4, {200, 200, 200}},
  });
}

TEST_F(SpriteRenderTest, RotationTurnsClockwiseAboutTheCentreAndScales) {
  int image = MakeImage(20, 10, [](int x, int y) { return RedGreen(x, y, 20); });
  // A quarter turn clockwise on a y-down screen: the left (red) end points up.
  DrawImageRotated(100, 100, 1.0, M_PI / 2, image, 1);
  // Twice the size, unturned: 40x20 around (300, 100).
  DrawImageRotated(300, 100, 2.0, 0.0, image, 1);
  // Half a turn and mirrored: the picture looks unturned but upside down.
  DrawImageRotated(500, 100, 1.0, M_PI, image, 1, 1);
  Read();
  ExpectPixels({
      {100, 92, kRed},
      {100, 108, kGreen},
      {92, 100, kBlack},  // outside the turned picture, which is 10 wide
      {108, 100, kBlack},
      {282, 91, kRed},
      {317, 108, kGreen},
      {279, 100, kBlack},
      {320, 100, kBlack},
      {300, 89, kBlack},
      {493, 100, kRed},
      {507, 100, kGreen},
  });
}

TEST_F(SpriteRenderTest, PartsAndMirroringTakeTheRightTexels) {
  // Four 8x8 cells side by side: red, green, blue, white.
  const Rgb cells[4] = {kRed, kGreen, kBlue, {255, 255, 255}};
  int sheet = MakeImage(32, 8, [&](int x, int) { return cells[x / 8]; });
  int pair = MakeImage(20, 10, [](int x, int y) { return RedGreen(x, y, 20); });
  DrawImagePart(10, 10, 16, 0, 8, 8, sheet, 1);     // the blue cell only
  DrawImagePart(30, 10, 8, 0, 16, 8, sheet, 1, 1);  // green and blue, mirrored
  DrawImageMirrored(60, 10, pair, 1);
  Read();
  ExpectPixels({
      {10, 10, kBlue},
      {17, 17, kBlue},
      {18, 10, kBlack},
      {9, 10, kBlack},
      {31, 12, kBlue},
      {44, 12, kGreen},
      {61, 12, kGreen},
      {78, 12, kRed},
  });
}

TEST_F(SpriteRenderTest, QuadsAndStretchesMapTheWholePicture) {
  int pair = MakeImage(20, 10, [](int x, int y) { return RedGreen(x, y, 20); });
  DrawImageStretched(100, 100, 300, 120, pair, 1);
  // Corners given turned by a quarter: top-left is at the top right.
  DrawImageQuad(420, 100, 420, 300, 400, 300, 400, 100, pair, 1);
  DrawImageQuad(500, 100, 500, 100, 500, 200, 500, 200, pair, 1);  // no width: nothing
  Read();
  ExpectPixels({
      {100, 100, kRed},
      {199, 119, kRed},
      {200, 110, kGreen},
      {299, 119, kGreen},
      {300, 110, kBlack},
      {410, 101, kRed},
      {410, 298, kGreen},
      {500, 150, kBlack},
  });
}

TEST_F(SpriteRenderTest, ClipRectangleLimitsEveryKindOfDraw) {
  int image = MakeSolid(100, 100, kRed);
  SetClipRect(10, 20, 30, 40);
  DrawImage(0, 0, image, 1);
  DrawRectangle(0, 200, 800, 600, MakeColorCode(0, 255, 0), 1);  // entirely outside
  ResetClipRect();
  DrawRectangle(200, 0, 210, 10, MakeColorCode(0, 0, 255), 1);
  Read();
  ExpectPixels({
      {10, 20, kRed},
      {29, 39, kRed},
      {30, 39, kBlack},
      {29, 40, kBlack},
      {9, 25, kBlack},
      {15, 19, kBlack},
      {400, 300, kBlack},
      {205, 5, kBlue},
  });
}

TEST_F(SpriteRenderTest, RectanglesLeaveOutTheirRightAndBottomEdges) {
  const uint32_t white = MakeColorCode(255, 255, 255);
  const Rgb kWhite = {255, 255, 255};
  DrawRectangle(10, 10, 20, 15, white, 1);
  DrawRectangle(40, 10, 50, 20, white, 0);
  DrawRectangle(0, 146, 800, 147, white, 1);  // a one-pixel line as the game draws them
  // A dark veil under alpha: one pass per pixel, so every pixel gets the same.
  DrawRectangle(100, 100, 110, 110, white, 1);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawRectangle(100, 100, 110, 110, 0, 0);
  SetBlendMode(BLEND_NONE, 255);
  Read();
  ExpectPixels({
      {10, 10, kWhite},
      {19, 14, kWhite},
      {20, 14, kBlack},
      {19, 15, kBlack},
      {40, 10, kWhite},
      {49, 19, kWhite},
      {49, 10, kWhite},
      {40, 19, kWhite},
      {50, 15, kBlack},
      {45, 20, kBlack},
      {45, 15, kBlack},  // the inside of the outline
      {400, 146, kWhite},
      {400, 145, kBlack},
      {400, 147, kBlack},
  });
  for (int i = 0; i < 10; ++i) {
    ExpectPixels({
        {100 + i, 100, {127, 127, 127}},
        {100, 100 + i, {127, 127, 127}},
        {109, 100 + i, {127, 127, 127}},
    });
  }
  EXPECT_PIXEL(105, 105, kWhite);
}

TEST_F(SpriteRenderTest, CirclesAndLinesCoverTheirPixels) {
  const uint32_t white = MakeColorCode(255, 255, 255);
  const Rgb kWhite = {255, 255, 255};
  DrawCircleShape(50, 50, 10, white, 1);
  DrawCircleShape(150, 50, 10, white, 0, 1);
  DrawCircleShape(250, 50, 10, white, 0, 3);
  DrawLineSegment(10, 100, 20, 100, white);
  DrawLineSegment(10, 110, 30, 130, white);
  DrawLineSegment(40, 100, 40, 120, white, 3);
  Read();
  ExpectPixels({
      {50, 50, kWhite},  {60, 50, kWhite},  {57, 57, kWhite},  {58, 58, kBlack},  {61, 50, kBlack},
      {160, 50, kWhite}, {150, 40, kWhite}, {159, 50, kBlack}, {150, 50, kBlack}, {258, 50, kWhite},
      {257, 50, kBlack}, {10, 100, kWhite}, {19, 100, kWhite}, {20, 100, kBlack}, {10, 101, kBlack},
      {20, 120, kWhite}, {39, 110, kWhite}, {41, 119, kWhite}, {42, 110, kBlack},
  });
}

TEST_F(SpriteRenderTest, SpritesOfOneTextureAndStateShareADrawCall) {
  GlRender* render = SdlRenderBackend();
  int a = MakeSolid(8, 8, kRed);
  int b = MakeSolid(8, 8, kGreen);
  SetBlendMode(BLEND_ALPHA, 200);
  ClearScreen();
  long before = render->DrawCallCount();
  for (int i = 0; i < 3000; ++i) {
    // Brightness and opacity may change inside a batch.
    SetDrawBrightness(255, i % 256, 255);
    SetBlendMode(BLEND_ALPHA, 100 + i % 100);
    DrawImageRotated(i % 800, i / 8, 1.0, i * 0.01, a, 1);
  }
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 1);
  before = render->DrawCallCount();
  for (int i = 0; i < 10; ++i) DrawImage(i * 10, 300, i % 2 ? a : b, 1);
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(0, 400, a, 1);
  SetClipRect(0, 0, 100, 100);
  DrawImage(0, 400, a, 1);
  render->FlushBatch();
  EXPECT_EQ(render->DrawCallCount() - before, 12);
}

TEST_F(SpriteRenderTest, BatchesOfAnySizeDrawWholeFrameAfterFrame) {
  // 7,500 quads in one batch outgrow the vertex store the backend starts
  // with; every frame after grows or renews it.
  int red = MakeSolid(8, 8, kRed);
  int green = MakeSolid(8, 8, kGreen);
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    const int picture = frame % 2 ? green : red;
    ClearScreen();
    for (int y = 0; y < 600; y += 8) {
      for (int x = 0; x < 800; x += 8) DrawImage(x, y, picture, 1);
    }
    Read();
    const Rgb expected = frame % 2 ? kGreen : kRed;
    ExpectPixels({{0, 0, expected}, {400, 300, expected}, {799, 599, expected}});
  }
}

TEST_F(SpriteRenderTest, CopiedScreenPartsDrawBackUnchanged) {
  int image = MakeImage(20, 10, [](int x, int y) { return RedGreen(x, y, 20); });
  DrawImage(160, 5, image, 1);
  int capture = CreateBlankImage(500, 600, 0);
  ASSERT_NE(capture, -1);
  ASSERT_EQ(CopyScreenToImage(150, 0, 650, 600, capture), 0);
  ClearScreen();
  DrawImage(150, 0, capture, 0);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawImage(150, 100, capture, 0);  // the flash fades the capture in like this
  SetBlendMode(BLEND_NONE, 255);
  Read();
  ExpectPixels({
      {160, 5, kRed},
      {179, 14, kGreen},
      {180, 14, kBlack},
      {160, 105, {128, 0, 0}},
  });
}

TEST_F(SpriteRenderTest, ScreenshotsSaveTheTargetAsBmp) {
  int image = MakeImage(20, 10, [](int x, int y) { return RedGreen(x, y, 20); });
  DrawImage(0, 0, image, 1);
  std::wstring path = folder_.WidePath() + L"/screen001.bmp";
  ASSERT_EQ(SaveDrawScreen(0, 0, 800, 600, path.c_str(), SAVE_TYPE_BMP, 80, 1, -1), 0);
  int loaded = LoadImageFile(path.c_str(), 0);
  ASSERT_NE(loaded, -1);
  int w = 0, h = 0;
  GetImageSize(loaded, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  ClearScreen();
  DrawImage(0, 0, loaded, 0);
  Read();
  ExpectPixels({
      {0, 0, kRed},
      {19, 9, kGreen},
      {20, 9, kBlack},
      {799, 599, kBlack},
  });
}

// The game letterboxes its 800x600 picture into a wider back buffer itself.
class LetterboxTest : public RenderTest {
 protected:
  void SetUp() override {
    screenWidth_ = 1000;
    screenHeight_ = 600;
    RenderTest::SetUp();
  }
};

TEST_F(LetterboxTest, TheStretchedPictureFillsItsBoxBetweenTheBars) {
  if (!started_) return;
  // The scene: left half red, right half blue, a white line down column 0.
  DrawRectangle(0, 0, 400, 600, MakeColorCode(255, 0, 0), 1);
  DrawRectangle(400, 0, 800, 600, MakeColorCode(0, 0, 255), 1);
  DrawRectangle(0, 0, 1, 600, MakeColorCode(255, 255, 255), 1);
  ASSERT_EQ(SetDrawTarget(KIT_BACK_BUFFER), 0);
  SetFilterMode(FILTER_BILINEAR);
  DrawRectangle(0, 0, 1000, 600, MakeColorCode(32, 32, 32), 1);
  DrawImageStretched(100, 0, 900, 600, target_, 0);
  ImagePixels pixels;
  ASSERT_TRUE(GetRenderBackend()->ReadTargetPixels(0, 0, 1000, 600, &pixels));
  ASSERT_EQ(pixels.width, 1000);
  picture_ = pixels.rgba;
  readWidth_ = pixels.width;
  ExpectPixels({
      {50, 300, {32, 32, 32}},
      {99, 300, {32, 32, 32}},
      {100, 300, {255, 255, 255}},
      {101, 300, kRed},
      {498, 300, kRed},
      {501, 300, kBlue},
      {899, 599, kBlue},
      {900, 300, {32, 32, 32}},
  });
  EXPECT_EQ(PresentFrame(), 0);
  // After a present the game goes back to its own target, whose picture stays.
  ASSERT_EQ(SetDrawTarget(target_), 0);
  Read();
  EXPECT_PIXEL(200, 300, kRed);
}

TEST_F(LetterboxTest, AStretchIntoAScaledBoxInterpolatesWithBilinearFiltering) {
  if (!started_) return;
  // A hard black/white edge, stretched 1.25 times: bilinear gives greys.
  DrawRectangle(400, 0, 800, 600, MakeColorCode(255, 255, 255), 1);
  ASSERT_EQ(SetDrawTarget(KIT_BACK_BUFFER), 0);
  SetFilterMode(FILTER_BILINEAR);
  DrawImageStretched(0, 0, 1000, 600, target_, 0);
  ImagePixels pixels;
  ASSERT_TRUE(GetRenderBackend()->ReadTargetPixels(0, 0, 1000, 600, &pixels));
  picture_ = pixels.rgba;
  readWidth_ = pixels.width;
  int greys = 0;
  for (int x = 495; x < 505; ++x) greys += At(x, 300).r > 5 && At(x, 300).r < 250 ? 1 : 0;
  EXPECT_GE(greys, 1);
  EXPECT_PIXEL(300, 300, kBlack);
  EXPECT_PIXEL(700, 300, Rgb({255, 255, 255}));
}

}  // namespace

// 3D scenes drawn through the real backend: small .x models written by the
// test, a camera, fog and the default light, compared pixel by pixel.
#include <cmath>

#include "platform/kit3d.h"
#include "render/render_fixture.h"
#include "support/x_model.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kBlue = {0, 0, 255};
constexpr Rgb kWhite = {255, 255, 255};
constexpr float kPi = 3.14159265f;

class ModelRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (!started_) return;
    // The camera at the origin looking along +z; nothing else switched on.
    SetCameraPose(0, 0, 0, 0, 0, 0);
    SetPerspectiveFov(kPi / 4);
    SetCameraPixelAspect(1);
    SetCameraClipRange(1, 1000);
    SetFogEnabled(0);
    SetLightingEnabled(0);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetCullMode(CULL_NONE);
    SetTextureAddressMode(TEXTURE_ADDRESS_CLAMP);
  }

  int Model(const std::vector<XCard>& cards) {
    const std::string name = "model" + std::to_string(++models_) + ".x";
    const std::string text = CardsModelText(cards);
    WriteFileBytes(folder_.Path() + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
    const int handle = LoadModelFile((folder_.WidePath() + L"/" + std::wstring(name.begin(), name.end())).c_str());
    EXPECT_NE(handle, -1) << name;
    return handle;
  }

  // One card of half size 1 at the model's origin.
  int Card(Rgb color) { return Model({{0, 0, 0, 1, 1, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1, ""}}); }

  // A picture file beside the models, left half `left`, right half `right`.
  void WriteTexture(const std::string& name, Rgb left, Rgb right) {
    ImagePixels pixels;
    pixels.width = pixels.height = 8;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const Rgb c = x < 4 ? left : right;
        pixels.rgba.insert(pixels.rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
      }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeBmp(pixels, &bytes));
    WriteFileBytes(folder_.Path() + "/" + name, bytes);
  }

  void DrawAt(int model, float x, float y, float z, float scale = 1) {
    SetModelPosition(model, x, y, z);
    SetModelScale(model, scale, scale, scale);
    DrawModel(model);
  }

  int models_ = 0;
};

TEST_F(ModelRenderTest, TheDepthTestKeepsTheNearerModelInFrontWhateverTheOrder) {
  struct Case {
    int depthTest;
    Rgb centre;
  };
  for (const Case& c : {Case{1, kRed}, Case{0, kBlue}}) {
    SCOPED_TRACE(c.depthTest);
    ClearScreen();
    SetDepthTest(c.depthTest);
    const int nearCard = Card(kRed), farCard = Card(kBlue);
    DrawAt(nearCard, 0, 0, 10);    // 72 pixels each side of the centre
    DrawAt(farCard, 0, 0, 20, 4);  // 145 pixels each side
    Read();
    EXPECT_PIXEL(400, 300, c.centre);
    EXPECT_PIXEL(510, 300, kBlue);
    EXPECT_PIXEL(400, 460, kBlack);
  }
}

TEST_F(ModelRenderTest, ClearScreenClearsTheDepthToo) {
  const int nearCard = Card(kRed), farCard = Card(kBlue);
  DrawAt(nearCard, 0, 0, 10);
  ClearScreen();
  DrawAt(farCard, 0, 0, 20, 4);
  Read();
  EXPECT_PIXEL(400, 300, kBlue);
}

TEST_F(ModelRenderTest, LinearFogTurnsFarModelsIntoTheFogColour) {
  const int card = Card(kWhite);
  SetFogEnabled(1);
  SetFogColorRgb(0, 32, 64);
  SetFogRange(50, 150);
  struct Case {
    float z;
    Rgb expected;
  };
  // Scaled with the distance, each card covers the same part of the picture.
  for (const Case& c :
       {Case{40, kWhite}, Case{100, {128, 144, 160}}, Case{125, {64, 88, 112}}, Case{200, {0, 32, 64}}}) {
    SCOPED_TRACE(c.z);
    ClearScreen();
    DrawAt(card, 0, 0, c.z, c.z * 0.1f);
    Read();
    EXPECT_PRED3(NearColor, At(400, 300), c.expected, 3);
    EXPECT_PIXEL(400, 500, kBlack) << "fog colours models, not the background";
  }
}

TEST_F(ModelRenderTest, TheDefaultLightLightsFacesTurnedToItAndLeavesOthersAmbient) {
  const int card = Card(kWhite);  // faces -z, toward the camera
  SetLightingEnabled(1);
  SetLightColors({0.8f, 0.6f, 0.4f, 1}, {0, 0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
  struct Case {
    float dx, dy, dz;
    Rgb expected;
  };
  const float lit = 0.70710678f;
  for (const Case& c : {Case{0, 0, 1, {255, 204, 153}},  // straight onto the face
                        Case{0,
                             -1,
                             1,
                             {int(255 * (0.2f + 0.8f * lit) + 0.5f), int(255 * (0.2f + 0.6f * lit) + 0.5f),
                              int(255 * (0.2f + 0.4f * lit) + 0.5f)}},
                        Case{0, 0, -1, {51, 51, 51}},    // the face is turned away
                        Case{1, 0, 0, {51, 51, 51}}}) {  // grazing
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz);
    ClearScreen();
    SetLightDirection(c.dx, c.dy, c.dz);
    DrawAt(card, 0, 0, 10);
    Read();
    EXPECT_PRED3(NearColor, At(400, 300), c.expected, 2);
  }
  SetLightingEnabled(0);
  ClearScreen();
  DrawAt(card, 0, 0, 10);
  Read();
  EXPECT_PIXEL(400, 300, kWhite) << "unlit models show their material colour";
}

TEST_F(ModelRenderTest, CullingDropsTheFacesTurnedAwayFromTheCamera) {
  const int card = Card(kRed);
  struct Case {
    int cullMode;
    float turn;
    Rgb expected;
  };
  for (const Case& c : {Case{CULL_NONE, 0, kRed}, Case{CULL_NONE, kPi, kRed}, Case{CULL_BACK, 0, kRed},
                        Case{CULL_BACK, kPi, kBlack}, Case{CULL_FRONT, 0, kBlack}, Case{CULL_FRONT, kPi, kRed}}) {
    SCOPED_TRACE(testing::Message() << c.cullMode << " " << c.turn);
    ClearScreen();
    SetCullMode(c.cullMode);
    SetModelRotation(card, 0, c.turn, 0);
    DrawAt(card, 0, 0, 10);
    Read();
    EXPECT_PIXEL(400, 300, c.expected);
  }
}

TEST_F(ModelRenderTest, ThePoseMovesAndTurnsTheCamera) {
  const int card = Card(kRed);
  struct Case {
    float y, pitch, yaw;
    int x, yPixel;  // where the card's centre is
  };
  // A camera 10 up, 20 in front of the card, looks down at it with pitch
  // atan(1/2); yaw turns the view right, so the card moves left; pitch
  // looks down, so it moves up (tan 0.2 / tan(pi/8) of half the height).
  const float down = std::atan(0.5f);
  const int shift = static_cast<int>(std::lround(std::tan(0.2) / std::tan(kPi / 8) * 300));
  for (const Case& c : {Case{10, down, 0, 400, 300}, Case{0, 0, 0, 400, 300}, Case{0, 0, 0.2f, 400 - shift, 300},
                        Case{0, 0.2f, 0, 400, 300 - shift}}) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.pitch << " " << c.yaw);
    ClearScreen();
    SetCameraPose(0, c.y, -20, c.pitch, c.yaw, 0);
    DrawAt(card, 0, 0, 0, 0.5f);
    Read();
    EXPECT_PIXEL(c.x, c.yPixel, kRed);
    EXPECT_PIXEL(c.x + 40, c.yPixel, kBlack);
    EXPECT_PIXEL(c.x, c.yPixel + 40, kBlack);
  }
}

TEST_F(ModelRenderTest, MaterialsBlendAdditivelyOrWithTheModelsOpacity) {
  const int card = Card(kRed);
  struct Case {
    int blend;
    float opacity;
    Rgb expected;
  };
  for (const Case& c : {Case{MATERIAL_BLEND_NORMAL, 1, kRed}, Case{MATERIAL_BLEND_NORMAL, 0.5f, {128, 0, 128}},
                        Case{MATERIAL_BLEND_ADD, 1, {255, 0, 255}}, Case{MATERIAL_BLEND_ADD, 0.5f, {128, 0, 255}}}) {
    SCOPED_TRACE(testing::Message() << c.blend << " " << c.opacity);
    ClearScreen();
    Fill(kBlue);
    ASSERT_EQ(SetModelMaterialBlendMode(card, 0, c.blend), 0);
    SetModelOpacity(card, c.opacity);
    DrawAt(card, 0, 0, 10);
    Read();
    EXPECT_PRED3(NearColor, At(400, 300), c.expected, 2);
  }
}

TEST_F(ModelRenderTest, ModelTexturesComeFromTheModelsFolderWithTheColourKey) {
  WriteTexture("halves.bmp", kKey, kGreen);
  const int card = Model({{0, 0, 0, 1, 1, 1, 1, 1, 1, "halves.bmp"}});
  Fill(kBlue);
  DrawAt(card, 0, 0, 10);
  Read();
  EXPECT_PIXEL(360, 300, kBlue) << "keyed texels are transparent";
  EXPECT_PIXEL(440, 300, kGreen);
  // The texture transform moves the picture: half a turn of u swaps the halves.
  ClearScreen();
  Fill(kBlue);
  ASSERT_EQ(SetModelTextureTransform(card, 0, 0.5f, 0, 1, 1, 0), 0);
  SetModelMaterialColors(card, 0, {1, 1, 1, 1}, {1, 1, 1, 1});
  DrawAt(card, 0, 0, 10);
  Read();
  EXPECT_PIXEL(360, 300, kGreen);
  EXPECT_PIXEL(440, 300, kBlue);
}

TEST_F(ModelRenderTest, TrianglesTakeTheAddressModeAndBillboardsFaceTheCamera) {
  const int picture = MakeImage(8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
  auto vertex = [](float x, float y, float u) {
    return KitVertex3D{x, y, 10, 0, 0, -1, {255, 255, 255, 255}, {0, 0, 0, 0}, u, 0.5f, 0, 0};
  };
  // A quad 2 wide (145 pixels each side) with u running 0..2 across it.
  const KitVertex3D quad[6] = {vertex(-2, 1, 0), vertex(2, 1, 2),  vertex(2, -1, 2),
                               vertex(-2, 1, 0), vertex(2, -1, 2), vertex(-2, -1, 0)};
  struct Case {
    int mode;
    Rgb quarters[4];
  };
  for (const Case& c : {Case{TEXTURE_ADDRESS_WRAP, {kRed, kGreen, kRed, kGreen}},
                        Case{TEXTURE_ADDRESS_CLAMP, {kRed, kGreen, kGreen, kGreen}}}) {
    SCOPED_TRACE(c.mode);
    ClearScreen();
    SetTextureAddressMode(c.mode);
    ASSERT_EQ(DrawTriangles3D(quad, 2, picture, 1), 0);
    Read();
    for (int q = 0; q < 4; ++q) EXPECT_PIXEL(400 - 145 + 36 + 72 * q, 300, c.quarters[q]);
  }
  // Seen from a camera turned right, a billboard still shows its picture
  // upright and unskewed: red on the left, green on the right.
  ClearScreen();
  SetTextureAddressMode(TEXTURE_ADDRESS_CLAMP);
  SetCameraPose(0, 0, 0, 0, 0.5f, 0);
  const float x = 10 * std::sin(0.5f), z = 10 * std::cos(0.5f);
  ASSERT_EQ(DrawBillboard3D(x, 0, z, 0.5f, 0.5f, 2, 0, picture, 1), 0);
  Read();
  EXPECT_PIXEL(400 - 40, 300, kRed);
  EXPECT_PIXEL(400 + 40, 300, kGreen);
  EXPECT_PIXEL(380, 300 - 60, kRed);
  EXPECT_PIXEL(380, 300 + 80, kBlack);
}

// Free triangles take the global blend and brightness as pictures do: the
// wind tube is drawn additively and tinted this way.
TEST_F(ModelRenderTest, TrianglesAreTintedByTheBrightnessAndAddedAtTheBlendStrength) {
  const int picture = MakeImage(8, 8, [](int, int) { return kWhite; });
  auto vertex = [](float x, float y) {
    return KitVertex3D{x, y, 10, 0, 0, -1, {255, 255, 255, 255}, {0, 0, 0, 0}, 0.5f, 0.5f, 0, 0};
  };
  const KitVertex3D quad[6] = {vertex(-2, 1), vertex(2, 1),  vertex(2, -1),
                               vertex(-2, 1), vertex(2, -1), vertex(-2, -1)};
  struct Case {
    int blend, value;
    Rgb brightness, expected;
  };
  for (const Case& c :
       {Case{BLEND_NONE, 255, {255, 128, 64}, {255, 128, 64}}, Case{BLEND_ADD, 255, {255, 128, 64}, {255, 128, 255}},
        Case{BLEND_ADD, 128, {255, 255, 255}, {128, 128, 255}}}) {
    SCOPED_TRACE(testing::Message() << c.blend << " " << c.value);
    ClearScreen();
    Fill(kBlue);
    SetBlendMode(c.blend, c.value);
    SetDrawBrightness(c.brightness.r, c.brightness.g, c.brightness.b);
    ASSERT_EQ(DrawTriangles3D(quad, 2, picture, 1), 0);
    SetBlendMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    Read();
    EXPECT_PIXEL(400, 300, c.expected);
    EXPECT_PIXEL(400, 30, kBlue);
  }
}

// Each mix of the colour key, blend, fog, light and texture is shaded by a
// program of its own: every mix must give the colours its parts give alone.
// The picture's left half is keyed, its right half (200, 100, 40); the quad
// at depth 10 is white, over blue.
TEST_F(ModelRenderTest, FreeTrianglesMixTheKeyBlendFogAndLightAsEachAlone) {
  const int picture = MakeImage(8, 8, [](int x, int) { return x < 4 ? kKey : Rgb{200, 100, 40}; });
  auto vertex = [](float x, float y, float u) {
    return KitVertex3D{x, y, 10, 0, 0, -1, {255, 255, 255, 255}, {0, 0, 0, 0}, u, 0.5f, 0, 0};
  };
  const KitVertex3D quad[6] = {vertex(-2, 1, 0), vertex(2, 1, 1),  vertex(2, -1, 1),
                               vertex(-2, 1, 0), vertex(2, -1, 1), vertex(-2, -1, 0)};
  struct Case {
    bool textured;
    int transFlag, blend;
    bool fog, lit;
    Rgb keyedHalf, otherHalf;
  };
  // Fog from 2 to 34 leaves 3/4 of the colour at depth 10 and adds 1/4 of
  // (0, 64, 0), except where drawn additively; the light gives 1/4 + 1/2.
  const Rgb blue = kBlue, key = kKey;
  for (const Case& c : {Case{true, 1, BLEND_NONE, false, false, blue, {200, 100, 40}},
                        Case{true, 0, BLEND_NONE, false, false, key, {200, 100, 40}},
                        Case{true, 1, BLEND_ADD, false, false, blue, {200, 100, 255}},
                        Case{true, 0, BLEND_ADD, false, false, {32, 144, 255}, {200, 100, 255}},
                        Case{true, 1, BLEND_NONE, true, false, blue, {150, 91, 30}},
                        Case{true, 0, BLEND_ADD, true, false, {24, 108, 255}, {150, 75, 255}},
                        Case{true, 1, BLEND_NONE, false, true, blue, {150, 75, 30}},
                        Case{true, 0, BLEND_ADD, false, true, {24, 108, 255}, {150, 75, 255}},
                        Case{false, 1, BLEND_NONE, true, false, {191, 207, 191}, {191, 207, 191}},
                        Case{false, 1, BLEND_ADD, true, true, {143, 143, 255}, {143, 143, 255}}}) {
    SCOPED_TRACE(testing::Message() << c.textured << " key " << c.transFlag << " blend " << c.blend << " fog " << c.fog
                                    << " lit " << c.lit);
    ClearScreen();
    Fill(kBlue);
    SetFogEnabled(c.fog);
    SetFogColorRgb(0, 64, 0);
    SetFogRange(2, 34);
    SetLightingEnabled(c.lit);
    SetLightDirection(0, 0, 1);
    SetLightColors({0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 1});
    SetBlendMode(c.blend, 255);
    ASSERT_EQ(DrawTriangles3D(quad, 2, c.textured ? picture : -1, c.transFlag), 0);
    SetBlendMode(BLEND_NONE, 255);
    Read();
    EXPECT_PRED3(NearColor, At(400 - 72, 300), c.keyedHalf, 1);
    EXPECT_PRED3(NearColor, At(400 + 72, 300), c.otherHalf, 1);
  }
}

// Where the colours, the opacity and the texels all have alpha 1 the blend
// is left off; anything short of 1 still blends with the target.
TEST_F(ModelRenderTest, SurfacesBlendWhereverTheirAlphaFallsShortOfOne) {
  const int picture = MakeImage(8, 8, [](int, int) { return kRed; });
  const int card = Card(kRed);
  struct Case {
    bool model;
    int vertexAlpha, blend, value;
    float materialAlpha;
    Rgb expected;
  };
  const Rgb half = {128, 0, 127};
  for (const Case& c : {Case{false, 255, BLEND_NONE, 255, 1, kRed}, Case{false, 128, BLEND_NONE, 255, 1, half},
                        Case{false, 255, BLEND_ALPHA, 128, 1, half}, Case{true, 255, BLEND_NONE, 255, 1, kRed},
                        Case{true, 255, BLEND_NONE, 255, 0.5f, half}}) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.vertexAlpha << " " << c.value << " " << c.materialAlpha);
    ClearScreen();
    Fill(kBlue);
    if (c.model) {
      SetModelMaterialColors(card, 0, {1, 0, 0, c.materialAlpha}, {1, 0, 0, 1});
      DrawAt(card, 0, 0, 10);
    } else {
      const uint8_t a = uint8_t(c.vertexAlpha);
      auto vertex = [a](float x, float y) {
        return KitVertex3D{x, y, 10, 0, 0, -1, {255, 255, 255, a}, {0, 0, 0, 0}, 0.5f, 0.5f, 0, 0};
      };
      const KitVertex3D quad[6] = {vertex(-2, 1), vertex(2, 1),  vertex(2, -1),
                                   vertex(-2, 1), vertex(2, -1), vertex(-2, -1)};
      SetBlendMode(c.blend, c.value);
      ASSERT_EQ(DrawTriangles3D(quad, 2, picture, 1), 0);
      SetBlendMode(BLEND_NONE, 255);
    }
    Read();
    EXPECT_PRED3(NearColor, At(400, 300), c.expected, 1);
  }
}

// Textured materials under the light or added to the target.
TEST_F(ModelRenderTest, TexturedModelsTakeTheLightAndTheAdditiveBlend) {
  WriteTexture("halves.bmp", kKey, {200, 100, 40});
  const int card = Model({{0, 0, 0, 1, 1, 1, 1, 1, 1, "halves.bmp"}});
  SetLightDirection(0, 0, 1);
  SetLightColors({0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 1});
  struct Case {
    int blend;
    bool lit;
    Rgb keyedHalf, otherHalf;
  };
  for (const Case& c : {Case{MATERIAL_BLEND_ADD, false, kBlue, {200, 100, 255}},
                        Case{MATERIAL_BLEND_NORMAL, true, kBlue, {150, 75, 30}},
                        Case{MATERIAL_BLEND_ADD, true, kBlue, {150, 75, 255}}}) {
    SCOPED_TRACE(testing::Message() << c.blend << " lit " << c.lit);
    ClearScreen();
    Fill(kBlue);
    SetLightingEnabled(c.lit);
    ASSERT_EQ(SetModelMaterialBlendMode(card, 0, c.blend), 0);
    DrawAt(card, 0, 0, 10);
    Read();
    EXPECT_PRED3(NearColor, At(360, 300), c.keyedHalf, 1);
    EXPECT_PRED3(NearColor, At(440, 300), c.otherHalf, 1);
  }
}

TEST_F(ModelRenderTest, ThreeDStaysInsideTheClipAnd2DDrawnAfterLandsOnTop) {
  const int card = Card(kRed);
  SetClipRect(0, 0, 400, 600);
  DrawAt(card, 0, 0, 10, 2);
  ResetClipRect();
  DrawRectangle(380, 290, 390, 310, MakeColorCode(0, 255, 0), 1);
  Read();
  EXPECT_PIXEL(350, 300, kRed);
  EXPECT_PIXEL(450, 300, kBlack);
  EXPECT_PIXEL(385, 300, kGreen);
}

}  // namespace

// The kit's 3D layer on the headless backend, with no model read: the failed
// handle, billboards and the range of the state setters.
#include <gtest/gtest.h>

#include <vector>

#include "kit3d_fixture.h"
#include "platform/backend3d.h"
#include "platform/kit.h"
#include "platform/kit3d.h"
#include "support/bmp_writer.h"

namespace {

// The fixture's headless 3D setup is used unchanged; the alias gives these tests their own suite
// name.
class Kit3DTest : public Kit3DFixture {};

// Handle -1 is what a failed model load returns, so every model call must take it: setters and
// draws answer -1, and the material count answers 0.
TEST_F(Kit3DTest, TheFailedHandleIsAcceptedEverywhereAndDoesNothing) {
  EXPECT_EQ(DrawModel(-1), -1);
  EXPECT_EQ(SetModelPosition(-1, 1, 2, 3), -1);
  EXPECT_EQ(SetModelRotation(-1, 1, 2, 3), -1);
  EXPECT_EQ(SetModelAxes(-1, 0, 0, 1, 0, 1, 0, 0), -1);
  EXPECT_EQ(SetModelScale(-1, 1, 2, 3), -1);
  EXPECT_EQ(SetModelOpacity(-1, 1), -1);
  EXPECT_EQ(SetModelMaterialBlendMode(-1, 0, 2), -1);
  EXPECT_EQ(SetModelMaterialColors(-1, 0, {1, 1, 1, 1}, {1, 1, 1, 1}), -1);
  EXPECT_EQ(SetModelDepthTest(-1, 0), -1);
  EXPECT_EQ(SetModelDepthWrite(-1, 0), -1);
  EXPECT_EQ(SetModelTextureTransform(-1, 0, 0, 0, 1, 1, 0), -1);
  EXPECT_EQ(GetModelMaterialCount(-1), 0);
  // A real picture handle is needed to show that a valid handle of the wrong kind is refused as
  // well.
  const int image = LoadImageFile(Write("pic.bmp", MakeBmp(4, 4, 24, 0xFF0000, 0xFF0000)).c_str(), 0);
  EXPECT_EQ(DrawModel(image), -1) << "a picture is not a model";
  // None of the refused calls may reach the headless backend's record of draws.
  EXPECT_TRUE(Headless3D().Recorded().empty());
}

TEST_F(Kit3DTest, ABillboardFacesTheCameraAtItsSizeAndCentre) {
  const int image = LoadImageFile(Write("pic.bmp", MakeBmp(8, 4, 24, 0xFF0000, 0xFF0000)).c_str(), 0);
  SetCameraPose(0, 50, -50, 0.6f, 0.3f, 0.1f);
  SetBlendMode(BLEND_ADD, 192);
  // The picture is 8 by 4, so a width of 30 gives a height of 15 (30 × 4 / 8).
  ASSERT_EQ(DrawBillboard3D(3, 4, 5, 0.5f, 1.0f, 30, 0, image, 1), 0);
  // The blend mode is read when the draw is recorded, so resetting it here leaves the recorded
  // draw unchanged.
  SetBlendMode(BLEND_NONE, 255);
  const RecordedDraw3D& draw = LastDraw();
  ASSERT_EQ(draw.kind, RecordedDraw3D::Kind::Triangles);
  // The quad is drawn as two triangles of three vertices each.
  ASSERT_EQ(draw.vertices.size(), 6u);
  EXPECT_FALSE(draw.lit);
  EXPECT_EQ(draw.drawState.blendMode, BLEND_ADD);
  // In the camera's space the corners share one depth: the picture faces it.
  std::vector<std::vector<float>> seen;
  for (const KitVertex3D& v : draw.vertices) {
    const float in[3] = {v.x, v.y, v.z};
    float out[4];
    TransformPoint(draw.view.view, in, out);
    seen.push_back({out[0], out[1], out[2]});
  }
  const float in[3] = {3, 4, 5};
  float centre[4];
  TransformPoint(draw.view.view, in, centre);
  for (const std::vector<float>& p : seen) EXPECT_NEAR(p[2], centre[2], 1e-3f);
  // Top-left, top-right, bottom-right: 30 wide, 15 high, the bottom edge's
  // middle on the position (centre point (0.5, 1)).
  ExpectNear({seen[0][0] - centre[0], seen[0][1] - centre[1]}, {-15, 15}, 1e-3f);
  ExpectNear({seen[1][0] - centre[0], seen[1][1] - centre[1]}, {15, 15}, 1e-3f);
  // The bottom edge sits at the position because the centre point's y is 1, so the bottom-right
  // offset is (15, 0).
  ExpectNear({seen[2][0] - centre[0], seen[2][1] - centre[1]}, {15, 0}, 1e-3f);
  // An image handle of -1 makes the billboard draw fail.
  EXPECT_EQ(DrawBillboard3D(0, 0, 0, 0.5f, 0.5f, 1, 0, -1, 1), -1);
}

TEST_F(Kit3DTest, StateSettersKeepValuesInRange) {
  // Each channel is clamped to 0..255, so -5 becomes 0 and 300 becomes 255.
  SetFogColorRgb(-5, 300, 128);
  SetCullMode(7);
  EXPECT_EQ(SetTextureAddressMode(9), -1);
  // A zero vector has no direction to normalise, so it is refused; (0, -2, 0) below is stored as
  // (0, -1, 0).
  EXPECT_EQ(SetLightDirection(0, 0, 0), -1);
  SetLightDirection(0, -2, 0);
  const Kit3DState& s = CurrentKit3DState();
  EXPECT_EQ((std::vector<int>{s.fogR, s.fogG, s.fogB}), (std::vector<int>{0, 255, 128}));
  EXPECT_EQ(s.cullMode, CULL_NONE);
  EXPECT_EQ(s.addressMode, TEXTURE_ADDRESS_CLAMP);
  ExpectNear({s.lightDir[0], s.lightDir[1], s.lightDir[2]}, {0, -1, 0});
}

}  // namespace

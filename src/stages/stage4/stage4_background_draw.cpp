// How stage 4's background is drawn: the moon ahead, unfogged and behind
// everything; the dark ground; the buildings with their lit windows added
// on top; the highway under a dim grey light; all sunk in a near-black fog.
#include <cmath>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "play/run_state.h"
#include "presentation/background_common.h"
#include "stages/stage4/stage4_background.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr int kNight = 16;  // the clear and fog grey
constexpr ColorF kWhite = {1, 1, 1, 1};
constexpr ColorF kDimGrey = {0.25f, 0.25f, 0.25f, 0};

void DrawAt(int model, float x, float y, float z) {
  SetModelPosition(model, x, y, z);
  DrawModel(model);
}

// The state every building and highway piece is drawn in.
void SetSolidState() {
  SetBlendMode(BLEND_NONE, 255);
  SetFogEnabled(1);
  SetDepthTest(1);
  SetDepthWrite(1);
  SetCullMode(CULL_BACK);
}

// The camera turns from side to side once every 1000 frames, as far as the
// sway allows; its position and pitch follow the camera programme.
void BeginNightScene(int32_t t) {
  const Stage4Background& bg = gStage4Background;
  const float* p = bg.cameraPosition;
  const BackgroundScene scene = {
      kNight, kNight, kNight,        // clear colour
      1,      1,      CULL_BACK, 0,  // depth test, depth write, culling, lighting
      kNight, kNight, kNight,    700,
      900,   // fog colour, start, end (the ground's)
      1500,  // far distance
      p[0],   p[1],   p[2],      bg.cameraPitch,
      0,  // camera position, pitch, roll
  };
  BeginBackgroundScene(scene);
  const float yaw = 0.3f * std::sin(kTwoPi * static_cast<float>(t % 1000) / 1000.0f) * bg.cameraSway;
  SetCameraPose(p[0], p[1], p[2], bg.cameraPitch, yaw, 0);
}

// The moon hangs ahead beyond the fog and never hides anything.
void DrawMoon(int moon) {
  SetBlendMode(BLEND_NONE, 255);
  SetFogEnabled(0);
  SetDepthTest(0);
  SetDepthWrite(0);
  SetCullMode(CULL_BACK);
  SetModelDepthTest(moon, 0);
  SetModelDepthWrite(moon, 0);
  SetModelScale(moon, 4.5f, 4.5f, 4.5f);
  SetModelRotation(moon, -kPi / 2, 0.0f, 0.0f);
  DrawAt(moon, 0.0f, 400.0f, 500.0f);
}

void DrawGround(int ground) {
  SetFogEnabled(1);
  SetFogColorRgb(kNight, kNight, kNight);
  SetFogRange(700, 900);
  SetDepthTest(1);
  SetDepthWrite(1);
  SetCullMode(CULL_BACK);
  SetModelScale(ground, 3.0f, 1.0f, 3.5f);
  DrawAt(ground, 0.0f, -50.0f, 0.0f);
}

// The windows light up on top of the building without hiding what lies behind.
void DrawBuilding(const CityBuilding& b) {
  const int building = gStage4Background.models[b.model];
  const int windows = gStage4Background.models[STAGE4_MODEL_CITY_LIGHT];
  SetSolidState();
  SetModelRotation(building, 0.0f, b.yaw, 0.0f);
  DrawAt(building, b.x, b.y, b.z);
  SetModelMaterialBlendMode(windows, 0, MATERIAL_BLEND_ADD);
  SetDepthTest(1);
  SetDepthWrite(0);
  SetModelRotation(windows, 0.0f, b.yaw, 0.0f);
  DrawAt(windows, b.x, b.y, b.z);
}

// The highway alone is lit, by a dim grey light from above, on white material.
void DrawHighway(int highway) {
  SetLightingEnabled(1);
  SetModelMaterialColors(highway, 0, kWhite, kWhite);
  SetLightDirection(0.0f, -1.0f, 0.001f);
  SetLightColors(kDimGrey, kDimGrey, kDimGrey);
  for (const Stage4HighwayPiece& piece : gStage4Background.highwayPieces) {
    SetSolidState();
    SetModelScale(highway, 0.25f, 0.25f, 0.25f);
    DrawAt(highway, piece.x, 100.0f, piece.z);
  }
}

}  // namespace

void Stage4DrawBackground() {
  BeginNightScene(gStage.stageFrame);
  DrawMoon(gStage4Background.models[STAGE4_MODEL_MOON]);
  DrawGround(gStage4Background.models[STAGE4_MODEL_GROUND]);
  SetFogRange(500, 900);
  for (const CityBuilding& b : gStage4Background.buildings) DrawBuilding(b);
  DrawHighway(gStage4Background.models[STAGE4_MODEL_HIGHWAY]);
  SetLightingEnabled(0);
  EndBackground3D();
  DrawBackgroundDarkening();
}

// How stage 5's background is drawn: the lit city under the dusk, the blue
// sky and the night-sky picture over it, the stars, the sun and the earth
// with its shadow and glow, and last the wind tube, tinted by the daylight
// and drawn additively over everything.
#include <cmath>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "play/run_state.h"
#include "presentation/background_common.h"
#include "stages/stage5/stage5_background.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr int kPhaseCity = 0;
constexpr int kPhaseSpace = 300;
constexpr int kPhaseSunrise = 400;

void DrawAt(int model, float x, float y, float z) {
  SetModelPosition(model, x, y, z);
  DrawModel(model);
}

void SetScale(int model, float scale) { SetModelScale(model, scale, scale, scale); }

// A model that glows over what is behind it without hiding anything.
void SetGlowing(int model) {
  SetModelMaterialBlendMode(model, 0, MATERIAL_BLEND_ADD);
  SetModelDepthTest(model, 0);
  SetModelDepthWrite(model, 0);
}

// The earth's shadow and glow face the camera from the earth's side.
void FaceTheCamera(int model) { SetModelAxes(model, 0.0f, 0.0f, 1350.0f, 0.0f, 400.0f, 0.0f, 0.0f); }

void BeginStage5Scene() {
  const BackgroundScene scene = {
      0,
      0,
      0,  // clear colour
      0,
      0,
      CULL_BACK,
      0,  // depth test, depth write, culling, lighting
      0,
      0,
      0,
      300.0f,
      900.0f,  // fog colour, start, end
      5000,    // far distance
      0,
      450,
      -550,  // camera
      gStage5Background.cameraPitch,
      0,  // pitch, roll
  };
  BeginBackgroundScene(scene);
}

// Each building, then its lit windows over it.
void DrawCity() {
  const int lights = gStage5Background.models[STAGE5_MODEL_CITY_LIGHTS];
  for (const CityBuilding& building : gStage5Background.buildings) {
    SetBlendMode(BLEND_NONE, 255);
    SetFogEnabled(1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetCullMode(CULL_BACK);
    const int model = gStage5Background.models[building.model];
    const float y = building.y + gStage5Background.cityDrop;
    SetModelRotation(model, 0.0f, building.yaw, 0.0f);
    DrawAt(model, building.x, y, building.z);
    SetModelMaterialBlendMode(lights, 0, MATERIAL_BLEND_ADD);
    SetDepthTest(1);
    SetDepthWrite(0);
    SetModelRotation(lights, 0.0f, building.yaw, 0.0f);
    DrawAt(lights, building.x, y, building.z);
  }
}

void DrawSky() {
  if (gStage5Background.skyAlpha <= 0.0f) return;
  SetBlendMode(BLEND_ALPHA, static_cast<int>(gStage5Background.skyAlpha * 255.0f));
  DrawRectangle(0, 0, 800, 600, MakeColorCode(144, 200, 255), 1);
  DrawImageStretched(120, 0, 680, 600, gStage5Background.nightSkyImage, 1);
  SetBlendMode(BLEND_NONE, 255);
}

void DrawStars() {
  const int stars = gStage5Background.models[STAGE5_MODEL_STAR_SKY];
  SetFogEnabled(0);
  SetCullMode(CULL_NONE);
  SetDepthTest(0);
  SetModelDepthTest(stars, 0);
  SetModelDepthWrite(stars, 0);
  SetModelOpacity(stars, gStage5Background.starAlpha);
  SetScale(stars, 10.0f);
  DrawAt(stars, 0.0f, 400.0f, -550.0f);
  SetCullMode(CULL_BACK);
  SetFogEnabled(0);
}

void DrawSun() {
  const int sun = gStage5Background.models[STAGE5_MODEL_SUN];
  SetGlowing(sun);
  SetScale(sun, 20.0f);
  SetModelRotation(sun, -0.75f, 0.0f, 0.0f);
  DrawAt(sun, 0.0f, 1600.0f + gStage5Background.sunRise, 1200.0f);
}

// The earth turns once every 20000 frames; its shadow slides down off it as
// the sun comes up behind.
void DrawEarth(int32_t t) {
  const int earth = gStage5Background.models[STAGE5_MODEL_EARTH];
  SetScale(earth, 9.0f);
  SetModelRotation(earth, 0.0f, kTwoPi * static_cast<float>(t % 20000) / 20000.0f, 0.0f);
  DrawAt(earth, 0.0f, 800.0f, 800.0f);
  const int shade = gStage5Background.models[STAGE5_MODEL_EARTH_SHADE];
  SetModelDepthTest(shade, 0);
  SetModelDepthWrite(shade, 0);
  SetScale(shade, 28.0f);
  FaceTheCamera(shade);
  DrawAt(shade, 0.0f, 1200.0f - gStage5Background.shadeDrop, 800.0f);
  const int glow = gStage5Background.models[STAGE5_MODEL_EARTH_GLOW];
  SetGlowing(glow);
  SetModelOpacity(glow, gStage5Background.earthGlow);
  SetScale(glow, 25.0f);
  FaceTheCamera(glow);
  DrawAt(glow, 0.0f, 1200.0f, 800.0f);
}

// The streaks are white by daylight and turn orange in space. Without its
// picture the tube is left out, not drawn as plain white triangles.
void DrawWindTube() {
  const float w = gStage5Background.windAlpha;
  const float d = gStage5Background.cityAlpha;
  SetFogEnabled(1);
  SetFogRange(200.0f, 800.0f);
  SetBlendMode(BLEND_ADD, static_cast<int>(w * 255.0f));
  SetDrawBrightness(static_cast<int>(255.0f * w), static_cast<int>((128.0f + 127.0f * d) * w),
                    static_cast<int>((64.0f + 191.0f * d) * w));
  SetDepthTest(0);
  SetTextureAddressMode(TEXTURE_ADDRESS_WRAP);
  SetCullMode(CULL_NONE);
  SkyDome& dome = gStage5Background.skyDome;
  if (dome.texture != -1) {
    PlaceSkyDome(&dome);
    DrawTriangles3D(dome.vertices.data(), SKY_DOME_TRIANGLES, dome.texture, 1);
  }
  SetTextureAddressMode(TEXTURE_ADDRESS_CLAMP);
  SetCullMode(CULL_BACK);
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
}

}  // namespace

void Stage5DrawBackground() {
  const int32_t phase = gStage5Background.phase;
  BeginStage5Scene();
  if (phase == kPhaseCity) DrawCity();
  DrawSky();
  DrawStars();
  if (phase == kPhaseSunrise) DrawSun();
  SetDepthTest(1);
  if (phase == kPhaseSpace || phase == kPhaseSunrise) DrawEarth(gStage.stageFrame);
  DrawWindTube();
  EndBackground3D();
  DrawBackgroundDarkening();
}

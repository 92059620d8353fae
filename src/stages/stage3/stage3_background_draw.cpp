// How stage 3's background is drawn: the town street lit by the evening
// (later the night and the lamps), or the ring inside the big tent with its
// seating, sweeping spotlights and a camera that circles it; a black cover
// over either while the picture fades between them.
#include <cmath>
#include <vector>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "play/run_state.h"
#include "presentation/background_common.h"
#include "stages/stage3/stage3_background.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr ColorF kWhite = {1, 1, 1, 1};

void DrawAt(int model, float x, float y, float z) {
  SetModelPosition(model, x, y, z);
  DrawModel(model);
}

// The models' own colours are replaced by white so the town light alone tints them.
void WhitenMaterials(int model, int count) {
  for (int material = 0; material < count; ++material) SetModelMaterialColors(model, material, kWhite, kWhite);
}

void DrawBlackCover() { DrawRectangle(0, 0, 800, 600, MakeColorCode(0, 0, 0), 1); }

// Each lamp flickers on in the last 40 steps of its countdown; at full
// night every lamp burns.
bool LampIsLit(const Stage3SceneryItem& lamp) {
  const int32_t c = lamp.lampCountdown;
  if (c == 0) return true;
  if (c >= 10 && c < 40 && c % 15 == 0) return true;
  if (c < 10 && c % 3 == 0) return true;
  return gStage3Background.lampLight <= 0.6f;
}

// The evening light: warm and slanting, turning blue and dim toward night.
void SetTownLight() {
  const float k = gStage3Background.lampLight;
  SetLightDirection(-gStage3Background.lightSlant, -1.0f, 0.001f);
  const ColorF diffuse = {0.8f * k, 0.55f * k, 0.4f + 0.3f * (1.0f - k), 0.0f};
  const ColorF ambient = {0.5f - 0.6f * (1.0f - k), 0.4f * k, 0.3f * k, 0.0f};
  SetLightColors(diffuse, ColorF{0, 0, 0, 0}, ambient);
}

void BeginTownScene() {
  const float f = gStage3Background.fade;
  const float m = gStage3Background.highView;
  const float dusk = 1.0f - gStage3Background.lampLight;
  const BackgroundScene scene = {
      0,
      0,
      0,  // clear colour
      1,
      1,
      CULL_BACK,
      1,  // depth test, depth write, culling, lighting
      static_cast<int>(255.0f * (1.0f - f)),
      static_cast<int>((220.0f - 40.0f * dusk) * (1.0f - f)),
      static_cast<int>((174.0f - 60.0f * dusk) * (1.0f - f)),  // fog colour
      500.0f + 200.0f * m,
      1200.0f + 600.0f * m,  // fog start, end
      2000,                  // far distance
      0,
      450.0f + 400.0f * m - 350.0f * f,
      -300,  // camera
      kPi / 4 + m * kPi / 12 - f * kPi / 5,
      0,  // pitch, roll
  };
  BeginBackgroundScene(scene);
  SetTownLight();
}

void DrawRoadPieces(const Stage3BackgroundModels& m) {
  const std::vector<Stage3RoadPiece>& pieces = gStage3Background.roadPieces;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (it->kind == STAGE3_ROAD_STREET) {
      WhitenMaterials(m.road, 4);
      DrawAt(m.road, 0.0f, 0.0f, it->z);
    } else if (it->kind == STAGE3_ROAD_STREET_END) {
      DrawAt(m.roadEnd, 0.0f, 0.0f, it->z);
      DrawAt(m.plazaShade, 0.0f, 0.0f, it->z);
    }
  }
}

// The trees lean their faces toward the street.
void DrawTree(const Stage3BackgroundModels& m, const Stage3SceneryItem& tree) {
  WhitenMaterials(m.tree, 1);
  SetModelRotation(m.tree, 0.0f, tree.x > 0.0f ? kPi / 5 : -kPi / 5, 0.0f);
  SetModelScale(m.tree, 2.5f, 2.5f, 2.5f);
  DrawAt(m.tree, tree.x, 20.0f, tree.z);
}

// A lit lamp glows through the fog and carries a light billboard over its head.
void DrawLamp(const Stage3BackgroundModels& m, const Stage3SceneryItem& lamp) {
  const bool lit = LampIsLit(lamp);
  if (lit) {
    SetFogEnabled(0);
    WhitenMaterials(m.lampGlow, 1);
    SetModelScale(m.lampGlow, 1.0f, 1.0f, 1.0f);
    DrawAt(m.lampGlow, lamp.x, 0.0f, lamp.z);
    SetFogEnabled(1);
  }
  WhitenMaterials(m.lamp, 1);
  SetModelScale(m.lamp, 0.18f, 0.18f, 0.18f);
  DrawAt(m.lamp, lamp.x, 0.0f, lamp.z);
  if (lit) {
    SetFogEnabled(0);
    SetDepthTest(0);
    SetDepthWrite(0);
    SetBlendMode(BLEND_ADD, 192);
    DrawBillboard3D(lamp.x, 100.0f, lamp.z, 0.5f, 0.5f, 30.0f, 0.0f, m.lampLight, 1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetFogEnabled(1);
  }
  SetBlendMode(BLEND_NONE, 255);
}

void DrawSceneryItem(const Stage3BackgroundModels& m, const Stage3SceneryItem& item) {
  switch (item.kind) {
    case STAGE3_KIND_BUILDING:
      WhitenMaterials(m.building, 3);
      DrawAt(m.building, item.x, 5.0f, item.z);
      break;
    case STAGE3_KIND_TREE: DrawTree(m, item); break;
    case STAGE3_KIND_LAMP: DrawLamp(m, item); break;
    case STAGE3_KIND_BIG_TENT:
      WhitenMaterials(m.bigTent, 3);
      DrawAt(m.bigTent, 0.0f, 0.0f, item.z);
      break;
    default: break;
  }
}

// ---- inside the tent ----------------------------------------------------------------

struct TentCamera {
  float x, y, z;
};

// Circles the ring once every 5000 frames; the lower it stands, the more
// level and still it looks.
TentCamera PlaceTentCamera(int32_t t, float height) {
  const float theta = kTwoPi * static_cast<float>(t % 5000) / 5000.0f;
  const float lift = (height - 150.0f) / 300.0f;
  const TentCamera camera = {300.0f * std::sin(theta), height, 300.0f * std::cos(theta)};
  SetCameraPose(camera.x, camera.y, camera.z, kPi / 4 * lift, theta + kPi, BackgroundRollSway(t) * lift);
  return camera;
}

void DrawSeating(int seat) {
  struct Tier {
    int count;
    float radius, y;
  };
  for (const Tier& tier : {Tier{40, 320, 60}, Tier{32, 280, 40}, Tier{24, 250, 15}}) {
    for (int i = 0; i < tier.count; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(tier.count);
      SetModelRotation(seat, 0.0f, kPi / 2 - a, 0.0f);
      DrawAt(seat, tier.radius * std::cos(a), tier.y, tier.radius * std::sin(a));
    }
  }
}

void PrepareLightModel(int model, float opacity) {
  SetModelDepthTest(model, 0);
  SetModelDepthWrite(model, 0);
  SetModelMaterialBlendMode(model, 0, MATERIAL_BLEND_ADD);
  SetModelOpacity(model, opacity);
}

// Five lamps hang round the ring; each throws a spot that circles its own
// point of the floor at its own pace.
void DrawSpotlights(const Stage3BackgroundModels& m, int32_t t, const TentCamera& camera) {
  PrepareLightModel(m.spotlight, 0.5f);
  PrepareLightModel(m.lightCast, 0.35f);
  for (int i = 0; i < 5; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / 5.0f;
    const float px = 300.0f * std::cos(a), py = 300.0f, pz = 300.0f * std::sin(a);
    const int period = 300 + 50 * i;
    const float phi = kTwoPi * static_cast<float>(t % period) / static_cast<float>(period);
    const float sx = 50.0f * std::cos(phi) + 0.25f * px, sz = 50.0f * std::sin(phi) + 0.25f * pz;
    SetModelAxes(m.spotlight, px - sx, py, pz - sz, camera.x - px, camera.y - py, camera.z - pz, 0.0f);
    DrawAt(m.spotlight, px, py, pz);
    SetModelScale(m.lightCast, 2.0f, 2.0f, 2.0f);
    DrawAt(m.lightCast, sx, 0.0f, sz);
  }
}

}  // namespace

void Stage3DrawTownScene() {
  const Stage3BackgroundModels& m = gStage3Background.models;
  BeginTownScene();
  DrawRoadPieces(m);
  const std::vector<Stage3SceneryItem>& scenery = gStage3Background.scenery;
  for (auto it = scenery.rbegin(); it != scenery.rend(); ++it) DrawSceneryItem(m, *it);
  SetFogEnabled(0);
  EndBackground3D();
  DrawBackgroundDarkening();
}

void Stage3DrawTentScene() {
  const Stage3BackgroundModels& m = gStage3Background.models;
  DrawBlackCover();
  SetDepthTest(1);
  SetDepthWrite(1);
  SetCullMode(CULL_BACK);
  SetLightingEnabled(0);
  SetFogEnabled(0);
  SetPerspectiveFov(kPi / 4);
  SetCameraPixelAspect(1);
  SetCameraClipRange(1, 1000);
  const TentCamera camera = PlaceTentCamera(gStage.stageFrame, gStage3Background.tentCameraHeight);
  SetCullMode(CULL_NONE);
  DrawSeating(m.seat);
  SetCullMode(CULL_BACK);
  DrawAt(m.ring, 0.0f, 0.0f, 0.0f);
  SetDepthTest(0);
  DrawSpotlights(m, gStage.stageFrame, camera);
  EndBackground3D();
  DrawBackgroundDarkening();
}

void Stage3DrawBackground() {
  const Stage3Background& bg = gStage3Background;
  if (bg.phase < 100) {
    Stage3DrawTownScene();
  } else {
    Stage3DrawTentScene();
  }
  EndBackground3D();
  if (bg.fade == 0.0f) return;
  SetBlendMode(BLEND_ALPHA, static_cast<int>(bg.fade * 255.0f));
  DrawBlackCover();
  SetBlendMode(BLEND_NONE, 255);
}

// Stage 3's background, its scenery and how it moves: a town street at dusk
// scrolling toward the camera, lamps that switch on one by one as night
// falls, then a plaza with the big tent where the scroll slows, the picture
// goes black and the fight goes on inside the tent (drawn by
// stage3_background_draw.cpp). Stage content steers it only through the
// phase and the two cues.
#include "stages/stage3/stage3_background.h"

#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "presentation/background_common.h"

Stage3Background gStage3Background;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kPhaseTown = 0;
constexpr int kPhaseToThePlaza = 1;
constexpr int kPhaseArriving = 80;
constexpr int kPhaseFadingOut = 90;
constexpr int kPhaseTent = 100;
constexpr int kPhaseTentSinking = 110;
constexpr float kNewObjectZ = 1200.0f;
constexpr float kGoneAtZ = -700.0f;
constexpr float kTentZ = 1600.0f;
constexpr float kLowestTentCamera = 150.0f;
// The lamps present at load leave the view long before night can fall;
// they start with the longest wait a new lamp gets, so the dusk street opens dark.
constexpr int32_t kLoadLampCountdown = 500;

void AddScenery(int32_t kind, float x, float z, int32_t countdown = 0) {
  gStage3Background.scenery.push_back({kind, x, z, countdown});
}

void AddLampPair(float z, int32_t countdown) {
  AddScenery(STAGE3_KIND_LAMP, 110.0f, z, countdown);
  AddScenery(STAGE3_KIND_LAMP, -110.0f, z, countdown);
}

void AddBuildingPair(float z) {
  AddScenery(STAGE3_KIND_BUILDING, 300.0f, z);
  AddScenery(STAGE3_KIND_BUILDING, -300.0f, z);
}

void AddTreeGroup(float z) {
  for (float x : {300.0f, 250.0f, -300.0f, -250.0f}) AddScenery(STAGE3_KIND_TREE, x, z);
}

float Jitter() { return static_cast<float>(RandomInt(30) - 15); }

// Trees stand on the spot with z jittered first, then x.
void AddJitteredTree(float x, float z) {
  const float jitteredZ = z + Jitter();
  const float jitteredX = x + Jitter();
  AddScenery(STAGE3_KIND_TREE, jitteredX, jitteredZ);
}

void AddTentLamps() {
  AddLampPair(kNewObjectZ, 0);
  for (int i = 2; i <= 5; ++i) {
    const double a = i * kPi / 6;
    const float x = static_cast<float>(260 * std::sin(a));
    const float z = static_cast<float>(kTentZ + 260 * std::cos(a));
    AddScenery(STAGE3_KIND_LAMP, x, z, 0);
    AddScenery(STAGE3_KIND_LAMP, -x, z, 0);
  }
}

// Two ellipses of trees around the back of the tent, from -135 to +135 degrees.
void AddTentTrees() {
  for (int j = 0; j < 5; ++j) {
    const float base = 1000.0f + 50.0f * static_cast<float>(j);
    AddJitteredTree(250.0f, base);
    AddJitteredTree(-250.0f, base);
  }
  for (int n = 12; n >= 0; --n) {
    for (double a : {n * kPi / 16, -n * kPi / 16}) {
      AddJitteredTree(static_cast<float>(380 * std::sin(a)), static_cast<float>(kTentZ + 350 * std::cos(a)));
      AddJitteredTree(static_cast<float>(500 * std::sin(a)), static_cast<float>(kTentZ + 500 * std::cos(a)));
    }
  }
}

void PlaceThePlaza() {
  Stage3Background& bg = gStage3Background;
  bg.roadPieces.push_back({STAGE3_ROAD_STREET_END, kTentZ});
  AddTentLamps();
  AddTentTrees();
  AddScenery(STAGE3_KIND_BIG_TENT, 0.0f, kTentZ);
  bg.phase = kPhaseArriving;
  bg.timer = 0;
}

// A street piece with its lamps every 100 steps (200 units at full speed),
// buildings and tree groups taking turns every 100 steps.
void AddStreetObjects(int32_t timer) {
  if (timer % 100 == 0) {
    gStage3Background.roadPieces.push_back({STAGE3_ROAD_STREET, kNewObjectZ});
    const int32_t right = 100 + RandomInt(400);
    const int32_t left = 100 + RandomInt(400);
    AddScenery(STAGE3_KIND_LAMP, 110.0f, kNewObjectZ, right);
    AddScenery(STAGE3_KIND_LAMP, -110.0f, kNewObjectZ, left);
  }
  if (timer % 200 == 0) AddBuildingPair(kNewObjectZ);
  if (timer % 200 == 100) AddTreeGroup(kNewObjectZ);
}

template <typename T>
void ScrollAndDrop(std::vector<T>* list, float speed) {
  for (T& item : *list) item.z -= speed;
  list->erase(std::remove_if(list->begin(), list->end(), [](const T& item) { return item.z <= kGoneAtZ; }),
              list->end());
}

void StepTent() {
  Stage3Background& bg = gStage3Background;
  bg.fade = std::max(bg.fade - 0.01f, 0.0f);
  if (bg.phase == kPhaseTentSinking && bg.tentCameraHeight >= kLowestTentCamera) {
    bg.tentCameraHeight -= 1.0f;
  }
}

void StepStreet() {
  Stage3Background& bg = gStage3Background;
  const float lift = bg.cues.highView == 1 ? 0.0025f : -0.0025f;
  bg.highView = std::clamp(bg.highView + lift, 0.0f, 1.0f);
  const int32_t phase = bg.phase;
  if (phase == kPhaseToThePlaza && bg.timer % 200 == 0) {
    PlaceThePlaza();
  } else if (phase == kPhaseTown || phase == kPhaseToThePlaza) {
    AddStreetObjects(bg.timer);
  }
  if (bg.phase == kPhaseArriving) {
    bg.scrollSpeed = std::max(bg.scrollSpeed - 0.00125f, 0.0f);
    if (bg.timer == 1000) {
      bg.cues.highView = 0;
      bg.phase = kPhaseFadingOut;
    }
  }
  ScrollAndDrop(&bg.scenery, bg.scrollSpeed);
  ScrollAndDrop(&bg.roadPieces, bg.scrollSpeed);
  if (bg.phase == kPhaseArriving) {
    bg.lightSlant = std::max(bg.lightSlant - 0.002f, 0.0f);
  } else if (bg.phase == kPhaseFadingOut) {
    bg.fade += 0.01f;
    if (bg.fade >= 1.0f) {
      bg.fade = 1.0f;
      bg.phase = kPhaseTent;
    }
  }
}

// Night goes on in every phase: the lamps keep counting down inside the
// tent too, where they are not drawn.
void StepNight() {
  Stage3Background& bg = gStage3Background;
  if (bg.cues.nightfall == 1) {
    bg.lampLight -= 0.00025f;
    if (bg.lampLight < 0.5f) bg.lampLight = 0.5f;
  }
  if (bg.lampLight >= 0.75f) return;
  for (Stage3SceneryItem& item : bg.scenery) {
    if (item.kind == STAGE3_KIND_LAMP && item.lampCountdown > 0) item.lampCountdown -= 1;
  }
}

void LoadModels() {
  Stage3BackgroundModels& m = gStage3Background.models;
  m.ring = LoadModelFile(L".\\model\\3D\\stage.x");
  m.seat = LoadModelFile(L".\\model\\3D\\shape.x");
  m.spotlight = LoadModelFile(L".\\model\\3D\\spotlight.x");
  m.lightCast = LoadModelFile(L".\\model\\3D\\lightcast.x");
  m.bigTent = LoadModelFile(L".\\model\\3D\\big_tent.x");
  m.lamp = LoadModelFile(L".\\model\\3D\\lamp.x");
  m.lampGlow = LoadModelFile(L".\\model\\3D\\lamp_lightG.x");
  m.building = LoadModelFile(L".\\model\\3D\\building.x");
  m.tree = LoadModelFile(L".\\model\\3D\\tree3.x");
  m.road = LoadModelFile(L".\\model\\3D\\cityroad.x");
  m.roadEnd = LoadModelFile(L".\\model\\3D\\cityroad_end.x");
  m.plazaShade = LoadModelFile(L".\\model\\3D\\cityshade.x");
  m.lampLight = LoadImageFile(L".\\model\\3D\\街灯明かり.bmp", 0);
  SetModelDepthWrite(m.tree, 0);
  SetModelDepthTest(m.plazaShade, 0);
  SetModelDepthWrite(m.plazaShade, 0);
  SetModelDepthTest(m.lampGlow, 0);
  SetModelDepthWrite(m.lampGlow, 0);
  SetModelMaterialBlendMode(m.lampGlow, 0, MATERIAL_BLEND_ADD);
}

// Street pieces with their lamps from z -200 to 1000; buildings (z 0, 400,
// 800) and tree groups (z 200, 600, 1000) take turns every 200 units.
void BuildTheOpeningStreet() {
  for (int n = 7; n >= 1; --n) {
    const float z = static_cast<float>(1200 - 200 * n);
    gStage3Background.roadPieces.push_back({STAGE3_ROAD_STREET, z});
    AddLampPair(z, kLoadLampCountdown);
  }
  for (int n = 6; n >= 1; --n) {
    const float z = static_cast<float>(1200 - 200 * n);
    if (n % 2 == 1) {
      AddTreeGroup(z);
    } else {
      AddBuildingPair(z);
    }
  }
}

}  // namespace

void Stage3LoadBackground() {
  gStage3Background = Stage3Background{};
  LoadModels();
  BuildTheOpeningStreet();
}

void Stage3FreeBackground() {
  Stage3Background& bg = gStage3Background;
  Stage3BackgroundModels& m = bg.models;
  for (int* handle : {&m.ring, &m.seat, &m.spotlight, &m.lightCast, &m.bigTent, &m.lamp, &m.lampGlow, &m.building,
                      &m.tree, &m.road, &m.roadEnd, &m.plazaShade, &m.lampLight}) {
    ReleaseBackgroundModel(handle);
  }
  bg.roadPieces.clear();
  bg.scenery.clear();
}

void Stage3UpdateBackground() {
  Stage3Background& bg = gStage3Background;
  if (bg.phase >= kPhaseTent) {
    StepTent();
  } else {
    StepStreet();
  }
  StepNight();
  bg.timer += 1;
}

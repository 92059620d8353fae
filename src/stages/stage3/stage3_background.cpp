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

Stage3BackgroundModels gStage3BackgroundModels = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int32_t gStage3BackgroundTimer = 0;
float gStage3ScrollSpeed = 2.0f;
float gStage3BackgroundFade = 0.0f;
float gStage3TentCameraHeight = 450.0f;
float gStage3LampLight = 1.0f;
float gStage3LightSlant = 1.0f;
float gStage3HighView = 1.0f;
std::vector<Stage3RoadPiece> gStage3RoadPieces;
std::vector<Stage3SceneryItem> gStage3Scenery;

// The cues its stage content sets; the load sets them to these values anew.
int32_t gStage3BackgroundPhase = 0;
Stage3BackgroundCues gStage3BackgroundCues = {0, 1};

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
  gStage3Scenery.push_back({kind, x, z, countdown});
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
  gStage3RoadPieces.push_back({STAGE3_ROAD_STREET_END, kTentZ});
  AddTentLamps();
  AddTentTrees();
  AddScenery(STAGE3_KIND_BIG_TENT, 0.0f, kTentZ);
  gStage3BackgroundPhase = kPhaseArriving;
  gStage3BackgroundTimer = 0;
}

// A street piece with its lamps every 100 steps (200 units at full speed),
// buildings and tree groups taking turns every 100 steps.
void AddStreetObjects(int32_t timer) {
  if (timer % 100 == 0) {
    gStage3RoadPieces.push_back({STAGE3_ROAD_STREET, kNewObjectZ});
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
  gStage3BackgroundFade = std::max(gStage3BackgroundFade - 0.01f, 0.0f);
  if (gStage3BackgroundPhase == kPhaseTentSinking && gStage3TentCameraHeight >= kLowestTentCamera) {
    gStage3TentCameraHeight -= 1.0f;
  }
}

void StepStreet() {
  const float lift = gStage3BackgroundCues.highView == 1 ? 0.0025f : -0.0025f;
  gStage3HighView = std::clamp(gStage3HighView + lift, 0.0f, 1.0f);
  const int32_t phase = gStage3BackgroundPhase;
  if (phase == kPhaseToThePlaza && gStage3BackgroundTimer % 200 == 0) {
    PlaceThePlaza();
  } else if (phase == kPhaseTown || phase == kPhaseToThePlaza) {
    AddStreetObjects(gStage3BackgroundTimer);
  }
  if (gStage3BackgroundPhase == kPhaseArriving) {
    gStage3ScrollSpeed = std::max(gStage3ScrollSpeed - 0.00125f, 0.0f);
    if (gStage3BackgroundTimer == 1000) {
      gStage3BackgroundCues.highView = 0;
      gStage3BackgroundPhase = kPhaseFadingOut;
    }
  }
  ScrollAndDrop(&gStage3Scenery, gStage3ScrollSpeed);
  ScrollAndDrop(&gStage3RoadPieces, gStage3ScrollSpeed);
  if (gStage3BackgroundPhase == kPhaseArriving) {
    gStage3LightSlant = std::max(gStage3LightSlant - 0.002f, 0.0f);
  } else if (gStage3BackgroundPhase == kPhaseFadingOut) {
    gStage3BackgroundFade += 0.01f;
    if (gStage3BackgroundFade >= 1.0f) {
      gStage3BackgroundFade = 1.0f;
      gStage3BackgroundPhase = kPhaseTent;
    }
  }
}

// Night goes on in every phase: the lamps keep counting down inside the
// tent too, where they are not drawn.
void StepNight() {
  if (gStage3BackgroundCues.nightfall == 1) {
    gStage3LampLight -= 0.00025f;
    if (gStage3LampLight < 0.5f) gStage3LampLight = 0.5f;
  }
  if (gStage3LampLight >= 0.75f) return;
  for (Stage3SceneryItem& item : gStage3Scenery) {
    if (item.kind == STAGE3_KIND_LAMP && item.lampCountdown > 0) item.lampCountdown -= 1;
  }
}

void LoadModels() {
  Stage3BackgroundModels& m = gStage3BackgroundModels;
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
  gStage3RoadPieces.clear();
  gStage3Scenery.clear();
  for (int n = 7; n >= 1; --n) {
    const float z = static_cast<float>(1200 - 200 * n);
    gStage3RoadPieces.push_back({STAGE3_ROAD_STREET, z});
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
  gStage3BackgroundPhase = kPhaseTown;
  gStage3BackgroundCues = {0, 1};
  gStage3BackgroundTimer = 0;
  gStage3ScrollSpeed = 2.0f;
  gStage3BackgroundFade = 0.0f;
  gStage3TentCameraHeight = 450.0f;
  gStage3LampLight = 1.0f;
  gStage3LightSlant = 1.0f;
  gStage3HighView = 1.0f;
  LoadModels();
  BuildTheOpeningStreet();
}

void Stage3FreeBackground() {
  Stage3BackgroundModels& m = gStage3BackgroundModels;
  for (int* handle : {&m.ring, &m.seat, &m.spotlight, &m.lightCast, &m.bigTent, &m.lamp, &m.lampGlow, &m.building,
                      &m.tree, &m.road, &m.roadEnd, &m.plazaShade, &m.lampLight}) {
    ReleaseBackgroundModel(handle);
  }
  gStage3RoadPieces.clear();
  gStage3Scenery.clear();
}

void Stage3UpdateBackground() {
  if (gStage3BackgroundPhase >= kPhaseTent) {
    StepTent();
  } else {
    StepStreet();
  }
  StepNight();
  gStage3BackgroundTimer += 1;
}

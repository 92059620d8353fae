// Stage 4's background and how it moves: rows of city buildings and an
// elevated highway scrolling toward the camera at night, and a camera that
// descends, climbs while the mid-boss approaches, sways while it fights and
// levels out for the boss (drawn by stage4_background_draw.cpp). Stage
// content steers it only through the camera phase and the sway cue.
#include "stages/stage4/stage4_background.h"

#include <algorithm>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "presentation/background_common.h"

Stage4Background gStage4Background;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kPhaseDescend = 100;
constexpr int kPhaseClimb = 200;
constexpr int kPhaseLevel = 300;
constexpr float kNewObjectZ = 600.0f;
constexpr float kGoneAtZ = -700.0f;
constexpr float kScrollPerStep = 2.0f;

// Ten buildings either side of the highway's 350-unit gap, left to right;
// each draws its turn, then how far it is sunk.
template <typename Place>
void BuildRow(float z, Place place) {
  for (int i = -5; i <= 5; ++i) {
    if (i == 0) continue;
    const float x = static_cast<float>(i > 0 ? 100 * i + 75 : 100 * i - 75);
    const float yaw = static_cast<float>(RandomInt(180) - 90) / 90.0f * kPi;
    const float sink = static_cast<float>(-RandomInt(50));
    place(CityBuilding{STAGE4_MODEL_BUILDING, yaw, x, z, sink});
  }
}

void LoadModels() {
  int* m = gStage4Background.models;
  m[STAGE4_MODEL_BUILDING] = LoadModelFile(L".\\model\\3D\\build01.x");
  m[STAGE4_MODEL_BUILDING_2] = LoadModelFile(L".\\model\\3D\\build02.x");
  m[STAGE4_MODEL_CITY_LIGHT] = LoadModelFile(L".\\model\\3D\\citylight.x");
  m[STAGE4_MODEL_NIGHT_SKY] = LoadModelFile(L".\\model\\3D\\nightsky.x");
  m[STAGE4_MODEL_HIGHWAY] = LoadModelFile(L".\\model\\3D\\highway.x");
  m[STAGE4_MODEL_GROUND] = LoadModelFile(L".\\model\\3D\\ground.x");
  m[STAGE4_MODEL_MOON] = LoadModelFile(L".\\model\\3D\\moon.x");
}

// Rows from z 500 down to -500 and highway pieces from 550 down to -500,
// farthest first.
void BuildTheOpeningCity() {
  for (int n = 5; n >= -5; --n) {
    BuildRow(100.0f * static_cast<float>(n), [](const CityBuilding& b) { gStage4Background.buildings.push_back(b); });
  }
  for (int n = 11; n >= -10; --n) gStage4Background.highwayPieces.push_back({0.0f, 50.0f * static_cast<float>(n)});
}

template <typename T>
void ScrollAndDrop(std::deque<T>* list) {
  for (T& item : *list) item.z -= kScrollPerStep;
  list->erase(std::remove_if(list->begin(), list->end(), [](const T& item) { return item.z <= kGoneAtZ; }),
              list->end());
}

// Moves `value` by `step` toward `target` only while it is still short of it.
void Approach(float* value, float step, float target) {
  if (step < 0.0f ? *value > target : *value < target) *value += step;
}

void StepCamera() {
  Stage4Background& bg = gStage4Background;
  float* p = bg.cameraPosition;
  switch (bg.cameraPhase) {
    case kPhaseDescend:
      Approach(&p[1], -1.0f, 450.0f);
      Approach(&p[2], -1.0f, -450.0f);
      Approach(&bg.cameraPitch, -0.001f, 0.95f);
      break;
    case kPhaseClimb:
      Approach(&p[1], 1.0f, 750.0f);
      Approach(&p[2], 1.0f, -250.0f);
      Approach(&bg.cameraPitch, 0.001f, 0.95f);
      break;
    case kPhaseLevel:
      Approach(&p[1], -1.0f, 450.0f);
      Approach(&p[2], -1.0f, -450.0f);
      Approach(&bg.cameraPitch, -0.002f, 0.0f);
      break;
    default: break;  // the camera holds still
  }
}

// The sway builds up over 2000 steps while the cue is set and dies away over 1000.
void StepSway() {
  Stage4Background& bg = gStage4Background;
  if (bg.swayCue != 0) {
    if (bg.cameraSway < 1.0f) {
      bg.cameraSway += 0.0005f;
    } else {
      bg.cameraSway = 1.0f;
    }
  } else if (bg.cameraSway > 0.0f) {
    bg.cameraSway -= 0.001f;
  } else {
    bg.cameraSway = 0.0f;
  }
}

}  // namespace

void Stage4LoadBackground() {
  gStage4Background = Stage4Background{};
  LoadModels();
  BuildTheOpeningCity();
}

// The models are released at stage exit; the next start of stage 4 loads
// them again.
void Stage4FreeBackground() {
  Stage4Background& bg = gStage4Background;
  for (int& model : bg.models) ReleaseBackgroundModel(&model);
  bg.buildings.clear();
  bg.highwayPieces.clear();
}

// At 2 units a step a row every 50 steps lies 100 units behind the last, a
// highway piece every 25 steps 50 units behind, so the city has no gaps.
void Stage4UpdateBackground() {
  Stage4Background& bg = gStage4Background;
  if (bg.timer % 50 == 0) {
    BuildRow(kNewObjectZ, [](const CityBuilding& b) { gStage4Background.buildings.push_front(b); });
  }
  if (bg.timer % 25 == 0) bg.highwayPieces.push_front({0.0f, kNewObjectZ});
  ScrollAndDrop(&bg.buildings);
  ScrollAndDrop(&bg.highwayPieces);
  StepCamera();
  StepSway();
  bg.timer += 1;
}

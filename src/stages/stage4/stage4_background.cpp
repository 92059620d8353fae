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

int gStage4Models[STAGE4_MODEL_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
int32_t gStage4BackgroundTimer = 0;
float gStage4CameraPosition[3] = {0.0f, 950.0f, -100.0f};
float gStage4CameraPitch = 1.25f;
float gStage4CameraSway = 0.0f;
std::deque<CityBuilding> gStage4Buildings;
std::deque<Stage4HighwayPiece> gStage4HighwayPieces;

// The cues its stage content sets; the load sets them to these values anew.
int32_t gStage4CameraPhase = 100;
uint8_t gStage4BackgroundCue = 0;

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
  int* m = gStage4Models;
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
  gStage4Buildings.clear();
  gStage4HighwayPieces.clear();
  for (int n = 5; n >= -5; --n) {
    BuildRow(100.0f * static_cast<float>(n), [](const CityBuilding& b) { gStage4Buildings.push_back(b); });
  }
  for (int n = 11; n >= -10; --n) gStage4HighwayPieces.push_back({0.0f, 50.0f * static_cast<float>(n)});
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
  float* p = gStage4CameraPosition;
  switch (gStage4CameraPhase) {
    case kPhaseDescend:
      Approach(&p[1], -1.0f, 450.0f);
      Approach(&p[2], -1.0f, -450.0f);
      Approach(&gStage4CameraPitch, -0.001f, 0.95f);
      break;
    case kPhaseClimb:
      Approach(&p[1], 1.0f, 750.0f);
      Approach(&p[2], 1.0f, -250.0f);
      Approach(&gStage4CameraPitch, 0.001f, 0.95f);
      break;
    case kPhaseLevel:
      Approach(&p[1], -1.0f, 450.0f);
      Approach(&p[2], -1.0f, -450.0f);
      Approach(&gStage4CameraPitch, -0.002f, 0.0f);
      break;
    default: break;  // the camera holds still
  }
}

// The sway builds up over 2000 steps while the cue is set and dies away over 1000.
void StepSway() {
  if (gStage4BackgroundCue != 0) {
    if (gStage4CameraSway < 1.0f) {
      gStage4CameraSway += 0.0005f;
    } else {
      gStage4CameraSway = 1.0f;
    }
  } else if (gStage4CameraSway > 0.0f) {
    gStage4CameraSway -= 0.001f;
  } else {
    gStage4CameraSway = 0.0f;
  }
}

}  // namespace

void Stage4LoadBackground() {
  gStage4BackgroundTimer = 0;
  gStage4CameraPhase = kPhaseDescend;
  gStage4CameraPosition[0] = 0.0f;
  gStage4CameraPosition[1] = 950.0f;
  gStage4CameraPosition[2] = -100.0f;
  gStage4CameraPitch = 1.25f;
  gStage4BackgroundCue = 0;
  gStage4CameraSway = 0.0f;
  LoadModels();
  BuildTheOpeningCity();
}

// The models are released at stage exit; the next start of stage 4 loads
// them again.
void Stage4FreeBackground() {
  for (int& model : gStage4Models) ReleaseBackgroundModel(&model);
  gStage4Buildings.clear();
  gStage4HighwayPieces.clear();
}

// At 2 units a step a row every 50 steps lies 100 units behind the last, a
// highway piece every 25 steps 50 units behind, so the city has no gaps.
void Stage4UpdateBackground() {
  if (gStage4BackgroundTimer % 50 == 0) {
    BuildRow(kNewObjectZ, [](const CityBuilding& b) { gStage4Buildings.push_front(b); });
  }
  if (gStage4BackgroundTimer % 25 == 0) gStage4HighwayPieces.push_front({0.0f, kNewObjectZ});
  ScrollAndDrop(&gStage4Buildings);
  ScrollAndDrop(&gStage4HighwayPieces);
  StepCamera();
  StepSway();
  gStage4BackgroundTimer += 1;
}

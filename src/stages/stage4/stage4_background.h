// Stage 4's background, a night city with an elevated highway, flown over
// low: its state, with the camera phase and sway cue its content sets, and
// the steps its record holds (stage4_definition.cpp).
#pragma once

#include <cstdint>
#include <deque>

#include "presentation/background_common.h"

struct Stage4HighwayPiece {
  float x;
  float z;
};
// Slots of the stage-4 model table.
constexpr int STAGE4_MODEL_BUILDING = 0;
constexpr int STAGE4_MODEL_BUILDING_2 = 1;  // loaded, never drawn
constexpr int STAGE4_MODEL_HIGHWAY = 2;
constexpr int STAGE4_MODEL_CITY_LIGHT = 3;  // the lit windows drawn over a building
constexpr int STAGE4_MODEL_NIGHT_SKY = 4;   // loaded, never drawn
constexpr int STAGE4_MODEL_GROUND = 5;
constexpr int STAGE4_MODEL_MOON = 6;
constexpr int STAGE4_MODEL_COUNT = 7;

// What the background holds from its load to its free, its model handles
// included: the load starts it afresh (the values below are the ones each
// play of the stage begins with), fills the handles and builds the opening
// city; the free releases the handles.
struct Stage4Background {
  int models[STAGE4_MODEL_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
  int32_t timer = 0;  // game steps since load
  float cameraPosition[3] = {0.0f, 950.0f, -100.0f};
  float cameraPitch = 1.25f;
  float cameraSway = 0.0f;                       // 0 .. 1 amplitude of the yaw sway
  std::deque<CityBuilding> buildings;            // farthest first
  std::deque<Stage4HighwayPiece> highwayPieces;  // farthest first

  // ---- cues: written only by the stage's content, read only by the background

  int32_t cameraPhase = 100;  // camera programme: 100 descend, 200 climb, 300 level
  uint8_t swayCue = 0;        // set while the mid-boss fights
};
extern Stage4Background gStage4Background;
void Stage4LoadBackground();
void Stage4FreeBackground();
void Stage4UpdateBackground();
void Stage4DrawBackground();

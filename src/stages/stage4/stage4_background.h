// Stage 4's background, a night city with an elevated highway, flown over
// low: the steps its record holds (stage4_definition.cpp) and the cues its
// content sets.
#pragma once

#include <cstdint>
#include <deque>

#include "presentation/background_common.h"

struct Stage4HighwayPiece {
  float x;
  float z;
};
// Slots of gStage4Models.
constexpr int STAGE4_MODEL_BUILDING = 0;
constexpr int STAGE4_MODEL_BUILDING_2 = 1;  // loaded, never drawn
constexpr int STAGE4_MODEL_HIGHWAY = 2;
constexpr int STAGE4_MODEL_CITY_LIGHT = 3;  // the lit windows drawn over a building
constexpr int STAGE4_MODEL_NIGHT_SKY = 4;   // loaded, never drawn
constexpr int STAGE4_MODEL_GROUND = 5;
constexpr int STAGE4_MODEL_MOON = 6;
constexpr int STAGE4_MODEL_COUNT = 7;

extern int gStage4Models[STAGE4_MODEL_COUNT];
extern int32_t gStage4BackgroundTimer;
extern float gStage4CameraPosition[3];
extern float gStage4CameraPitch;
extern float gStage4CameraSway;                              // 0 .. 1 amplitude of the yaw sway
extern std::deque<CityBuilding> gStage4Buildings;            // farthest first
extern std::deque<Stage4HighwayPiece> gStage4HighwayPieces;  // farthest first
void Stage4LoadBackground();
void Stage4FreeBackground();
void Stage4UpdateBackground();
void Stage4DrawBackground();

// ---- cues: written only by the stage's content, read only by its background

// Stage-4 camera programme: 100 descend, 200 climb, 300 level.
extern int32_t gStage4CameraPhase;
// Stage-4 sway cue while the mid-boss fights.
extern uint8_t gStage4BackgroundCue;

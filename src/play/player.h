// The heroine: one global record holding her position and trail, her state,
// the run's options, the scoring counters, the formation slots with the
// twelve Rbit units, and the hyper gauge. Also the play-style table and the
// extend thresholds.
#pragma once

#include <cstdint>

#include "app/maths.h"
#include "app/run_settings.h"

// PlayerState
constexpr int PLAYER_ACTIVE = 3;  // controlled, drawn and hit-tested
constexpr int PLAYER_DOWN = 4;    // game over

// RbitState
constexpr int RBIT_IN_FORMATION = 1;
constexpr int RBIT_FLYING = 2;
constexpr int RBIT_CAPTURED = 3;

// FormationChangeMode
constexpr int FORMATION_CHANGE_CYCLE = 0;
constexpr int FORMATION_CHANGE_DIRECT = 1;
constexpr int FORMATION_CHANGE_BOTH = 2;

constexpr int PLAYER_TRAIL_LENGTH = 60;
constexpr int RBIT_UNIT_COUNT = 12;
constexpr int FORMATION_SLOT_COUNT = 4;  // A, B, C and the final formation
constexpr int FORMATION_SLOT_FINAL = 3;
constexpr int PLAYER_MAX_LIVES = 9;
constexpr int SLOW_MODE_COUNT = 24;  // slow mode while the slow counter is at least this
constexpr int FIRE_TIMER_FULL = 32;
constexpr int CHAIN_TIMER_FULL = 180;
constexpr float HYPER_READY_GAUGE = 240.0f;
constexpr float HYPER_GAUGE_MAX = 360.0f;
constexpr float PLAYER_START_X = 0.0f;
constexpr float PLAYER_START_Y = 160.0f;

struct TrailEntry {
  float x;
  float y;
};

struct RbitUnit {
  int32_t state;   // RbitState
  uint8_t active;  // belongs to the formation
  float x;
  float y;
  float aimAngle;
  int32_t captorId;  // id of the enemy holding it in RBIT_CAPTURED
};

struct Player {
  int32_t index;
  int32_t frame;
  int32_t lives;
  float x;
  float y;
  float prevX;
  float prevY;
  TrailEntry trail[PLAYER_TRAIL_LENGTH];
  int32_t trailIndex;
  int32_t state;       // PlayerState
  int32_t changeMode;  // FormationChangeMode
  int32_t style;       // PlayStyle 1..4
  uint8_t autoSlow;
  float slowBlend;  // 0..1, scale of the hit-box indicator
  int32_t slowCounter;
  int32_t fireTimer;
  uint8_t moving;
  float readyGlow;        // 0..1
  float auraAlpha;        // 0..1
  int32_t invincibility;  // > 0 after a miss, < 0 after a hyper break
  int32_t stageScore;
  uint32_t totalScore;
  int32_t chain;
  int32_t maxChain;
  int32_t chainTimer;
  int32_t pickupHeat;  // 0..200
  int32_t burstStars;  // pickups of STAR_BURST
  int32_t bigStars;    // pickups of STAR_BIG
  int32_t smallStars;  // pickups of STAR_SMALL
  int32_t bonusScore;
  int32_t formationIds[FORMATION_SLOT_COUNT];
  int32_t currentFormation;  // always formationIds[slot]
  int32_t slot;              // 0..2, or 3 with the final formation
  int32_t starsSinceRbitGain;
  int32_t rbitCount;  // 0..12
  float formationCentreX;
  float formationCentreY;
  float formationAngle;
  float formationRadius;
  RbitUnit units[RBIT_UNIT_COUNT];
  float hyperGauge;  // 0..360
  uint8_t hyper;     // 1 while the hyper runs
  float hyperRadius;
  int32_t extendIndex;  // next entry of gExtendThresholds, 0..13
  int32_t bossesWithoutHyper;
  int32_t hyperCount;
  int32_t misses;
  int32_t hyperBreaks;
  uint32_t earlierStagesScore;  // the run's stage scores before this stage, fixed at its start
};

extern Player gPlayer;

// What a stage start hands the heroine: the run's options and the start
// record of the stage, both kept in the run record above the play field.
struct PlayerStart {
  int32_t lives;
  int32_t rbits;
  int32_t extendIndex;
  int32_t changeMode;  // FormationChangeMode
  int32_t style;       // PlayStyle
  uint8_t autoSlow;
  int32_t formationIds[3];
  uint32_t earlierStagesScore;  // the scores of the run's stages before this one
};

// The bullet trails a hyper cancels sit above the play field; the layer that
// has them installs their cancel here at start-up. With none installed a
// hyper cancels the field's bullets and hit zones only.
using HyperTrailCancelFunction = void (*)(Point centre, float radius);
void InstallHyperTrailCancel(HyperTrailCancelFunction cancel);

struct PlayStyleParams {
  float hyperDrain;        // gauge taken per frame while the hyper runs
  float gaugeGain;         // gauge added per small star
  int32_t maxRbits;        // reinforcement stops here
  int32_t extraKillStars;  // added to the star circle of every kill
};

constexpr int PLAY_STYLE_ROWS = 5;  // indexed by PlayStyle 1..4; row 0 is zero
extern const PlayStyleParams gPlayStyles[PLAY_STYLE_ROWS];

constexpr int EXTEND_THRESHOLD_COUNT = 13;
// In units of 10000 points of total score.
extern const int32_t gExtendThresholds[EXTEND_THRESHOLD_COUNT];

void InitPlayer(Player* player, int index, const PlayerStart& start);
void UpdatePlayer();
void ControlPlayer(Player* player, int inputIndex);
void UpdatePlayerTrail(Player* player);
void CheckExtend(Player* player);
void EndHyper(Player* player);

// The style's row; styles outside 1..4 read the Orthodox row.
const PlayStyleParams& PlayStyleRow(int style);
// The cancel radius at hyper start for a gauge value and a style.
float HyperRadiusFor(float gauge, int style);
// Slow mode: the slow counter has reached SLOW_MODE_COUNT.
bool IsSlowMode(const Player* player);

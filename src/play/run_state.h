// The state that every piece of play code reads, one record per lifetime:
// the run (gRun: the stage being played and the running game's mode and
// difficulty), set once by the run start, and the stage (gStage: its frame
// and section counters, the end reason, the switches that the timelines and
// boss behaviours flip, the boss link and the id counters), started anew at
// every stage start. Each field keeps the game's own name for it without the
// leading "g": gStageFrame is gStage.stageFrame, gDifficulty gRun.difficulty.
// The two play input blocks and the conversation flag live beside them.
#pragma once

#include <cstdint>

#include "app/input.h"
#include "app/run_settings.h"

// EndReason
enum EndReason : int32_t {
  END_NONE = 0,
  END_ALL_CLEAR = 1,
  END_STAGE_CLEAR = 2,
  END_GAME_OVER = 3,
  END_RETRY = 4,
  END_QUIT = 5,
};

// PlayMode
constexpr int PLAY_LIVE = 1;
constexpr int PLAY_REPLAY = 2;

constexpr int LINK_DAMAGE_LEVEL_COUNT = 6;
inline constexpr float gLinkDamageFactors[LINK_DAMAGE_LEVEL_COUNT] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};

// Written by the run start (PrepareRunStart) only, but for the stage index,
// which the stage exit advances after a clear. Until the first run starts it
// holds zero.
struct RunState {
  int32_t stageIndex = 0;   // 0 the test stage, 1..5; index of every per-stage table
  int32_t runGameMode = 0;  // GameMode
  int32_t playMode = 0;     // PLAY_LIVE or PLAY_REPLAY
  int32_t difficulty = 0;   // Difficulty, kept inside 0..3 by the run start
};
extern RunState gRun;

// Every stage start replaces the whole record with a fresh one: the values
// below are the ones each stage begins with.
struct StageState {
  int32_t stageFrame = 0;    // game steps since the stage began; replay word index
  int32_t stageSection = 1;  // StageSection of the timeline
  int32_t sectionFrame = 0;  // game steps since the section began
  int32_t endReason = END_NONE;
  float cameraX = 0.0f;  // horizontal camera offset; only stage 4 moves it

  uint8_t playerMoveEnabled = 1;
  uint8_t combatEnabled = 1;
  uint8_t playerHittable = 1;
  uint8_t pauseEnabled = 1;
  uint8_t fireEnabled = 1;
  uint8_t chainTimerRunning = 1;
  int32_t chainInterval = 1;  // the chain timer falls every this many frames

  uint8_t bossFormBroken = 0;
  uint8_t bossKilled = 0;
  uint8_t bossClearRequest = 0;

  uint8_t bossLinkActive = 0;
  int32_t linkDamageLevel = 0;
  float linkDamageFactor = gLinkDamageFactors[0];

  int32_t enemyIdCounter = 100;   // last enemy id given
  int32_t enemyIdCounterB = 100;  // last group key given

  // 1: the fade covers only the field (drawn under the side columns); 0: the
  // whole screen. The stage start sets it from the stage index.
  uint8_t fadeFieldOnly = 0;
};
extern StageState gStage;

// gConquestSavePending and gReplaySavePending live with the result screen
// (records/result_screen.h), which sets them; stage exit acts on them.

// Play input without auto-repeat, live or from the replay.
extern InputStates gPlayInput;
// Live input with auto-repeat for the pause menu, the result screen and the ending.
extern InputStates gPlayUiInput;

// 1 while a conversation runs. Timelines wait on it; the heroine's shots,
// the hyper start and the pause menu are held back while it is set. The
// conversation player sets and clears it.
extern uint8_t gConversationActive;

// The stage's start: a fresh stage record with the given fade, and every
// action of both play input blocks released.
void StartStageState(bool fadeFieldOnly);
// True for the indexes the stage registry lists (0, the test stage, to 5).
bool IsPlayableStageIndex(int stageIndex);

// The run state that every piece of play code reads: the stage being played,
// its frame and section counters, the end reason, the switches that the
// timelines and boss behaviours flip, the boss link, the id counters, the
// running game's mode, and the two play input blocks.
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

// Not reset by InitStage: set by PrepareRunStart, advanced by ExitStage.
extern int32_t gStageIndex;

extern int32_t gStageFrame;    // game steps since the stage began; replay word index
extern int32_t gStageSection;  // StageSection of the timeline
extern int32_t gSectionFrame;  // game steps since the section began
extern int32_t gEndReason;     // EndReason
extern float gCameraX;         // horizontal camera offset; only stage 4 moves it

extern uint8_t gPlayerMoveEnabled;
extern uint8_t gCombatEnabled;
extern uint8_t gPlayerHittable;
extern uint8_t gPauseEnabled;
extern uint8_t gFireEnabled;
extern uint8_t gChainTimerRunning;
extern int32_t gChainInterval;  // the chain timer falls every this many frames

extern uint8_t gBossFormBroken;
extern uint8_t gBossKilled;
extern uint8_t gBossClearRequest;

extern uint8_t gBossLinkActive;
extern int32_t gLinkDamageLevel;
extern const float gLinkDamageFactors[LINK_DAMAGE_LEVEL_COUNT];
extern float gLinkDamageFactor;

extern int32_t gEnemyIdCounter;   // last enemy id given
extern int32_t gEnemyIdCounterB;  // last group key given

// Set by PrepareRunStart only.
extern int32_t gRunGameMode;  // GameMode
extern int32_t gPlayMode;     // PLAY_LIVE or PLAY_REPLAY
extern int32_t gDifficulty;   // Difficulty

// gConquestSavePending and gReplaySavePending live with the result screen
// (records/result_screen.h), which sets them; stage exit acts on them.
// 1: the fade covers only the field (drawn under the side columns); 0: the whole screen.
extern uint8_t gFadeFieldOnly;

// Play input without auto-repeat, live or from the replay.
extern InputStates gPlayInput;
// Live input with auto-repeat for the pause menu, the result screen and the ending.
extern InputStates gPlayUiInput;

// 1 while a conversation runs. Timelines wait on it; the heroine's shots,
// the hyper start and the pause menu are held back while it is set. The
// conversation player sets and clears it.
extern uint8_t gConversationActive;

// The values each stage start gives the run state (everything above but the
// stage index, the run's mode globals and gFadeFieldOnly; ResetStageState
// sets that one).
void ResetRunStateForStage();
// True for the indexes the stage registry lists (0, the test stage, to 5).
bool IsPlayableStageIndex(int stageIndex);

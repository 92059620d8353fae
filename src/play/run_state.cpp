#include "play/run_state.h"

int32_t gStageIndex = 0;
int32_t gStageFrame = 0;
int32_t gStageSection = 0;
int32_t gSectionFrame = 0;
int32_t gEndReason = END_NONE;
float gCameraX = 0.0f;

uint8_t gPlayerMoveEnabled = 1;
uint8_t gCombatEnabled = 1;
uint8_t gPlayerHittable = 1;
uint8_t gPauseEnabled = 1;
uint8_t gFireEnabled = 1;
uint8_t gChainTimerRunning = 1;
int32_t gChainInterval = 1;

uint8_t gBossFormBroken = 0;
uint8_t gBossKilled = 0;
uint8_t gBossClearRequest = 0;

uint8_t gBossLinkActive = 0;
int32_t gLinkDamageLevel = 0;
float gLinkDamageFactors[LINK_DAMAGE_LEVEL_COUNT] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
float gLinkDamageFactor = 0.5f;

int32_t gEnemyIdCounter = 100;
int32_t gEnemyIdCounterB = 100;

int32_t gRunGameMode = 0;
int32_t gPlayMode = PLAY_LIVE;
int32_t gDifficulty = 0;

uint8_t gFadeFieldOnly = 0;

InputStates gPlayInput = {};
InputStates gPlayUiInput = {};

StageTimelineFunction gStageTimelineTable[STAGE_COUNT] = {};

namespace {

constexpr float kStartLinkDamageFactors[LINK_DAMAGE_LEVEL_COUNT] = {0.5f, 0.75f, 1.0f,
                                                                     1.5f, 2.0f, 3.0f};

void ReleaseAllInputs(InputStates* states) {
  for (int i = 0; i < INPUT_STATE_COUNT; ++i) (*states)[i] = 0;
  for (int i = 0; i <= INPUT_PAUSE; ++i) (*states)[i] = KEY_RELEASED;
}

}  // namespace

void ResetRunStateForStage() {
  gStageFrame = 0;
  gEndReason = END_NONE;
  gStageSection = 1;
  gSectionFrame = 0;
  gCameraX = 0.0f;
  gPlayerMoveEnabled = 1;
  gCombatEnabled = 1;
  gPlayerHittable = 1;
  gPauseEnabled = 1;
  gFireEnabled = 1;
  gChainTimerRunning = 1;
  gChainInterval = 1;
  gBossFormBroken = 0;
  gBossKilled = 0;
  gBossClearRequest = 0;
  ReleaseAllInputs(&gPlayInput);
  ReleaseAllInputs(&gPlayUiInput);
  gBossLinkActive = 0;
  gLinkDamageLevel = 0;
  for (int i = 0; i < LINK_DAMAGE_LEVEL_COUNT; ++i) gLinkDamageFactors[i] = kStartLinkDamageFactors[i];
  gLinkDamageFactor = 0.5f;
}

bool IsPlayableStageIndex(int stageIndex) { return stageIndex >= 0 && stageIndex < STAGE_COUNT; }

#include "play/run_state.h"

#include "play/stage_definition.h"

// Every value below is set by PrepareRunStart or by each stage start
// (ResetRunStateForStage); until then they hold zero.
int32_t gStageIndex;
int32_t gStageFrame;
int32_t gStageSection;
int32_t gSectionFrame;
int32_t gEndReason;
float gCameraX;

uint8_t gPlayerMoveEnabled;
uint8_t gCombatEnabled;
uint8_t gPlayerHittable;
uint8_t gPauseEnabled;
uint8_t gFireEnabled;
uint8_t gChainTimerRunning;
int32_t gChainInterval;

uint8_t gBossFormBroken;
uint8_t gBossKilled;
uint8_t gBossClearRequest;

uint8_t gBossLinkActive;
int32_t gLinkDamageLevel;
const float gLinkDamageFactors[LINK_DAMAGE_LEVEL_COUNT] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
float gLinkDamageFactor;

int32_t gEnemyIdCounter;
int32_t gEnemyIdCounterB;

int32_t gRunGameMode;
int32_t gPlayMode;
int32_t gDifficulty;

uint8_t gFadeFieldOnly;

InputStates gPlayInput;
InputStates gPlayUiInput;

uint8_t gConversationActive = 0;

namespace {

// The fourteen action states only: the auto-repeat counters go on, so a
// direction held across a stage start keeps its repeat rhythm.
void ReleaseAllInputs(InputStates* states) {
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
  gLinkDamageFactor = gLinkDamageFactors[0];
  gEnemyIdCounter = 100;
  gEnemyIdCounterB = 100;
}

bool IsPlayableStageIndex(int stageIndex) { return FindStageDefinition(stageIndex) != nullptr; }

#include "play/run_state.h"

#include "play/stage_definition.h"

RunState gRun;
StageState gStage;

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

void StartStageState(bool fadeFieldOnly) {
  gStage = StageState{};
  gStage.fadeFieldOnly = fadeFieldOnly ? 1 : 0;
  ReleaseAllInputs(&gPlayInput);
  ReleaseAllInputs(&gPlayUiInput);
}

bool IsPlayableStageIndex(int stageIndex) { return FindStageDefinition(stageIndex) != nullptr; }

// The stage registry as the play field holds it: the list of stage records
// the stages layer installs at start-up. The field sits below the stages, so
// it keeps only the list and looks records up in it; until a list is
// installed every lookup finds nothing.
#include "play/stage_definition.h"

#include "play/run_state.h"

namespace {

StageDefinition* const* gStageList = nullptr;
int gStageListCount = 0;

const BgmTrack* FindStageTrack(int id) {
  for (int stageIndex = 0; stageIndex < gStageListCount; ++stageIndex) {
    for (const BgmTrack& track : gStageList[stageIndex]->tracks) {
      if (track.id == id) return &track;
    }
  }
  return nullptr;
}

}  // namespace

void InstallStageRegistry(StageDefinition* const* stages, int count) {
  gStageList = count > 0 ? stages : nullptr;
  gStageListCount = gStageList != nullptr ? count : 0;
  InstallStageTracks(gStageList != nullptr ? FindStageTrack : nullptr);
}

StageDefinition* EditStageDefinition(int stageIndex) {
  return stageIndex >= 0 && stageIndex < gStageListCount ? gStageList[stageIndex] : nullptr;
}

const StageDefinition* FindStageDefinition(int stageIndex) { return EditStageDefinition(stageIndex); }

int StageDefinitionCount() { return gStageListCount; }

const StageDefinition* CurrentStageDefinition() { return FindStageDefinition(gStageIndex); }

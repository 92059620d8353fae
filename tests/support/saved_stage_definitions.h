// A copy of every stage's record, put back when it goes: a fixture that
// holds one may let its tests put functions of their own into a stage
// without leaving them for the next test.
#pragma once

#include <vector>

#include "play/stage_definition.h"

class SavedStageDefinitions {
 public:
  SavedStageDefinitions() {
    for (int stage = 0; stage < StageDefinitionCount(); ++stage) saved_.push_back(*FindStageDefinition(stage));
  }
  ~SavedStageDefinitions() {
    for (int stage = 0; stage < static_cast<int>(saved_.size()); ++stage) *EditStageDefinition(stage) = saved_[stage];
  }
  SavedStageDefinitions(const SavedStageDefinitions&) = delete;
  SavedStageDefinitions& operator=(const SavedStageDefinitions&) = delete;

 private:
  std::vector<StageDefinition> saved_;
};

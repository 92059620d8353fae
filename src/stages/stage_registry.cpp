// The stage registry: every stage the game has, by stage index (0 is the
// test stage). Each stage defines its record with its own files
// (stageN_definition.cpp); a new stage is one more group of files there and
// its line in this list.
#include "stages/stage_registry.h"

#include "play/player.h"
#include "play/stage_definition.h"
#include "weapons/bullet_trails.h"

extern StageDefinition gTestStageDefinition;
extern StageDefinition gStage1Definition;
extern StageDefinition gStage2Definition;
extern StageDefinition gStage3Definition;
extern StageDefinition gStage4Definition;
extern StageDefinition gStage5Definition;

namespace {

StageDefinition* const kStages[] = {
    &gTestStageDefinition, &gStage1Definition, &gStage2Definition,
    &gStage3Definition,    &gStage4Definition, &gStage5Definition,
};

constexpr int kStageCount = static_cast<int>(sizeof(kStages) / sizeof(kStages[0]));

}  // namespace

void InstallStages() {
  InstallStageRegistry(kStages, kStageCount);
  InstallHyperTrailCancel(CancelBulletTrailsInCircle);
}

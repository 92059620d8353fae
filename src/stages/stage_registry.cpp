// The stage registry: every stage the game has, by stage index (0 is the
// test stage). Each stage's record (stageN_definition.cpp) holds the whole
// stage: its steps, its music, pictures and sound effects, its rows of the
// enemy and missile type tables and its bullet mover. A new stage N touches
// no shared file but this one, where its record is declared and listed at
// its index; the rest is files of its own, in its folder src/stages/stageN/:
// stageN.h and its content files (timeline, enemies, bosses), its weapons
// (stageN_weapons.h, stageN_bullet_patterns.cpp, stageN_missiles.cpp,
// stageN_lasers.cpp), its background (stageN_background.h and .cpp) and its
// record.
// Its type rows take the numbers after the last stage's (enemy types 155 on,
// missile types 16 on), since enemies and missiles store the number; the
// picture sets grow to the highest number listed here, and the registry test
// checks that no two stages share one.

#include "stages/stage_registry.h"

#include "play/enemies.h"
#include "play/enemy_types.h"
#include "play/player.h"
#include "play/stage_definition.h"
#include "weapons/bullet_trails.h"
#include "weapons/missiles.h"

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
  // The picture sets hold an array for every type row the records list.
  gEnemyImages.resize(static_cast<size_t>(EnemyTypeCount()));
  gMissileImages.resize(static_cast<size_t>(MissileTypeCount()));
}

// The stage registry: every stage the game has, by stage index (0 is the
// test stage). Each stage's record (stageN_definition.cpp) holds the whole
// stage: its steps, its music, pictures and sound effects, its rows of the
// enemy and missile type tables, its bullet mover, its cut-ins and its
// trophies. Here a new stage N's record is declared and listed at its index
// (the few other shared files it touches are listed in docs/architecture.md);
// the rest is files of its own, in its folder src/stages/stageN/: stageN.h
// and its content (timeline, enemies, bosses), its weapons (stageN_weapons.h,
// stageN_bullet_patterns.cpp, stageN_missiles.cpp, stageN_lasers.cpp), its
// background (stageN_background.h and .cpp), its cut-ins, its sound and music
// names (stageN_sounds.h) and its record.
// Whatever a record numbers across the stages takes the numbers after the
// last stage's: enemy types 155 on, missile types 16 on, cut-ins 8 on, tracks
// 21 on (enemies, missiles, the run hash and the music service keep the
// number). Its sound effects reuse the stage slots 23..57, which every stage
// frees at its exit. The tables that hold them grow to the highest number
// listed here, and the registry test checks that no two stages share one.
// A stage's trophies are rows of the trophy table (records/trophies.cpp): a
// new stage's need rows there, or its record names none.

#include "stages/stage_registry.h"

#include "play/enemies.h"
#include "play/enemy_types.h"
#include "play/player.h"
#include "play/stage_definition.h"
#include "presentation/cutins.h"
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
  SizeCutinFlags();
}

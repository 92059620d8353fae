// One stage as the play field sees it: the functions and values that make
// it this stage. Each stage defines its record with its own files in its
// folder (src/stages/stageN/), and the stages layer installs the list of
// them, by stage index (0 being the test stage), here at start-up
// (InstallStages in stages/stage_registry.h); the play field, the weapons
// and the backgrounds reach the current stage only through this lookup, so
// they include no stage's header.
#pragma once

#include <cstdint>

#include "app/maths.h"
#include "app/row_list.h"
#include "app/sound.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/enemy_types.h"
#include "play/picture_lists.h"

// The pools of the weapons and the backgrounds sit above the play field; the
// record names their steps by these function types alone.
struct Missile;
struct MissileType;
struct Laser;
struct BulletTrail;
struct CutinFunctions;

using MissileSpawnFunction = void (*)(int32_t patternId, Point position, float angle, const Enemy* owner);
using MissileUpdateFunction = bool (*)(Missile* missile);
using MissileDrawFunction = void (*)(Missile* missile);
using MissileDestroyFunction = bool (*)(Missile* missile, int playerIndex);

using LaserSpawnFunction = void (*)(int32_t code, Point position, float angle, const Enemy* owner);
using LaserUpdateFunction = bool (*)(Laser* laser);
using LaserDrawFunction = void (*)(Laser* laser);

using BulletTrailSpawnFunction = void (*)(int kind, const Point* position, float angle, const Enemy* owner);
using BulletTrailUpdateFunction = bool (*)(BulletTrail* trail);
using BulletTrailDrawFunction = void (*)(BulletTrail* trail);

using BackgroundFunction = void (*)();
class RunHasher;
// Adds the cues of a stage's background to the run hash.
using BackgroundCueHashFunction = void (*)(RunHasher* hasher);

struct StageDefinition {
  // The course of the stage, once per game step: true once the stage is over.
  bool (*timeline)();
  int32_t music;  // the track its start requests (BgmId), BGM_NONE for none
  // Its tracks: the start's and those its content requests. Their ids come
  // after the shared tracks' and no two stages share one.
  RowList<BgmTrack> tracks;

  // Its enemies: spawn by code (the index of the first new record), the
  // behaviour (false removes the record), drawing, and the end (true erases).
  EnemySpawnFunction spawnEnemy;
  EnemyUpdateFunction updateEnemy;
  EnemyDrawFunction drawEnemy;
  EnemyDestroyFunction destroyEnemy;
  // Its rows of the enemy type table. The rows are numbered across every
  // stage, since enemy records store the number: this stage holds rows
  // firstEnemyType .. firstEnemyType + enemyTypes.count - 1.
  int32_t firstEnemyType;
  RowList<EnemyType> enemyTypes;

  // Its shootable missiles. Each stage calls its own spawner; the pool calls the rest.
  MissileSpawnFunction spawnMissile;
  MissileUpdateFunction updateMissile;
  MissileDrawFunction drawMissile;
  MissileDestroyFunction destroyMissile;
  // Its rows of the missile type table, numbered across every stage likewise.
  int32_t firstMissileType;
  RowList<MissileType> missileTypes;

  // Its lasers and bullet trails (the pools' own steps unless a stage has others).
  LaserSpawnFunction spawnLaser;
  LaserUpdateFunction updateLaser;
  LaserDrawFunction drawLaser;
  BulletTrailSpawnFunction spawnBulletTrail;
  BulletTrailUpdateFunction updateBulletTrail;
  BulletTrailDrawFunction drawBulletTrail;
  // Its bullet mover: it moves every bullet whose behaviour is this stage's
  // index (the test stage's bullets fly straight).
  BulletBehaviour moveBullet;

  // Its background: loaded at stage start, stepped with the game step, drawn
  // under the field, freed at stage exit. A stage without one of these
  // steps holds NoBackgroundStep there, never null.
  BackgroundFunction loadBackground;
  BackgroundFunction freeBackground;
  BackgroundFunction updateBackground;
  BackgroundFunction drawBackground;
  // The run hash covers the cues of the playing stage's background only:
  // each stage's background load sets its own anew, and another stage's
  // are whatever that stage last left.
  BackgroundCueHashFunction hashBackgroundCues;

  // Its boss cut-ins, numbered across every stage like the type rows, since
  // its content starts them by number and the run hash covers their flags:
  // this stage holds cut-ins firstCutin .. firstCutin + cutins.count - 1.
  int32_t firstCutin;
  RowList<CutinFunctions> cutins;

  // What its start loads, each list in its order (handles are given out in
  // load order): the enemy pictures by type row under ".\model\", the
  // missile pictures by missile type under ".\model\MISSILE\", the laser
  // pictures by laser set under ".\model\LASER\", and its sound effects.
  RowList<PictureRun> enemyPictures;
  RowList<PictureRun> missilePictures;
  RowList<PictureRun> laserPictures;
  RowList<SeFile> soundEffects;

  // Its trophies: cleared without being hit, and with the chain never
  // broken; 0 for none.
  int32_t noHitTrophy;
  int32_t chainTrophy;
};

// Makes `stages` (count records, by stage index) the registry the lookups
// below read. The list is not copied: it lives as long as the program. A
// null list or a count below 1 leaves the registry empty.
void InstallStageRegistry(StageDefinition* const* stages, int count);

// The record of the stage at this index, null for an index the registry
// does not list (every index while none is installed).
const StageDefinition* FindStageDefinition(int stageIndex);
// The same record to change in place: for tests that put a function of
// their own into a stage and back. The game itself never changes a record.
StageDefinition* EditStageDefinition(int stageIndex);
// How many stages the registry lists (indexes 0 .. count - 1).
int StageDefinitionCount();
// The record of the stage being played (gStageIndex), or null.
const StageDefinition* CurrentStageDefinition();

// One past the highest row number of such a table that any stage holds.
template <typename Row>
int StageRowsEnd(int32_t StageDefinition::*first, RowList<Row> StageDefinition::*rows) {
  int end = 0;
  for (int stageIndex = 0; stageIndex < StageDefinitionCount(); ++stageIndex) {
    const StageDefinition* stage = FindStageDefinition(stageIndex);
    if (stage != nullptr && stage->*first + (stage->*rows).count > end) end = stage->*first + (stage->*rows).count;
  }
  return end;
}

// The row `type` of a table numbered across the stages, each record holding
// its own rows from `first` on; null for a row no stage holds. The playing
// stage is asked first: nearly every lookup is one of its own rows.
template <typename Row>
const Row* FindStageRow(int type, int32_t StageDefinition::*first, RowList<Row> StageDefinition::*rows) {
  const auto rowIn = [&](const StageDefinition* stage) -> const Row* {
    if (stage == nullptr) return nullptr;
    const int offset = type - stage->*first;
    return offset >= 0 && offset < (stage->*rows).count ? (stage->*rows).rows + offset : nullptr;
  };
  if (const Row* row = rowIn(CurrentStageDefinition())) return row;
  for (int stageIndex = 0; stageIndex < StageDefinitionCount(); ++stageIndex) {
    if (const Row* row = rowIn(FindStageDefinition(stageIndex))) return row;
  }
  return nullptr;
}

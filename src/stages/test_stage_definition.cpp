// The test stage as the play field sees it: no music, and a background that
// does not move.
#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

StageDefinition gTestStageDefinition = {
    TestStageTimeline,
    BGM_NONE,
    TestStageSpawnEnemy,
    TestStageUpdateEnemy,
    TestStageDrawEnemy,
    TestStageDestroyEnemy,
    TestStageSpawnMissile,
    TestStageUpdateMissile,
    TestStageDrawMissile,
    TestStageDestroyMissile,
    SpawnLaser,
    TestStageUpdateLaser,
    TestStageDrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    TestStageLoadBackground,
    TestStageFreeBackground,
    NoBackgroundStep,
    TestStageDrawBackground,
};

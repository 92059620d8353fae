// Stage 1 as the play field sees it. It fires no laser and shares the test
// stage's laser steps; its background does not move.
#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

StageDefinition gStage1Definition = {
    Stage1Timeline,
    BGM_STAGE1,
    Stage1SpawnEnemy,
    Stage1UpdateEnemy,
    Stage1DrawEnemy,
    Stage1DestroyEnemy,
    Stage1SpawnMissile,
    Stage1UpdateMissile,
    Stage1DrawMissile,
    Stage1DestroyMissile,
    SpawnLaser,
    TestStageUpdateLaser,
    TestStageDrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage1LoadBackground,
    Stage1FreeBackground,
    NoBackgroundStep,
    Stage1DrawBackground,
};

// Stage 3 as the play field sees it.
#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

StageDefinition gStage3Definition = {
    Stage3Timeline,
    BGM_STAGE3,
    Stage3SpawnEnemy,
    Stage3UpdateEnemy,
    Stage3DrawEnemy,
    Stage3DestroyEnemy,
    Stage3SpawnMissile,
    Stage3UpdateMissile,
    Stage3DrawMissile,
    Stage3DestroyMissile,
    SpawnLaser,
    Stage3UpdateLaser,
    Stage3DrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage3LoadBackground,
    Stage3FreeBackground,
    Stage3UpdateBackground,
    Stage3DrawBackground,
};

// Stage 4 as the play field sees it.
#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

StageDefinition gStage4Definition = {
    Stage4Timeline,
    BGM_STAGE4,
    Stage4SpawnEnemy,
    Stage4UpdateEnemy,
    Stage4DrawEnemy,
    Stage4DestroyEnemy,
    Stage4SpawnMissile,
    Stage4UpdateMissile,
    Stage4DrawMissile,
    Stage4DestroyMissile,
    SpawnLaser,
    Stage4UpdateLaser,
    Stage4DrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage4LoadBackground,
    Stage4FreeBackground,
    Stage4UpdateBackground,
    Stage4DrawBackground,
};

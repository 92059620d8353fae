// Stage 2 as the play field sees it.
#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

StageDefinition gStage2Definition = {
    Stage2Timeline,
    BGM_STAGE2,
    Stage2SpawnEnemy,
    Stage2UpdateEnemy,
    Stage2DrawEnemy,
    Stage2DestroyEnemy,
    Stage2SpawnMissile,
    Stage2UpdateMissile,
    Stage2DrawMissile,
    Stage2DestroyMissile,
    SpawnLaser,
    Stage2UpdateLaser,
    Stage2DrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage2LoadBackground,
    Stage2FreeBackground,
    Stage2UpdateBackground,
    Stage2DrawBackground,
};

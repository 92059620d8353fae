// Stage 5 as the play field sees it.
#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

// Entries are given by position, so their order must follow StageDefinition's members; Stage 5
// pairs its own timeline, enemy, missile, laser and background steps with the shared SpawnLaser
// and bullet trail steps.
StageDefinition gStage5Definition = {
    Stage5Timeline,
    BGM_STAGE5,
    Stage5SpawnEnemy,
    Stage5UpdateEnemy,
    Stage5DrawEnemy,
    Stage5DestroyEnemy,
    Stage5SpawnMissile,
    Stage5UpdateMissile,
    Stage5DrawMissile,
    Stage5DestroyMissile,
    SpawnLaser,
    Stage5UpdateLaser,
    Stage5DrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage5LoadBackground,
    Stage5FreeBackground,
    Stage5UpdateBackground,
    Stage5DrawBackground,
};

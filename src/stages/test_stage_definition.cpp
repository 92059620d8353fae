// The test stage as the play field sees it: no music, and a background that
// does not move.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

const PictureRun kTestStageEnemyPictures[] = {
    {6, L"ENEMY00\\chicken%02d.bmp", 6},
    {5, L"ENEMY01\\syura%02d.bmp", 9},
    {7, L"ENEMY01\\BigHiyoko00.bmp", 1},
};

const PictureRun kTestStageMissilePictures[] = {
    {1, L"feather%d.bmp", 2},
};

const PictureRun kTestStageLaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

}  // namespace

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
    NoBackgroundCues,
    kTestStageEnemyPictures,
    kTestStageMissilePictures,
    kTestStageLaserPictures,
    {},
};

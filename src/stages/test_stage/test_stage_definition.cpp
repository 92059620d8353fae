// The test stage as the play field sees it: no music, and a background that
// does not move.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/stage_definition.h"
#include "presentation/backgrounds.h"
#include "stages/test_stage/test_stage.h"
#include "stages/test_stage/test_stage_background.h"
#include "stages/test_stage/test_stage_weapons.h"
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

// Enemy type rows 0-7: hp, score, burstRings, circleStars,
// {halfWidth, halfHeight, radius}, gauge.
const EnemyType kTestStageEnemyTypes[] = {
    {500, 0, 3, 0, {0, 0, 30}, 1},  // 0
    {0, 0, 0, 0, {0, 0, 0}, 1},     // 1
    {0, 0, 0, 0, {0, 0, 0}, 1},     // 2
    {200, 0, 2, 0, {0, 0, 20}, 1},  // 3
    {200, 0, 2, 0, {0, 0, 20}, 1},  // 4
    {50, 0, 4, 0, {0, 0, 20}, 1},   // 5
    {100, 0, 1, 0, {0, 0, 20}, 0},  // 6
    {9, 0, 1, 0, {0, 0, 50}, 1},    // 7
};

// Missile type rows 1-1: hp, stars, reserved, playerShape, shotShape.
const MissileType kTestStageMissileTypes[] = {
    {50, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},  // 1 feather
};

}  // namespace

StageDefinition gTestStageDefinition = {
    .timeline = TestStageTimeline,
    .music = BGM_NONE,
    .tracks = {},  // its content plays stage 1's boss track
    .spawnEnemy = TestStageSpawnEnemy,
    .updateEnemy = TestStageUpdateEnemy,
    .drawEnemy = TestStageDrawEnemy,
    .destroyEnemy = TestStageDestroyEnemy,
    .firstEnemyType = 0,  // its first enemy type row
    .enemyTypes = kTestStageEnemyTypes,
    .spawnMissile = TestStageSpawnMissile,
    .updateMissile = TestStageUpdateMissile,
    .drawMissile = TestStageDrawMissile,
    .destroyMissile = TestStageDestroyMissile,
    .firstMissileType = 1,  // its first missile type row
    .missileTypes = kTestStageMissileTypes,
    .spawnLaser = SpawnLaser,
    .updateLaser = TestStageUpdateLaser,
    .drawLaser = TestStageDrawLaser,
    .spawnBulletTrail = SpawnBulletTrail,
    .updateBulletTrail = UpdateBulletTrail,
    .drawBulletTrail = DrawBulletTrail,
    .moveBullet = MoveBulletStraight,
    .loadBackground = TestStageLoadBackground,
    .freeBackground = TestStageFreeBackground,
    .updateBackground = NoBackgroundStep,
    .drawBackground = TestStageDrawBackground,
    .hashBackgroundCues = NoBackgroundCues,
    .firstCutin = 0,
    .cutins = {},
    .enemyPictures = kTestStageEnemyPictures,
    .missilePictures = kTestStageMissilePictures,
    .laserPictures = kTestStageLaserPictures,
    .soundEffects = {},
    .noHitTrophy = 0,
    .chainTrophy = 0,
};

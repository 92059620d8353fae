// Stage 2 as the play field sees it.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/run_hasher.h"
#include "play/stage_definition.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_background.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage2/stage2_weapons.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each run fills the picture set of the enemy row named in its first field, using the name
// pattern, with as many pictures as its last field. The counts reach the highest index the draw
// code asks for, such as crow pictures 0-8 or boss pictures 0-11.
const PictureRun kStage2EnemyPictures[] = {
    {29, L"ENEMY02\\crow%02d.bmp", 9},       {30, L"ENEMY02\\butterfly%02d.bmp", 12},
    {34, L"ENEMY02\\flowerpot%02d.bmp", 14}, {36, L"ENEMY02\\tree%02d.bmp", 4},
    {39, L"ENEMY02\\apple%02d.bmp", 9},      {42, L"ENEMY02\\kyosuke%02d.bmp", 12},
    {43, L"ENEMY02\\thorn%02d.bmp", 2},      {45, L"ENEMY02\\flower.bmp", 1},
    {46, L"ENEMY02\\flowerL.bmp", 1},        {47, L"ENEMY02\\petal%02d.bmp", 2},
};

// Sets 4 and 5 match the black feather and apple missile types. The apple's draw code uses
// pictures up to index 8, so it needs 9.
const PictureRun kStage2MissilePictures[] = {
    {4, L"featherBk%d.bmp", 2},
    {5, L"apple0%d.bmp", 9},
};

// Stage 2's beam draws from set 2.
const PictureRun kStage2LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

// Each entry pairs a sound id with the wave file it plays.
const SeFile kStage2SoundEffects[] = {
    {SE_STAGE_27, L"A5_05165.wav", 2},
    {SE_S2_CROW, L"CrowA@08.wav", 2},
    {SE_S2_CLOTH, L"ClothC@16.wav", 1},
};

// Adds the background's plazaCue value to the hasher the play field passes in.
void Stage2HashBackgroundCues(RunHasher* h) { h->Add(gStage2Background.plazaCue); }

// Enemy type rows 29-47: hp, score, burstRings, circleStars,
// {halfWidth, halfHeight, radius}, gauge.
const EnemyType kStage2EnemyTypes[] = {
    {75, 0, 1, 0, {0, 0, 20}, 0},     // 29
    {50, 0, 1, 0, {0, 0, 20}, 0},     // 30
    {50, 0, 1, 0, {0, 0, 20}, 0},     // 31
    {50, 0, 1, 0, {0, 0, 20}, 0},     // 32
    {50, 0, 1, 0, {0, 0, 20}, 0},     // 33
    {9999, 0, 1, 0, {0, 0, 0}, 1},    // 34
    {100, 0, 1, 0, {0, 0, 20}, 0},    // 35
    {1300, 0, 2, 0, {0, 0, 50}, 1},   // 36
    {4000, 0, 3, 0, {0, 0, 120}, 1},  // 37
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 38
    {100, 0, 0, 3, {0, 0, 20}, 0},    // 39
    {5000, 0, 3, 0, {0, 0, 40}, 1},   // 40
    {500, 0, 1, 0, {0, 0, 20}, 1},    // 41
    {5000, 0, 4, 0, {0, 0, 20}, 1},   // 42
    {150, 0, 1, 3, {0, 0, 20}, 0},    // 43
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 44
    {1000, 0, 2, 0, {0, 0, 40}, 1},   // 45
    {300, 0, 1, 0, {0, 0, 40}, 1},    // 46
    {80, 0, 1, 0, {0, 0, 20}, 0},     // 47
};

// Missile type rows 4-5: hp, stars, reserved, playerShape, shotShape.
const MissileType kStage2MissileTypes[] = {
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},  // 4 black feather
    {40, 3, 0.0f, {0, 0, 10}, {0, 0, 10}},  // 5 apple
};

// Its tracks: file under ".\\bgm\\" and loop start in samples (-1: none).
const BgmTrack kStage2Tracks[] = {
    {BGM_STAGE2, L"Fine way_loop.wav", 628576},
    {BGM_BOSS2, L"loop_52.wav", -1},
};

}  // namespace

// The play field reaches all of stage 2 through this table. The enemy and missile tables are
// indexed from their first rows: enemy row 29 is the first of 19 entries covering rows 29-47, and
// missile row 5 is the second entry. Lasers and bullet trails spawn through the shared functions.
// Laser update and draw are stage-specific and ignore any laser whose code is not 2200.
StageDefinition gStage2Definition = {
    .timeline = Stage2Timeline,
    .music = BGM_STAGE2,
    .tracks = kStage2Tracks,
    .spawnEnemy = Stage2SpawnEnemy,
    .updateEnemy = Stage2UpdateEnemy,
    .drawEnemy = Stage2DrawEnemy,
    .destroyEnemy = Stage2DestroyEnemy,
    .firstEnemyType = 29,  // its first enemy type row
    .enemyTypes = kStage2EnemyTypes,
    .spawnMissile = Stage2SpawnMissile,
    .updateMissile = Stage2UpdateMissile,
    .drawMissile = Stage2DrawMissile,
    .destroyMissile = Stage2DestroyMissile,
    .firstMissileType = 4,  // its first missile type row
    .missileTypes = kStage2MissileTypes,
    .spawnLaser = SpawnLaser,
    .updateLaser = Stage2UpdateLaser,
    .drawLaser = Stage2DrawLaser,
    .spawnBulletTrail = SpawnBulletTrail,
    .updateBulletTrail = UpdateBulletTrail,
    .drawBulletTrail = DrawBulletTrail,
    .moveBullet = Stage2MoveBullet,
    .loadBackground = Stage2LoadBackground,
    .freeBackground = Stage2FreeBackground,
    .updateBackground = Stage2UpdateBackground,
    .drawBackground = Stage2DrawBackground,
    .hashBackgroundCues = Stage2HashBackgroundCues,
    .firstCutin = CUTIN_STAGE2_BOSS,
    .cutins = kStage2Cutins,
    .enemyPictures = kStage2EnemyPictures,
    .missilePictures = kStage2MissilePictures,
    .laserPictures = kStage2LaserPictures,
    .soundEffects = kStage2SoundEffects,
    .noHitTrophy = 10,
    .chainTrophy = 15,
};

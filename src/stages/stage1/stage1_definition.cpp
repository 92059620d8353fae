// Stage 1 as the play field sees it. It fires no laser and shares the test
// stage's laser steps; its background does not move.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/stage_definition.h"
#include "presentation/backgrounds.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_background.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage1/stage1_weapons.h"
#include "stages/test_stage/test_stage_weapons.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each run gives a picture set number, a file pattern and a picture count. The set number equals
// the enemy type row, because the draw entry indexes gEnemyImages by row. The boss set 8 comes
// last, so array order need not follow set numbers. Rows 16, 17, 19 and 21 have no run here. The
// rail is a single file with no number in its pattern.
const PictureRun kStage1EnemyPictures[] = {
    {9, L"ENEMY01\\chicken%02d.bmp", 6},    {10, L"ENEMY01\\chickenDX%02d.bmp", 5},
    {11, L"ENEMY01\\hiyokoY%02d.bmp", 4},   {12, L"ENEMY01\\hiyokoG%02d.bmp", 4},
    {13, L"ENEMY01\\hiyokoB%02d.bmp", 4},   {14, L"ENEMY01\\hiyokoP%02d.bmp", 4},
    {15, L"ENEMY01\\BigHiyoko%02d.bmp", 3}, {18, L"ENEMY01\\egg%02d.bmp", 4},
    {20, L"ENEMY01\\train%02d.bmp", 3},     {22, L"ENEMY01\\rail.bmp", 1},
    {23, L"ENEMY01\\signal%02d.bmp", 6},    {24, L"ENEMY01\\box%02d.bmp", 5},
    {28, L"ENEMY01\\cd%02d.bmp", 5},        {8, L"ENEMY01\\syura%02d.bmp", 9},
};

// Missile sets 2 and 3 match the missile type rows, so each feather gets its own two pictures.
const PictureRun kStage1MissilePictures[] = {
    {2, L"feather%d.bmp", 2},
    {3, L"featherBr%d.bmp", 2},
};

// Laser sets are listed and loaded even though the laser steps here come from the test stage.
const PictureRun kStage1LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

// Each entry ties a sound id to its wav file. SE_S1_SPARKLE is the one the boss cut-in plays at
// its frame 50.
const SeFile kStage1SoundEffects[] = {
    {SE_S1_BOING, L"ta_ta_buyon01.wav", 2},
    {SE_S1_FOOTSTEP, L"ani_fa_kaibutu_foot_b01.wav", 1},
    {SE_STAGE_25, L"A5_05165.wav", 3},
    {SE_S1_SPARKLE, L"web-kirarinmoog2.wav", 1},
};

// Enemy type rows 8-28: hp, score, burstRings, circleStars,
// {halfWidth, halfHeight, radius}, gauge.
const EnemyType kStage1EnemyTypes[] = {
    {5000, 0, 4, 0, {0, 0, 20}, 1},   // 8
    {100, 0, 1, 0, {0, 0, 20}, 0},    // 9
    {1000, 0, 3, 0, {0, 0, 50}, 1},   // 10
    {30, 0, 0, 3, {0, 0, 20}, 0},     // 11
    {30, 0, 0, 3, {0, 0, 20}, 0},     // 12
    {30, 0, 0, 3, {0, 0, 20}, 0},     // 13
    {30, 0, 0, 3, {0, 0, 20}, 0},     // 14
    {9999, 0, 3, 0, {0, 0, 100}, 0},  // 15
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 16
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 17
    {80, 0, 0, 1, {0, 0, 20}, 0},     // 18
    {0, 0, 0, 0, {0, 0, 0}, 0},       // 19
    {800, 0, 2, 0, {0, 0, 40}, 1},    // 20
    {400, 0, 1, 0, {0, 0, 40}, 0},    // 21
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 22
    {2000, 0, 2, 0, {60, 20, 0}, 1},  // 23
    {250, 0, 1, 3, {0, 0, 30}, 0},    // 24
    {250, 0, 1, 3, {0, 0, 30}, 0},    // 25
    {250, 0, 1, 3, {0, 0, 30}, 0},    // 26
    {250, 0, 1, 3, {0, 0, 30}, 0},    // 27
    {120, 0, 0, 1, {0, 0, 20}, 0},    // 28
};

// Missile type rows 2-3: hp, stars, reserved, playerShape, shotShape.
const MissileType kStage1MissileTypes[] = {
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},  // 2 feather
    {40, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},  // 3 second feather
};

// Its tracks: file under ".\\bgm\\" and loop start in samples (-1: none).
const BgmTrack kStage1Tracks[] = {
    {BGM_STAGE1, L"lucky_star_loop.wav", 523776},
    {BGM_BOSS1, L"spmo_blaze_loop.wav", 598912},
};

}  // namespace

// Type rows are found by offset from the first row: enemy row r sits at kStage1EnemyTypes[r - 8],
// and missile row r at kStage1MissileTypes[r - 2]. For example, the signal row 23 is index 15, the
// only entry with half sizes {60, 20} and radius 0. Adding or removing a row shifts every later
// row, so the arrays must stay gap-free from 8 to 28 and from 2 to 3. The background update and
// cue hashing use the shared no-op entries, so the background does not move.
StageDefinition gStage1Definition = {
    .timeline = Stage1Timeline,
    .music = BGM_STAGE1,
    .tracks = kStage1Tracks,
    .spawnEnemy = Stage1SpawnEnemy,
    .updateEnemy = Stage1UpdateEnemy,
    .drawEnemy = Stage1DrawEnemy,
    .destroyEnemy = Stage1DestroyEnemy,
    .firstEnemyType = 8,  // its first enemy type row
    .enemyTypes = kStage1EnemyTypes,
    .spawnMissile = Stage1SpawnMissile,
    .updateMissile = Stage1UpdateMissile,
    .drawMissile = Stage1DrawMissile,
    .destroyMissile = Stage1DestroyMissile,
    .firstMissileType = 2,  // its first missile type row
    .missileTypes = kStage1MissileTypes,
    .spawnLaser = SpawnLaser,
    .updateLaser = TestStageUpdateLaser,
    .drawLaser = TestStageDrawLaser,
    .spawnBulletTrail = SpawnBulletTrail,
    .updateBulletTrail = UpdateBulletTrail,
    .drawBulletTrail = DrawBulletTrail,
    .moveBullet = Stage1MoveBullet,
    .loadBackground = Stage1LoadBackground,
    .freeBackground = Stage1FreeBackground,
    .updateBackground = NoBackgroundStep,
    .drawBackground = Stage1DrawBackground,
    .hashBackgroundCues = NoBackgroundCues,
    .firstCutin = CUTIN_STAGE1_BOSS,
    .cutins = kStage1Cutins,
    .enemyPictures = kStage1EnemyPictures,
    .missilePictures = kStage1MissilePictures,
    .laserPictures = kStage1LaserPictures,
    .soundEffects = kStage1SoundEffects,
    .noHitTrophy = 9,
    .chainTrophy = 14,
};

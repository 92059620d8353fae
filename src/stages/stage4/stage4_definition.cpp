// Stage 4 as the play field sees it.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/run_hasher.h"
#include "play/stage_definition.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_background.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each entry gives a number, a file pattern with a two-digit index under ENEMY04, and a count. The
// entries are not in number order, and not every enemy row from 78 to 122 has a run here.
const PictureRun kStage4EnemyPictures[] = {
    {78, L"ENEMY04\\robo_mini%02d.bmp", 3},     {79, L"ENEMY04\\robo_miniS%02d.bmp", 3},
    {80, L"ENEMY04\\robo_dx%02d.bmp", 6},       {84, L"ENEMY04\\heli%02d.bmp", 3},
    {82, L"ENEMY04\\tank%02d.bmp", 4},          {104, L"ENEMY04\\plane%02d.bmp", 4},
    {105, L"ENEMY04\\airship%02d.bmp", 6},      {101, L"ENEMY04\\frog_F%02d.bmp", 11},
    {91, L"ENEMY04\\frog%02d.bmp", 21},         {102, L"ENEMY04\\bomber%02d.bmp", 3},
    {103, L"ENEMY04\\frog_missile%02d.bmp", 4}, {107, L"ENEMY04\\yuki%02d.bmp", 12},
    {110, L"ENEMY04\\dart%02d.bmp", 4},         {108, L"ENEMY04\\dice%02d.bmp", 25},
    {109, L"ENEMY04\\diceDX%02d.bmp", 2},       {111, L"ENEMY04\\card%02d.bmp", 6},
    {112, L"ENEMY04\\roulette%02d.bmp", 6},     {113, L"ENEMY04\\ball%02d.bmp", 2},
    {114, L"ENEMY04\\trump%02d.bmp", 2},        {115, L"ENEMY04\\auraball%02d.bmp", 2},
    {118, L"ENEMY04\\shifu_body%02d.bmp", 2},   {119, L"ENEMY04\\shifu_head%02d.bmp", 2},
    {120, L"ENEMY04\\shifu_arm%02d.bmp", 1},    {121, L"ENEMY04\\hammer%02d.bmp", 2},
    {122, L"ENEMY04\\shield%02d.bmp", 8},
};

// These patterns take a single-digit index (%d), unlike the enemy runs.
const PictureRun kStage4MissilePictures[] = {
    {11, L"arm0%d.bmp", 7},
    {13, L"sr_missile0%d.bmp", 5},
};

// Both laser entries use the same file pattern and the same count.
const PictureRun kStage4LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {4, L"テストレーザー%d.bmp", 5},
};

// Each entry gives a sound id, a wav file and a small number from 1 to 3. SE_STAGE_40 is the one
// the boss cut-in plays on its frame 75.
const SeFile kStage4SoundEffects[] = {
    {SE_STAGE_40, L"A5_03083.wav", 1},      {SE_STAGE_41, L"A5_04102.wav", 2},
    {SE_S4_BOING, L"ta_ta_buyon01.wav", 1}, {SE_STAGE_43, L"A5_03071.wav", 1},
    {SE_S4_EXPLOSION, L"explosion.wav", 1}, {SE_S4_BURST, L"burst00.wav", 3},
    {SE_S4_BOMB, L"bom06.wav", 3},          {SE_S4_HELICOPTER, L"nori_ge_heri_r02L.wav", 2},
};

// Adds only these two background fields to the run's hash, camera phase first. No other background
// state is added here.
void Stage4HashBackgroundCues(RunHasher* h) {
  h->Add(gStage4Background.cameraPhase);
  h->Add(gStage4Background.swayCue);
}

// Enemy type rows 78-122: hp, score, burstRings, circleStars,
// {halfWidth, halfHeight, radius}, gauge.
const EnemyType kStage4EnemyTypes[] = {
    {75, 0, 1, 0, {0, 0, 20}, 0},      // 78
    {75, 0, 1, 0, {0, 0, 20}, 0},      // 79
    {1000, 0, 1, 0, {0, 0, 40}, 1},    // 80
    {500, 0, 1, 0, {0, 0, 30}, 0},     // 81
    {500, 0, 2, 0, {0, 0, 50}, 1},     // 82
    {550, 0, 1, 0, {0, 0, 30}, 0},     // 83
    {75, 0, 1, 0, {0, 0, 20}, 0},      // 84
    {480, 0, 1, 0, {0, 0, 30}, 0},     // 85
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 86
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 87
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 88
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 89
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 90
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 91
    {5400, 0, 3, 0, {0, 0, 80}, 1},    // 92
    {1600, 0, 3, 0, {100, 30, 0}, 1},  // 93
    {1600, 0, 3, 0, {100, 30, 0}, 1},  // 94
    {600, 0, 2, 0, {0, 0, 50}, 0},     // 95
    {600, 0, 2, 0, {0, 0, 50}, 0},     // 96
    {600, 0, 0, 5, {0, 0, 50}, 0},     // 97
    {600, 0, 0, 5, {0, 0, 50}, 0},     // 98
    {600, 0, 0, 5, {0, 0, 50}, 0},     // 99
    {600, 0, 0, 5, {0, 0, 50}, 0},     // 100
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 101
    {300, 0, 1, 0, {0, 0, 30}, 0},     // 102
    {50, 0, 0, 1, {0, 0, 20}, 0},      // 103
    {120, 0, 1, 0, {0, 0, 20}, 0},     // 104
    {500, 0, 2, 0, {0, 0, 50}, 1},     // 105
    {120, 0, 1, 0, {0, 0, 15}, 0},     // 106
    {10000, 0, 4, 0, {0, 0, 20}, 1},   // 107
    {120, 0, 0, 1, {0, 0, 20}, 0},     // 108
    {640, 0, 2, 0, {0, 0, 60}, 1},     // 109
    {120, 0, 0, 1, {0, 0, 20}, 0},     // 110
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 111
    {1200, 0, 2, 0, {0, 0, 50}, 1},    // 112
    {90, 0, 0, 1, {0, 0, 20}, 0},      // 113
    {80, 0, 0, 0, {0, 0, 2}, 0},       // 114
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 115
    {120, 0, 1, 0, {0, 0, 20}, 0},     // 116
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 117
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 118
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 119
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 120
    {0, 0, 0, 0, {0, 0, 0}, 0},        // 121
    {300, 0, 0, 0, {0, 0, 40}, 0},     // 122
};

// Missile type rows 11-13: hp, stars, reserved, playerShape, shotShape.
const MissileType kStage4MissileTypes[] = {
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},  // 11 arm
    {9999, 0, 0.0f, {0, 0, 0}, {0, 0, 0}},  // 12 invisible carrier, no shapes
    {70, 1, 0.0f, {0, 0, 12}, {0, 0, 20}},  // 13 homing missile
};

// Its tracks: file under ".\\bgm\\" and loop start in samples (-1: none).
const BgmTrack kStage4Tracks[] = {
    {BGM_STAGE4, L"starting.mp3", -1},
    {BGM_STAGE4_EVENT, L"loop_8.wav", -1},
    {BGM_BOSS4, L"spmo_oyh_loop.wav", 1023040},
};

}  // namespace

// Both type tables are offset by their first row: enemyTypes[k] describes type 78 + k, so index 14
// is row 92 (5400 hp), and the 45 rows end at 122. missileTypes[2] is type 13. Laser spawning and
// the bullet-trail calls use the shared functions, while laser update and draw are stage 4's own.
StageDefinition gStage4Definition = {
    .timeline = Stage4Timeline,
    .music = BGM_STAGE4,
    .tracks = kStage4Tracks,
    .spawnEnemy = Stage4SpawnEnemy,
    .updateEnemy = Stage4UpdateEnemy,
    .drawEnemy = Stage4DrawEnemy,
    .destroyEnemy = Stage4DestroyEnemy,
    .firstEnemyType = 78,  // its first enemy type row
    .enemyTypes = kStage4EnemyTypes,
    .spawnMissile = Stage4SpawnMissile,
    .updateMissile = Stage4UpdateMissile,
    .drawMissile = Stage4DrawMissile,
    .destroyMissile = Stage4DestroyMissile,
    .firstMissileType = 11,  // its first missile type row
    .missileTypes = kStage4MissileTypes,
    .spawnLaser = SpawnLaser,
    .updateLaser = Stage4UpdateLaser,
    .drawLaser = Stage4DrawLaser,
    .spawnBulletTrail = SpawnBulletTrail,
    .updateBulletTrail = UpdateBulletTrail,
    .drawBulletTrail = DrawBulletTrail,
    .moveBullet = Stage4MoveBullet,
    .loadBackground = Stage4LoadBackground,
    .freeBackground = Stage4FreeBackground,
    .updateBackground = Stage4UpdateBackground,
    .drawBackground = Stage4DrawBackground,
    .hashBackgroundCues = Stage4HashBackgroundCues,
    .firstCutin = CUTIN_STAGE4_BOSS,
    .cutins = kStage4Cutins,
    .enemyPictures = kStage4EnemyPictures,
    .missilePictures = kStage4MissilePictures,
    .laserPictures = kStage4LaserPictures,
    .soundEffects = kStage4SoundEffects,
    .noHitTrophy = 12,
    .chainTrophy = 17,
};

// Stage 3 as the play field sees it.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/run_hasher.h"
#include "play/stage_definition.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Picture runs for enemy rows: a row number, a file pattern filled in with the picture index, and
// the picture count. Each count must cover the highest index the draw code asks for. For example,
// the bat (48) has 6 pictures because DrawBat adds 3 to a 0–2 wing frame, reaching 5. The clown
// (50) has 15 because 5 × Wing (up to 10) plus a pose of up to 4 reaches 14. Rows 51 and 71 load
// the same files.
const PictureRun kStage3EnemyPictures[] = {
    {48, L"ENEMY03\\bat%02d.bmp", 6},         {50, L"ENEMY03\\pierrot%02d.bmp", 15},
    {51, L"ENEMY03\\balanceball%02d.bmp", 6}, {52, L"ENEMY03\\balloonBM%02d.bmp", 7},
    {53, L"ENEMY03\\balloonCN%02d.bmp", 8},   {54, L"ENEMY03\\balloonMG%02d.bmp", 4},
    {55, L"ENEMY03\\silkhat%02d.bmp", 5},     {56, L"ENEMY03\\silkhand%02d.bmp", 4},
    {57, L"ENEMY03\\trump%02d.bmp", 2},       {58, L"ENEMY03\\pigeon%02d.bmp", 3},
    {63, L"ENEMY03\\tento%02d.bmp", 1},       {59, L"ENEMY03\\wheel%02d.bmp", 1},
    {61, L"ENEMY03\\gondola%02d.bmp", 4},     {65, L"ENEMY03\\krila%02d.bmp", 16},
    {68, L"ENEMY03\\mirror%02d.bmp", 1},      {69, L"ENEMY03\\usadoll%02d.bmp", 18},
    {71, L"ENEMY03\\balanceball%02d.bmp", 6}, {66, L"ENEMY03\\sword%02d.bmp", 2},
    {70, L"ENEMY03\\cage%02d.bmp", 2},        {72, L"ENEMY03\\lion%02d.bmp", 2},
    {75, L"ENEMY03\\fireball%02d.bmp", 2},    {76, L"ENEMY03\\chair%02d.bmp", 5},
};

// Picture runs for missile rows, numbered to match kStage3MissileTypes (6 knife, 8 rocket, 9 large
// rocket, 10 feather). Unlike the enemy patterns, these use unpadded numbers.
const PictureRun kStage3MissilePictures[] = {
    {6, L"knife%d.bmp", 2},
    {8, L"rocket0%d.bmp", 4},
    {9, L"rocketL0%d.bmp", 5},
    {10, L"feather%d.bmp", 2},
};

// Laser picture sets 2 and 3. Stage 3's sweeping beams draw from set 3, including its pictures 5
// and 6, so that set needs its seven pictures (0–6).
const PictureRun kStage3LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

// Each entry pairs a stage sound id with its wave file. The update and destroy code plays these
// ids; for example, bats play SE_S3_WINGS, and the gondola cannon and rocket balloons play
// SE_S3_BOMB2 and SE_STAGE_39.
const SeFile kStage3SoundEffects[] = {
    {SE_S3_WINGS, L"ani_ge_tori_habataki01.wav", 2},
    {SE_STAGE_31, L"A5_04102.wav", 2},
    {SE_STAGE_32, L"A5_04116.wav", 2},
    {SE_STAGE_33, L"A5_03083.wav", 1},
    {SE_S3_FOOTSTEP, L"ani_fa_kaibutu_foot_b01.wav", 1},
    {SE_S3_ROAR, L"ani_fa_mon02.wav", 1},
    {SE_STAGE_36, L"A5_05169.wav", 1},
    {SE_S3_BOMB, L"bom06.wav", 2},
    {SE_S3_BOMB2, L"web-bom1.wav", 2},
    {SE_STAGE_39, L"A5_05165.wav", 2},
};

// Feeds the background's phase and its two cue flags into the run hasher, in this order. It is
// reached through the definition's hashBackgroundCues entry.
void Stage3HashBackgroundCues(RunHasher* h) {
  h->Add(gStage3Background.phase);
  h->Add(gStage3Background.cues.nightfall);
  h->Add(gStage3Background.cues.highView);
}

// Enemy type rows 48-77: hp, score, burstRings, circleStars,
// {halfWidth, halfHeight, radius}, gauge.
// Row 77 is filled but no spawner uses it.
const EnemyType kStage3EnemyTypes[] = {
    {75, 0, 1, 0, {0, 0, 20}, 0},     // 48
    {0, 0, 0, 0, {0, 0, 0}, 0},       // 49
    {200, 0, 1, 0, {0, 0, 25}, 0},    // 50
    {350, 0, 1, 0, {0, 0, 30}, 0},    // 51
    {100, 0, 1, 0, {0, 0, 20}, 0},    // 52
    {100, 0, 1, 0, {0, 0, 20}, 0},    // 53
    {720, 0, 2, 0, {0, 0, 50}, 1},    // 54
    {10000, 0, 3, 0, {0, 0, 50}, 1},  // 55
    {9999, 0, 2, 0, {0, 0, 0}, 1},    // 56
    {60, 0, 1, 0, {0, 0, 15}, 0},     // 57
    {60, 0, 1, 0, {0, 0, 20}, 0},     // 58
    {9999, 0, 3, 0, {0, 0, 0}, 1},    // 59
    {9999, 0, 0, 0, {0, 0, 0}, 1},    // 60
    {360, 0, 1, 0, {0, 0, 20}, 0},    // 61
    {9999, 0, 0, 0, {0, 0, 20}, 0},   // 62
    {9999, 0, 0, 0, {0, 0, 0}, 1},    // 63
    {640, 0, 2, 0, {0, 0, 60}, 1},    // 64
    {10000, 0, 4, 0, {0, 0, 20}, 1},  // 65
    {250, 0, 1, 0, {0, 0, 20}, 0},    // 66
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 67
    {1000, 0, 1, 0, {0, 0, 30}, 0},   // 68
    {200, 0, 0, 1, {0, 0, 20}, 0},    // 69
    {1000, 0, 2, 0, {0, 0, 70}, 1},   // 70
    {200, 0, 1, 0, {0, 0, 20}, 0},    // 71
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 72
    {29999, 0, 0, 0, {0, 0, 80}, 0},  // 73
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 74
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 75
    {90, 0, 1, 0, {0, 0, 20}, 0},     // 76
    {9999, 0, 0, 0, {0, 0, 0}, 0},    // 77
};

// Missile type rows 6-10: hp, stars, reserved, playerShape, shotShape.
const MissileType kStage3MissileTypes[] = {
    {30, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},   // 6 knife
    {20, 1, 0.0f, {0, 0, 8}, {0, 0, 10}},    // 7 flame
    {40, 5, 15.0f, {0, 0, 16}, {0, 0, 20}},  // 8 rocket
    {40, 1, 0.0f, {0, 0, 10}, {0, 0, 16}},   // 9 large rocket
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},   // 10 feather
};

// Its tracks: file under ".\\bgm\\" and loop start in samples (-1: none).
const BgmTrack kStage3Tracks[] = {
    {BGM_STAGE3, L"toybox_loop.wav", 1940640},
    {BGM_BOSS3, L"loop_143.wav", -1},
};

}  // namespace

// Binds stage 3's tables and entry points for the play field. The enemy and missile tables start
// at their first rows, so a row's index is its row minus that first row. For example, row 55 (hp
// 10000) sits at index 55 − 48 = 7, and the rocket, row 8, at 8 − 6 = 2. Laser spawning and all
// bullet trail work use the shared functions, while laser update and draw are the stage's own.
StageDefinition gStage3Definition = {
    .timeline = Stage3Timeline,
    .music = BGM_STAGE3,
    .tracks = kStage3Tracks,
    .spawnEnemy = Stage3SpawnEnemy,
    .updateEnemy = Stage3UpdateEnemy,
    .drawEnemy = Stage3DrawEnemy,
    .destroyEnemy = Stage3DestroyEnemy,
    .firstEnemyType = 48,  // its first enemy type row
    .enemyTypes = kStage3EnemyTypes,
    .spawnMissile = Stage3SpawnMissile,
    .updateMissile = Stage3UpdateMissile,
    .drawMissile = Stage3DrawMissile,
    .destroyMissile = Stage3DestroyMissile,
    .firstMissileType = 6,  // its first missile type row
    .missileTypes = kStage3MissileTypes,
    .spawnLaser = SpawnLaser,
    .updateLaser = Stage3UpdateLaser,
    .drawLaser = Stage3DrawLaser,
    .spawnBulletTrail = SpawnBulletTrail,
    .updateBulletTrail = UpdateBulletTrail,
    .drawBulletTrail = DrawBulletTrail,
    .moveBullet = Stage3MoveBullet,
    .loadBackground = Stage3LoadBackground,
    .freeBackground = Stage3FreeBackground,
    .updateBackground = Stage3UpdateBackground,
    .drawBackground = Stage3DrawBackground,
    .hashBackgroundCues = Stage3HashBackgroundCues,
    .firstCutin = CUTIN_STAGE3_BOSS,
    .cutins = kStage3Cutins,
    .enemyPictures = kStage3EnemyPictures,
    .missilePictures = kStage3MissilePictures,
    .laserPictures = kStage3LaserPictures,
    .soundEffects = kStage3SoundEffects,
    .noHitTrophy = 11,
    .chainTrophy = 16,
};

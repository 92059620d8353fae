// Stage 5 as the play field sees it.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/run_hasher.h"
#include "play/stage_definition.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each entry gives a picture-set row, a file pattern under the enemy picture folder and how many
// pictures to load; a pattern with %02d or %d is numbered from its count, and a plain name loads
// one file. Row 148 is listed four times, one line per colour with four pictures each. Rows such
// as 130, 135, 137 and 142 list no pictures here.
const PictureRun kStage5EnemyPictures[] = {
    {123, L"ENEMY05\\ufo_mini%02d.bmp", 13},    {124, L"ENEMY05\\ufo_miniH%02d.bmp", 4},
    {125, L"ENEMY05\\ufo_mid%02d.bmp", 6},      {126, L"ENEMY05\\ufo_bit%02d.bmp", 7},
    {138, L"ENEMY05\\rocketH%02d.bmp", 5},      {139, L"ENEMY05\\rocketB%02d.bmp", 6},
    {140, L"ENEMY05\\rocketL%02d.bmp", 3},      {131, L"ENEMY05\\shuttle00.bmp", 1},
    {132, L"ENEMY05\\shuttle_rocket00.bmp", 1}, {133, L"ENEMY05\\shuttle_tank00.bmp", 1},
    {127, L"ENEMY05\\ufo_dx%02d.bmp", 7},       {128, L"ENEMY05\\ufo_arm00.bmp", 1},
    {129, L"ENEMY05\\ufo_hand00.bmp", 1},       {134, L"ENEMY05\\meteo%d.bmp", 9},
    {136, L"ENEMY05\\satellite%02d.bmp", 7},    {141, L"ENEMY05\\swb%02d.bmp", 15},
    {144, L"ENEMY05\\marble%02d.bmp", 8},       {145, L"ENEMY05\\marbleG%02d.bmp", 8},
    {146, L"ENEMY05\\marbleB%02d.bmp", 8},      {147, L"ENEMY05\\marbleR%02d.bmp", 8},
    {148, L"ENEMY05\\candyB%02d.bmp", 4},       {148, L"ENEMY05\\candyR%02d.bmp", 4},
    {148, L"ENEMY05\\candyY%02d.bmp", 4},       {148, L"ENEMY05\\candyG%02d.bmp", 4},
    {143, L"ENEMY05\\gold%02d.bmp", 16},        {150, L"ENEMY05\\chocolate%02d.bmp", 4},
    {152, L"ENEMY05\\ice%02d.bmp", 10},
};

// Missile picture set 15 matches missile type row 15, the aura ball; its two numbered pictures are
// loaded from the pattern.
const PictureRun kStage5MissilePictures[] = {
    {15, L"auraball0%d.bmp", 2},
};

// Laser rows pair with patterns of five numbered pictures each; rows 2 and 8 name the same
// pattern, as do rows 5 and 6, so each row in a pair gets the same pictures.
const PictureRun kStage5LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5}, {5, L"stllaser0%d.bmp", 5},      {6, L"stllaser0%d.bmp", 5},
    {7, L"laser_red%d.bmp", 5},      {8, L"テストレーザー%d.bmp", 5}, {9, L"laser_green%d.bmp", 5},
};

// Each sound id is bound to a wave file with the count the play field receives alongside it; the
// ids themselves come from the stage 5 sound header.
const SeFile kStage5SoundEffects[] = {
    {SE_S5_ROCK, L"rock.wav", 2},
    {SE_S5_BOOM, L"boom.wav", 2},
    {SE_STAGE_51, L"A5_03071.wav", 1},
    {SE_S5_BOMB, L"bom06.wav", 3},
    {SE_S5_SWEEP, L"synth-sweep2.wav", 1},
    {SE_S5_BOING, L"ta_ta_buyon01.wav", 1},
    {SE_S5_SHIP, L"nori_mi_ship_go.wav", 1},
    {SE_STAGE_57, L"A5_05165.wav", 2},
};

// Feeds the run hash the background values that shape play and drawing, so the hash of a run
// reflects where the background stands.
void Stage5HashBackgroundCues(RunHasher* h) {
  // Phase and timer together place the background in its sequence.
  h->Add(gStage5Background.phase);
  h->Add(gStage5Background.timer);
  // The same cityAlpha also drives the ship's tint in the draw code, white at full city light and
  // orange as it fades.
  h->Add(gStage5Background.cityAlpha);
}

// Enemy type rows 123-154: hp, score, burstRings, circleStars,
// {halfWidth, halfHeight, radius}, gauge.
const EnemyType kStage5EnemyTypes[] = {
    {75, 0, 1, 0, {0, 0, 20}, 0},      // 123
    {75, 0, 1, 0, {0, 0, 20}, 0},      // 124
    {720, 0, 1, 0, {0, 0, 40}, 1},     // 125
    {200, 0, 0, 3, {0, 0, 10}, 0},     // 126
    {4000, 0, 1, 0, {0, 0, 50}, 1},    // 127
    {9999, 0, 1, 0, {0, 0, 0}, 1},     // 128
    {500, 0, 2, 0, {0, 0, 30}, 1},     // 129
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 130
    {500, 0, 3, 0, {0, 0, 40}, 1},     // 131
    {350, 0, 2, 0, {0, 0, 50}, 0},     // 132
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 133
    {120, 0, 1, 0, {0, 0, 40}, 0},     // 134
    {0, 0, 0, 0, {0, 0, 0}, 0},        // 135
    {540, 0, 2, 0, {0, 0, 40}, 1},     // 136
    {360, 0, 1, 0, {0, 0, 30}, 0},     // 137
    {1200, 0, 3, 0, {40, 120, 0}, 1},  // 138
    {800, 0, 2, 0, {50, 80, 0}, 1},    // 139
    {800, 0, 2, 0, {50, 80, 0}, 1},    // 140
    {10000, 0, 4, 0, {0, 0, 20}, 1},   // 141
    {200, 0, 1, 0, {0, 0, 20}, 0},     // 142
    {120, 0, 0, 1, {0, 0, 20}, 0},     // 143
    {300, 0, 0, 3, {0, 0, 20}, 0},     // 144
    {300, 0, 0, 3, {0, 0, 20}, 0},     // 145
    {300, 0, 0, 3, {0, 0, 20}, 0},     // 146
    {300, 0, 0, 3, {0, 0, 20}, 0},     // 147
    {100, 0, 0, 1, {0, 0, 15}, 0},     // 148
    {300, 0, 0, 3, {0, 0, 24}, 0},     // 149
    {100, 0, 0, 2, {0, 0, 18}, 0},     // 150
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 151
    {200, 0, 0, 3, {0, 0, 30}, 0},     // 152
    {9999, 0, 0, 0, {0, 0, 0}, 0},     // 153
    {500, 0, 1, 5, {0, 0, 50}, 0},     // 154
};

// Missile type rows 14-15: hp, stars, reserved, playerShape, shotShape.
const MissileType kStage5MissileTypes[] = {
    {20, 1, 0.0f, {0, 0, 8}, {0, 0, 10}},     // 14 flame
    {150, 3, 10.0f, {0, 0, 10}, {0, 0, 10}},  // 15 aura ball
};

// Its tracks: file under ".\\bgm\\" and loop start in samples (-1: none).
const BgmTrack kStage5Tracks[] = {
    {BGM_STAGE5, L"pelk_dreamland_loop.wav", -1},
    {BGM_STAGE5_EVENT, L"st008.mp3", -1},
    {BGM_BOSS5, L"pelk_return_to_the_earth_loop.wav", 2299456},
    {BGM_FINAL_BOSS, L"pelk_comeback_loop.wav", 2769216},
};

}  // namespace

// Bundles every stage 5 hook and table for the play field. Laser spawning and all bullet trail
// hooks are shared, while laser update and draw are the stage's own. The type tables start at the
// row given by firstEnemyType and firstMissileType, matching their comments: with enemy rows
// starting at 123, type 138 is entry 15 of kStage5EnemyTypes, {1200, 0, 3, 0, {40, 120, 0}, 1},
// and missile type 15 is entry 1 of kStage5MissileTypes, the aura ball. The music field names the
// stage track, which also heads kStage5Tracks.
StageDefinition gStage5Definition = {
    .timeline = Stage5Timeline,
    .music = BGM_STAGE5,
    .tracks = kStage5Tracks,
    .spawnEnemy = Stage5SpawnEnemy,
    .updateEnemy = Stage5UpdateEnemy,
    .drawEnemy = Stage5DrawEnemy,
    .destroyEnemy = Stage5DestroyEnemy,
    .firstEnemyType = 123,  // its first enemy type row
    .enemyTypes = kStage5EnemyTypes,
    .spawnMissile = Stage5SpawnMissile,
    .updateMissile = Stage5UpdateMissile,
    .drawMissile = Stage5DrawMissile,
    .destroyMissile = Stage5DestroyMissile,
    .firstMissileType = 14,  // its first missile type row
    .missileTypes = kStage5MissileTypes,
    .spawnLaser = SpawnLaser,
    .updateLaser = Stage5UpdateLaser,
    .drawLaser = Stage5DrawLaser,
    .spawnBulletTrail = SpawnBulletTrail,
    .updateBulletTrail = UpdateBulletTrail,
    .drawBulletTrail = DrawBulletTrail,
    .moveBullet = Stage5MoveBullet,
    .loadBackground = Stage5LoadBackground,
    .freeBackground = Stage5FreeBackground,
    .updateBackground = Stage5UpdateBackground,
    .drawBackground = Stage5DrawBackground,
    .hashBackgroundCues = Stage5HashBackgroundCues,
    .firstCutin = CUTIN_FINAL_FIRST,
    .cutins = kStage5Cutins,
    .enemyPictures = kStage5EnemyPictures,
    .missilePictures = kStage5MissilePictures,
    .laserPictures = kStage5LaserPictures,
    .soundEffects = kStage5SoundEffects,
    .noHitTrophy = 13,
    .chainTrophy = 18,
};

// Stage 4 as the play field sees it.
#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/run_hasher.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each entry pairs a number with a numbered file pattern under ENEMY04 and how many pictures
// follow that pattern; the numbers are listed out of order.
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

// The missile pictures use the same entry shape as the enemy pictures, with single-digit file
// numbers.
const PictureRun kStage4MissilePictures[] = {
    {11, L"arm0%d.bmp", 7},
    {13, L"sr_missile0%d.bmp", 5},
};

// Both entries name the same file pattern and count, so the files are loaded under two numbers.
const PictureRun kStage4LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {4, L"テストレーザー%d.bmp", 5},
};

// Each sound id is paired with its wave file and a small count.
const SeFile kStage4SoundEffects[] = {
    {SE_STAGE_40, L"A5_03083.wav", 1},      {SE_STAGE_41, L"A5_04102.wav", 2},
    {SE_S4_BOING, L"ta_ta_buyon01.wav", 1}, {SE_STAGE_43, L"A5_03071.wav", 1},
    {SE_S4_EXPLOSION, L"explosion.wav", 1}, {SE_S4_BURST, L"burst00.wav", 3},
    {SE_S4_BOMB, L"bom06.wav", 3},          {SE_S4_HELICOPTER, L"nori_ge_heri_r02L.wav", 2},
};

// Feeds the stage 4 background globals to the run hasher, camera phase first, so both take part in
// the run's hash.
void Stage4HashBackgroundCues(RunHasher* h) {
  h->Add(gStage4CameraPhase);
  h->Add(gStage4BackgroundCue);
}

}  // namespace

// The initialisation is positional, so this order must follow the order of StageDefinition's
// members. Laser spawning and the three bullet trail steps are the shared ones; every other step
// is stage 4's own.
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
    Stage4HashBackgroundCues,
    kStage4EnemyPictures,
    kStage4MissilePictures,
    kStage4LaserPictures,
    kStage4SoundEffects,
};

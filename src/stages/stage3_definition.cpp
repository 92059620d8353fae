// Stage 3 as the play field sees it.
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

// Each run pairs a picture-set number with a file pattern and a third value; the balance-ball
// pattern is listed twice, under 51 and 71, so both numbers draw the same pictures.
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

// Unlike the enemy runs, these patterns use a plain %d, so their numbers are not zero-padded to
// two digits.
const PictureRun kStage3MissilePictures[] = {
    {6, L"knife%d.bmp", 2},
    {8, L"rocket0%d.bmp", 4},
    {9, L"rocketL0%d.bmp", 5},
    {10, L"feather%d.bmp", 2},
};

const PictureRun kStage3LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

// One row per stage-3 slot from stage3_sounds.h, in slot order 30 to 39, each naming the file that
// fills that slot.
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

// Feeds the background's phase, nightfall and high-view cues into the run hash, so two runs only
// hash alike if the timeline set these cues the same way.
void Stage3HashBackgroundCues(RunHasher* h) {
  h->Add(gStage3BackgroundPhase);
  h->Add(gStage3BackgroundCues.nightfall);
  h->Add(gStage3BackgroundCues.highView);
}

}  // namespace

// The entries are filled by position, so their order must match the fields of StageDefinition.
// Lasers and bullet trails spawn through the shared SpawnLaser and SpawnBulletTrail, and only the
// laser's update and draw are stage 3's own.
StageDefinition gStage3Definition = {
    Stage3Timeline,
    BGM_STAGE3,
    Stage3SpawnEnemy,
    Stage3UpdateEnemy,
    Stage3DrawEnemy,
    Stage3DestroyEnemy,
    Stage3SpawnMissile,
    Stage3UpdateMissile,
    Stage3DrawMissile,
    Stage3DestroyMissile,
    SpawnLaser,
    Stage3UpdateLaser,
    Stage3DrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage3LoadBackground,
    Stage3FreeBackground,
    Stage3UpdateBackground,
    Stage3DrawBackground,
    Stage3HashBackgroundCues,
    kStage3EnemyPictures,
    kStage3MissilePictures,
    kStage3LaserPictures,
    kStage3SoundEffects,
};

// Stage 2 as the play field sees it.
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

// Each run pairs a number with a file-name pattern and a count; the patterns with a %02d or %d
// field name numbered series, while the single files have a count of 1.
const PictureRun kStage2EnemyPictures[] = {
    {29, L"ENEMY02\\crow%02d.bmp", 9},       {30, L"ENEMY02\\butterfly%02d.bmp", 12},
    {34, L"ENEMY02\\flowerpot%02d.bmp", 14}, {36, L"ENEMY02\\tree%02d.bmp", 4},
    {39, L"ENEMY02\\apple%02d.bmp", 9},      {42, L"ENEMY02\\kyosuke%02d.bmp", 12},
    {43, L"ENEMY02\\thorn%02d.bmp", 2},      {45, L"ENEMY02\\flower.bmp", 1},
    {46, L"ENEMY02\\flowerL.bmp", 1},        {47, L"ENEMY02\\petal%02d.bmp", 2},
};

const PictureRun kStage2MissilePictures[] = {
    {4, L"featherBk%d.bmp", 2},
    {5, L"apple0%d.bmp", 9},
};

const PictureRun kStage2LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

// The slot ids come from stage2_sounds.h, matching the names the stage content plays them by.
const SeFile kStage2SoundEffects[] = {
    {SE_STAGE_27, L"A5_05165.wav", 2},
    {SE_S2_CROW, L"CrowA@08.wav", 2},
    {SE_S2_CLOTH, L"ClothC@16.wav", 1},
};

// Adds the plaza cue to the run hash, so two runs whose cue differs give different hashes.
void Stage2HashBackgroundCues(RunHasher* h) { h->Add(gStage2PlazaCue); }

}  // namespace

// Filled by position, so the order must follow StageDefinition's field order; lasers use the
// shared spawn with the stage's update and draw, and bullet trails are wholly shared.
StageDefinition gStage2Definition = {
    Stage2Timeline,
    BGM_STAGE2,
    Stage2SpawnEnemy,
    Stage2UpdateEnemy,
    Stage2DrawEnemy,
    Stage2DestroyEnemy,
    Stage2SpawnMissile,
    Stage2UpdateMissile,
    Stage2DrawMissile,
    Stage2DestroyMissile,
    SpawnLaser,
    Stage2UpdateLaser,
    Stage2DrawLaser,
    SpawnBulletTrail,
    UpdateBulletTrail,
    DrawBulletTrail,
    Stage2LoadBackground,
    Stage2FreeBackground,
    Stage2UpdateBackground,
    Stage2DrawBackground,
    Stage2HashBackgroundCues,
    kStage2EnemyPictures,
    kStage2MissilePictures,
    kStage2LaserPictures,
    kStage2SoundEffects,
};

// Stage 1 as the play field sees it. It fires no laser and shares the test
// stage's laser steps; its background does not move.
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

// Each run pairs a picture id with a file name pattern and a count; the %02d patterns take a
// two-digit number, while rail.bmp has none and a count of 1. The entries are not sorted by id,
// since 8 comes last.
const PictureRun kStage1EnemyPictures[] = {
    {9, L"ENEMY01\\chicken%02d.bmp", 6},    {10, L"ENEMY01\\chickenDX%02d.bmp", 5},
    {11, L"ENEMY01\\hiyokoY%02d.bmp", 4},   {12, L"ENEMY01\\hiyokoG%02d.bmp", 4},
    {13, L"ENEMY01\\hiyokoB%02d.bmp", 4},   {14, L"ENEMY01\\hiyokoP%02d.bmp", 4},
    {15, L"ENEMY01\\BigHiyoko%02d.bmp", 3}, {18, L"ENEMY01\\egg%02d.bmp", 4},
    {20, L"ENEMY01\\train%02d.bmp", 3},     {22, L"ENEMY01\\rail.bmp", 1},
    {23, L"ENEMY01\\signal%02d.bmp", 6},    {24, L"ENEMY01\\box%02d.bmp", 5},
    {28, L"ENEMY01\\cd%02d.bmp", 5},        {8, L"ENEMY01\\syura%02d.bmp", 9},
};

// Ids 2 and 3 match kFeather and kCurvedFeather in stage1_missiles.cpp, the only types
// Stage1DrawMissile draws.
const PictureRun kStage1MissilePictures[] = {
    {2, L"feather%d.bmp", 2},
    {3, L"featherBr%d.bmp", 2},
};

const PictureRun kStage1LaserPictures[] = {
    {2, L"テストレーザー%d.bmp", 5},
    {3, L"lionLaser0%d.bmp", 7},
};

// Fills the four slots that stage1_sounds.h names; LandBlock plays the boing slot and LandBody
// plays the footstep slot.
const SeFile kStage1SoundEffects[] = {
    {SE_S1_BOING, L"ta_ta_buyon01.wav", 2},
    {SE_S1_FOOTSTEP, L"ani_fa_kaibutu_foot_b01.wav", 1},
    {SE_STAGE_25, L"A5_05165.wav", 3},
    {SE_S1_SPARKLE, L"web-kirarinmoog2.wav", 1},
};

}  // namespace

// Positional aggregate initialization: each entry must stay in StageDefinition's member order,
// because two steps with the same signature swapped would still compile.
StageDefinition gStage1Definition = {
    Stage1Timeline,     BGM_STAGE1,           Stage1SpawnEnemy,       Stage1UpdateEnemy,    Stage1DrawEnemy,
    Stage1DestroyEnemy, Stage1SpawnMissile,   Stage1UpdateMissile,    Stage1DrawMissile,    Stage1DestroyMissile,
    SpawnLaser,         TestStageUpdateLaser, TestStageDrawLaser,     SpawnBulletTrail,     UpdateBulletTrail,
    DrawBulletTrail,    Stage1LoadBackground, Stage1FreeBackground,   NoBackgroundStep,     Stage1DrawBackground,
    NoBackgroundCues,   kStage1EnemyPictures, kStage1MissilePictures, kStage1LaserPictures, kStage1SoundEffects,
};

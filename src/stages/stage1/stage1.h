// Stage 1, the toy room: what its enemy files share. Spawn codes, the type
// rows and picture sets, the behaviours the update dispatches to and its
// own steps; the steps every stage shares are in stage_common.h.
#pragma once

#include "play/enemies.h"
#include "presentation/cutins.h"
#include "stages/stage_common.h"

// ---- the steps its record holds (stage1_definition.cpp) --------------------------

int Stage1SpawnEnemy(int code);
bool Stage1UpdateEnemy(Enemy* enemy);
void Stage1DrawEnemy(Enemy* enemy);
bool Stage1DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage1Timeline();

// Its boss cut-in (stage1_cutin.cpp), number 0 among every stage's.
constexpr int CUTIN_STAGE1_BOSS = 0;
extern const CutinFunctions kStage1Cutins[1];

// Spawn codes (the stored code of a record where it differs is noted).
constexpr int S1_CHICKEN = 100;
constexpr int S1_BIG_CHICKEN = 200;
constexpr int S1_TRAIN_FROM_LEFT = 400;   // the engine's stored code
constexpr int S1_TRAIN_FROM_RIGHT = 401;  // stored as 400
constexpr int S1_TRAIN_CAR = 410;
constexpr int S1_RAIL = 450;
constexpr int S1_SIGNAL = 500;
constexpr int S1_BOSS = 1000;  // first form; re-coded to 1100 and 1500
constexpr int S1_BOSS_SECOND = 1100;
constexpr int S1_BOSS_THIRD = 1500;
constexpr int S1_GIANT_CHICK = 2000;  // the root; shadow 2010 and body 2020
constexpr int S1_GIANT_SHADOW = 2010;
constexpr int S1_GIANT_BODY = 2020;
constexpr int S1_CHICK = 2100;           // placed and re-coded by the spawner effects
constexpr int S1_CHICK_AT_FRONT = 2101;  // stored as 2100
constexpr int S1_FALLING_CHICK = 2200;
constexpr int S1_BOUNCING_CHICK = 2300;
constexpr int S1_BLOCK = 3000;  // 3000..3003, stored as 3000
constexpr int S1_DISC = 3100;

// Type rows.
constexpr int S1_ROW_BOSS = 8;
constexpr int S1_ROW_CHICKEN = 9;
constexpr int S1_ROW_BIG_CHICKEN = 10;
constexpr int S1_ROW_CHICK_FIRST = 11;  // 11..14, one per colour
constexpr int S1_ROW_CHICK_LAST = 14;
constexpr int S1_ROW_GIANT_BODY = 15;
constexpr int S1_ROW_GIANT_SHADOW = 16;
constexpr int S1_ROW_GIANT_ROOT = 17;
constexpr int S1_ROW_ENGINE = 20;
constexpr int S1_ROW_CAR = 21;
constexpr int S1_ROW_RAIL = 22;
constexpr int S1_ROW_SIGNAL = 23;
constexpr int S1_ROW_BLOCK_FIRST = 24;  // 24..27, one per colour
constexpr int S1_ROW_BLOCK_LAST = 27;
constexpr int S1_ROW_DISC = 28;

// ---- behaviours (each returns false when the record leaves by itself) ------------

bool UpdateChicken(Enemy* e);
bool UpdateBigChicken(Enemy* e);
bool UpdateTrainEngine(Enemy* e);
bool UpdateTrainCar(Enemy* e);
bool UpdateRail(Enemy* e);
bool UpdateSignal(Enemy* e);
bool UpdateFallingChick(Enemy* e);
bool UpdateBouncingChick(Enemy* e);
bool UpdateDisc(Enemy* e);
bool UpdateToyBlock(Enemy* e);
void UpdateStage1Boss(Enemy* boss);
void UpdateGiantChickRoot(Enemy* root);
void UpdateGiantChickShadow(Enemy* shadow);
void UpdateGiantChickBody(Enemy* body);

// Spawns of the boss record (front, index 0) and of the giant chick's three records (appended).
int SpawnStage1Boss();
int SpawnGiantChick();
// The destroy function's entry for the boss row: the break chain of its forms.
bool DestroyStage1Boss(Enemy* boss, DestroyCause cause);
void DrawStage1Boss(const Enemy* boss, int x, int y);

// ---- stage 1's own steps ---------------------------------------------------------

// Spawns through the stage's own spawn function; the record at the returned index, or null.
Enemy* SpawnStage1Enemy(int code);

// ---- timeline ------------------------------------------------------------------

// The events of wave sections 2 to 4 for the current section frame.
void RunStage1WaveSection();
// The end of section 4: the boss comes down while the first conversation runs.
void EnterStage1Boss();

// Stage 2, the promenade: spawn codes, type rows and the behaviours that the
// stage's update dispatches to. The small steps shared with stage 1 (aiming,
// facing, legs, sparkle bursts) come from stage1.h.
#pragma once

#include "play/enemies.h"
#include "presentation/cutins.h"

// ---- the steps its record holds (stage2_definition.cpp) --------------------------

int Stage2SpawnEnemy(int code);
bool Stage2UpdateEnemy(Enemy* enemy);
void Stage2DrawEnemy(Enemy* enemy);
bool Stage2DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage2Timeline();

// Its boss cut-in (stage2_cutin.cpp), number 1 among every stage's.
constexpr int CUTIN_STAGE2_BOSS = 1;
extern const CutinFunctions kStage2Cutins[1];

// Spawn codes (the stored code of a record where it differs is noted).
constexpr int S2_CROW = 100;  // the timeline may re-code it to 150 or 160
constexpr int S2_CROW_FROM_SIDE = 150;
constexpr int S2_CROW_FROM_BELOW = 160;
constexpr int S2_BUTTERFLY = 200;      // 200..203, stored as 200
constexpr int S2_POT = 500;            // unshootable
constexpr int S2_POT_AT_FRONT = 510;   // stored as 500
constexpr int S2_POT_SHOOTABLE = 550;  // stored as 500
constexpr int S2_TREE = 600;
constexpr int S2_MID_BOSS = 900;  // with its crown part (code 0)
constexpr int S2_APPLE = 950;
constexpr int S2_BOSS = 1000;  // entry; re-coded to 1100, 1200, 1300
constexpr int S2_BOSS_FIRST = 1100;
constexpr int S2_BOSS_SECOND = 1200;
constexpr int S2_BOSS_THIRD = 1300;
constexpr int S2_THORN = 2000;
constexpr int S2_CURLING_THORN = 2009;  // a thorn re-coded by the third form
constexpr int S2_VINE = 2050;
constexpr int S2_SPINNING_FLOWER = 2100;
constexpr int S2_LARGE_FLOWER = 2200;
constexpr int S2_PETAL = 3000;

// Type rows (and picture sets).
constexpr int S2_ROW_CROW = 29;
constexpr int S2_ROW_BUTTERFLY_FIRST = 30;  // 30..33, one per colour
constexpr int S2_ROW_BUTTERFLY_LAST = 33;
constexpr int S2_ROW_POT = 34;
constexpr int S2_ROW_POT_SHOOTABLE = 35;
constexpr int S2_ROW_TREE = 36;
constexpr int S2_ROW_MID_BOSS = 37;
constexpr int S2_ROW_MID_BOSS_CROWN = 38;
constexpr int S2_ROW_APPLE = 39;
constexpr int S2_ROW_BOSS = 42;
constexpr int S2_ROW_THORN = 43;
constexpr int S2_ROW_VINE = 44;
constexpr int S2_ROW_SPINNING_FLOWER = 45;
constexpr int S2_ROW_LARGE_FLOWER = 46;
constexpr int S2_ROW_PETAL = 47;

// ---- behaviours (each returns false when the record leaves by itself) ------------

bool UpdateCrow(Enemy* e);
bool UpdateButterfly(Enemy* e);
bool UpdateFlowerpot(Enemy* e);
bool UpdateTree(Enemy* e);
void UpdateStage2MidBoss(Enemy* midBoss);
bool UpdateThrownApple(Enemy* e);
void UpdateStage2Boss(Enemy* boss);
bool UpdateThorn(Enemy* e);
bool UpdateVine(Enemy* e);
bool UpdateSpinningFlower(Enemy* e);
bool UpdateLargeFlower(Enemy* e);
bool UpdatePetal(Enemy* e);

// The mid-boss and its crown (appended; the mid-boss's index) and the boss (front, index 0).
int SpawnStage2MidBoss();
int SpawnStage2Boss();
// The destroy function's entry for the boss row: the break chain of its forms.
bool DestroyStage2Boss(Enemy* boss, DestroyCause cause);

// ---- shared steps --------------------------------------------------------------

// Spawns through the stage's own spawn function; the record at the returned index, or null.
Enemy* SpawnStage2Enemy(int code);
// Advances by `speed` along `heading`.
void Advance(Enemy* e, float speed, float heading);
// One circle hit zone of the given radius on the enemy (contact damage).
void Stage2ContactZone(const Enemy* e, float radius);
// A thorn rising from (x, 300) with its smoke and its short caution sign.
void CallThornFromBelow(float x);

// ---- timeline ------------------------------------------------------------------

// The events of wave sections 2 and 4 for the current section frame (section 4
// ends in the boss entry).
void RunStage2FirstWaves();
void RunStage2SecondWaves();
// Section 13: the mid-boss, the falling pot pairs, and the way on to section 4.
void RunStage2MidBossSection();

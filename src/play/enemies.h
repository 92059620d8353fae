// The enemy framework: every enemy, boss form and boss part is one Enemy
// record in gEnemies. The stage content reaches its enemies only through the
// four per-stage function tables; the framework updates, poses, draws,
// rewards and removes them.
//
// gEnemies is addressed by index: a spawn appends at the end or inserts at
// the front (shifting every index), and an erase closes the gap. The records
// live in a deque so that their addresses survive insertion at either end: a
// behaviour that spawns while it holds its own record stays sound. Erasing
// happens only in the framework's loops, between callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "app/maths.h"

constexpr int ENEMY_ID_ALL = 10;    // "every owner" in the cancel operations
constexpr int ENEMY_ID_BOSS = 11;   // every record of the current boss or mid-boss
constexpr int ENEMY_TYPE_COUNT = 155;
constexpr int ENEMY_CHILD_SLOTS = 5;
constexpr int ENEMY_LAYER_COUNT = 4;

// The cause passed to the stage destroy functions.
enum DestroyCause : int32_t {
  DESTROY_KILLED = 0,        // shot down, link damage or a field clear: rewards are paid
  DESTROY_WITH_PARENT = 1,   // a part whose parent is gone: no rewards
};

struct Enemy {
  int32_t id;
  int32_t groupKey;
  int32_t type;        // row of gEnemyTypes and index of the picture set
  int32_t layer;       // draw layer 0..3
  int32_t age;
  int32_t code;        // spawn code; boss forms re-code the same record
  int32_t stateFrame;
  int32_t state;
  int32_t subState;
  uint8_t side;
  Point pos;
  int32_t hp;
  int32_t maxHp;
  uint8_t bossPart;    // shot damage goes to the record with id 11
  uint8_t gauge;
  uint8_t gaugeAlways;
  int32_t gaugePlace;  // 1 above, 2 below
  float angle;
  float baseAngle;
  float scale;
  float alpha;
  float speed;
  float auxValue;
  HitShape shape;
  uint8_t hittable;
  int32_t hitFlash;
  uint8_t armoured;
  int32_t partMode;    // PartMode
  int32_t curveTime;
  int32_t parentId;
  int32_t childIds[ENEMY_CHILD_SLOTS];
  Point pivot;
  Point mount;
  int32_t linkId;
};

extern std::deque<Enemy> gEnemies;

// Per-stage function tables, indexed by gStageIndex.
using EnemySpawnFunction = int (*)(int code);            // index of the first new record
using EnemyUpdateFunction = bool (*)(Enemy* enemy);      // false removes the record
using EnemyDrawFunction = void (*)(Enemy* enemy);
using EnemyDestroyFunction = bool (*)(Enemy* enemy, DestroyCause cause);  // true erases

constexpr int ENEMY_STAGE_COUNT = 6;
extern EnemySpawnFunction gStageSpawnTable[ENEMY_STAGE_COUNT];
extern EnemyUpdateFunction gStageUpdateTable[ENEMY_STAGE_COUNT];
extern EnemyDrawFunction gStageDrawTable[ENEMY_STAGE_COUNT];
extern EnemyDestroyFunction gStageDestroyTable[ENEMY_STAGE_COUNT];

// One picture array per type row, filled per stage.
using EnemyImageSet = std::array<std::vector<int>, ENEMY_TYPE_COUNT>;
extern EnemyImageSet gEnemyImages;

// Fills the four per-stage tables and the enemy type table; once at start-up.
void InitEnemyTables();

void UpdateEnemies();
void DrawEnemyLayer(int layer);

int FindEnemyIndexById(int id);
Enemy* FindEnemyById(int id);
Enemy* FindEnemyByType(int type);
Enemy* FindType138EnemyByKey(int key);
int CountType10Enemies();

void AwardEnemyKill(Enemy* e, DestroyCause cause);
void RemoveOrphanParts();
void KillBossByLinkDamage();
void RemoveChildEnemies(int parentId);
void RaiseLinkDamageLevel();
void CaptureRbits(Enemy* e, const HitShape* shape);

void LoadEnemyImages(int stageIndex);
void FreeEnemyImages();

// ---- helpers for the spawn functions and the framework's loops -------------

// A record as every spawn function starts it: the type row's hit points,
// shape and gauge, angle pi/2, scale and alpha 1, hittable; every other field 0.
Enemy MakeEnemyRecord(int id, int type, int code, int layer);
// The next ordinary enemy id (gEnemyIdCounter + 1) and group key.
int NextEnemyId();
int NextEnemyGroupKey();
// Appends a record; returns its index.
int AppendEnemy(const Enemy& record);
// Inserts a record at the front (index 0), shifting every other index by one.
void InsertEnemyAtFront(const Enemy& record);
// Erases the record at the index, closing the gap.
void EraseEnemyAt(int index);
// The current index of a record by its address, or -1 once it has been
// erased. Looks at `hint` and just after it first.
int FindEnemyIndexByAddress(const Enemy* e, int hint);
// Calls the current stage's destroy function with the record (none outside stages 0..5).
bool CallStageDestroy(Enemy* e, DestroyCause cause);

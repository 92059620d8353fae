// The functions that each stage puts into its record (stageN_definition.cpp,
// listed by stages/stage_registry.cpp): spawn, update, draw and destroy of
// its enemies, and its timeline. Index 0 is the test stage.
#pragma once

#include "play/enemies.h"

int TestStageSpawnEnemy(int code);
bool TestStageUpdateEnemy(Enemy* enemy);
void TestStageDrawEnemy(Enemy* enemy);
bool TestStageDestroyEnemy(Enemy* enemy, DestroyCause cause);
bool TestStageTimeline();

int Stage1SpawnEnemy(int code);
bool Stage1UpdateEnemy(Enemy* enemy);
void Stage1DrawEnemy(Enemy* enemy);
bool Stage1DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage1Timeline();

int Stage2SpawnEnemy(int code);
bool Stage2UpdateEnemy(Enemy* enemy);
void Stage2DrawEnemy(Enemy* enemy);
bool Stage2DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage2Timeline();

int Stage3SpawnEnemy(int code);
bool Stage3UpdateEnemy(Enemy* enemy);
void Stage3DrawEnemy(Enemy* enemy);
bool Stage3DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage3Timeline();

int Stage4SpawnEnemy(int code);
bool Stage4UpdateEnemy(Enemy* enemy);
void Stage4DrawEnemy(Enemy* enemy);
bool Stage4DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage4Timeline();

int Stage5SpawnEnemy(int code);
bool Stage5UpdateEnemy(Enemy* enemy);
void Stage5DrawEnemy(Enemy* enemy);
bool Stage5DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage5Timeline();

// What a spawn function returns for a code it does not know: no valid index.
constexpr int ENEMY_SPAWN_NONE = -1;

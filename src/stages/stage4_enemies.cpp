// Stage 4's entries of the per-stage enemy tables; its enemies are still to come.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

int Stage4SpawnEnemy(int code) { return SpawnNoEnemy(code); }
bool Stage4UpdateEnemy(Enemy* enemy) { return KeepEnemy(enemy); }
void Stage4DrawEnemy(Enemy* enemy) { DrawNoEnemy(enemy); }
bool Stage4DestroyEnemy(Enemy* enemy, DestroyCause cause) { return DestroyWithReward(enemy, cause); }

// Stage 5's entries of the per-stage enemy tables; its enemies are still to come.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

int Stage5SpawnEnemy(int code) { return SpawnNoEnemy(code); }
bool Stage5UpdateEnemy(Enemy* enemy) { return KeepEnemy(enemy); }
void Stage5DrawEnemy(Enemy* enemy) { DrawNoEnemy(enemy); }
bool Stage5DestroyEnemy(Enemy* enemy, DestroyCause cause) { return DestroyWithReward(enemy, cause); }

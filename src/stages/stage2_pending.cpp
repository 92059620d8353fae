// Stand-in entries for stage 2 until its content is written (delete this
// file then): the stage fills no table slot with anything that acts.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

int Stage2SpawnEnemy(int code) { return SpawnNoEnemy(code); }
bool Stage2UpdateEnemy(Enemy* enemy) { return KeepEnemy(enemy); }
void Stage2DrawEnemy(Enemy* enemy) { DrawNoEnemy(enemy); }
bool Stage2DestroyEnemy(Enemy* enemy, DestroyCause cause) { return DestroyWithReward(enemy, cause); }
bool Stage2Timeline() { return TimelineWithoutEvents(); }

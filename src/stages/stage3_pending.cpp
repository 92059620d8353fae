// Stand-in entries for stage 3 until its content is written (delete this
// file then): the stage fills no table slot with anything that acts.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

int Stage3SpawnEnemy(int code) { return SpawnNoEnemy(code); }
bool Stage3UpdateEnemy(Enemy* enemy) { return KeepEnemy(enemy); }
void Stage3DrawEnemy(Enemy* enemy) { DrawNoEnemy(enemy); }
bool Stage3DestroyEnemy(Enemy* enemy, DestroyCause cause) { return DestroyWithReward(enemy, cause); }
bool Stage3Timeline() { return TimelineWithoutEvents(); }

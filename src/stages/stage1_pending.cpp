// Stand-in entries for stage 1 until its content is written (delete this
// file then): the stage fills no table slot with anything that acts.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

int Stage1SpawnEnemy(int code) { return SpawnNoEnemy(code); }
bool Stage1UpdateEnemy(Enemy* enemy) { return KeepEnemy(enemy); }
void Stage1DrawEnemy(Enemy* enemy) { DrawNoEnemy(enemy); }
bool Stage1DestroyEnemy(Enemy* enemy, DestroyCause cause) { return DestroyWithReward(enemy, cause); }
bool Stage1Timeline() { return TimelineWithoutEvents(); }

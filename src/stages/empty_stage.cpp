/*
 * Do-nothing stage entries: no spawn, every record kept, nothing drawn, destroy pays the kill, the
 * stage never ends.
 */
#include "stages/empty_stage.h"

#include "stages/stage_tables.h"

int SpawnNoEnemy(int) { return ENEMY_SPAWN_NONE; }
bool KeepEnemy(Enemy*) { return true; }
void DrawNoEnemy(Enemy*) {}
bool DestroyWithReward(Enemy* enemy, DestroyCause cause) {
  AwardEnemyKill(enemy, cause);
  return true;
}
bool TimelineWithoutEvents() { return false; }

#include "play/play_tables.h"

#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "weapons/missiles.h"

void BuildStageTables() {
  InitEnemyTables();
  InitBulletTables();
  InitMissileTables();
}

void BuildPlayTables() {
  BuildStageTables();
}

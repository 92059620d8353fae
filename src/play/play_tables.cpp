#include "play/play_tables.h"

#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "presentation/backgrounds.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

void BuildStageTables() {
  InitEnemyTables();
  InitBulletTables();
  InitMissileTables();
  InitLaserTables();
  InitBulletTrailTables();
  InitBackgroundTables();
}

void BuildPlayTables() {
  BuildStageTables();
}

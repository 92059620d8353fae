#include "play/play_tables.h"

#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/enemy_parts.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/shots.h"
#include "presentation/backgrounds.h"
#include "presentation/cutins.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

void BuildStageTables() {
  InitPlayStyleTable();
  InitEnemyTables();
  BuildPartMotionCurves();
  InitShotKindTable();
  InitBulletTables();
  InitMissileTables();
  InitCutinTables();
}

void BuildPlayTables() {
  InitFormationTable();
  BuildStageTables();
}

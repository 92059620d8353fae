// Stage 4's mid-boss: behaviours still to come; until then each record stays as built.
#include "stages/stage4.h"

bool UpdateMidBossRoot(Enemy* /*e*/) { return true; }
bool UpdateMidBossCore(Enemy* /*e*/) { return true; }
bool UpdateMidBossPod(Enemy* /*e*/) { return true; }
bool UpdateMidBossLowerPart(Enemy* /*e*/) { return true; }
bool UpdateMidBossGun(Enemy* /*e*/) { return true; }
bool UpdateFlyOver(Enemy* /*e*/) { return true; }
bool UpdateSpareGroupRoot(Enemy* /*e*/) { return true; }

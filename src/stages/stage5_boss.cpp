// Stage 5's boss: its entry, its three fighting forms and the parts they
// send (launchers, stakes, wall blocks, sweepers, orbiters, projectiles).
// Their behaviours are still to come; until then each record stays as it is.
#include "stages/stage5.h"

bool UpdateStage5BossEntry(Enemy*) { return true; }
void Stage5UpdateBossForm1(Enemy*) {}
void Stage5UpdateBossForm2(Enemy*) {}
void Stage5UpdateBossForm3(Enemy*) {}
bool UpdateStage5Orbiter(Enemy*) { return true; }
bool UpdateStage5Projectile(Enemy*) { return true; }
bool UpdateStage5Stake(Enemy*) { return true; }
bool UpdateStage5Launcher(Enemy*) { return true; }
bool UpdateStage5Block(Enemy*) { return true; }
bool UpdateStage5Sweeper(Enemy*) { return true; }

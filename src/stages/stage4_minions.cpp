// What stage 4's boss forms send: behaviours still to come; until then each record stays as built.
#include "stages/stage4.h"

bool UpdateDice(Enemy* /*e*/) { return true; }
bool UpdateBigDice(Enemy* /*e*/) { return true; }
bool UpdateBossDart(Enemy* /*e*/) { return true; }
bool UpdateStage4Card(Enemy* /*e*/) { return true; }
bool UpdateRoulette(Enemy* /*e*/) { return true; }
bool UpdateRouletteBall(Enemy* /*e*/) { return true; }
bool UpdateTrump(Enemy* /*e*/) { return true; }

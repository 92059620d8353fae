// Stage 4's boss entry and forms: behaviours still to come; until then the boss stays as built.
#include "stages/stage4.h"

bool UpdateStage4BossEntry(Enemy* /*boss*/) { return true; }
bool UpdateStage4BossFirst(Enemy* /*boss*/) { return true; }
bool UpdateStage4BossSecond(Enemy* /*boss*/) { return true; }
bool UpdateStage4BossThird(Enemy* /*boss*/) { return true; }
bool UpdateStage4BossLast(Enemy* /*boss*/) { return true; }

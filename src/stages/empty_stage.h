// Stage entries that do nothing yet: a spawn that adds nothing, an update
// that keeps the record, a draw that draws nothing, a destroy that pays the
// kill and erases, and a timeline that never ends the stage. The stages
// whose content is still to come fill their table slots with these.
#pragma once

#include "play/enemies.h"

int SpawnNoEnemy(int code);
bool KeepEnemy(Enemy* enemy);
void DrawNoEnemy(Enemy* enemy);
bool DestroyWithReward(Enemy* enemy, DestroyCause cause);
bool TimelineWithoutEvents();

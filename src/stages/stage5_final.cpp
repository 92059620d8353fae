// Stage 5's final form: its flight, talks, cut-ins and the hand-over of the
// final formation, its attack, and the carrier that drops its mines.
// Their behaviours are still to come; until then each record stays as it is.
#include "stages/stage5.h"

bool UpdateStage5FinalForm(Enemy* boss) {
  Stage5UpdateFinalBoss(boss);
  return true;
}
void Stage5UpdateFinalBoss(Enemy*) {}
bool UpdateStage5MineCarrier(Enemy*) { return true; }
bool UpdateStage5Mine(Enemy*) { return true; }

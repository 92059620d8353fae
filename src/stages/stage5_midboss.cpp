// Stage 5's mid-boss: the head's entrance, trail volleys and rushes, then
// its raging form's rushes from the field's edges.
// Its behaviours are still to come; until then the head stays as it is.
#include "stages/stage5.h"

bool UpdateStage5MidBoss(Enemy*) { return true; }
bool UpdateStage5RagingMidBoss(Enemy*) { return true; }

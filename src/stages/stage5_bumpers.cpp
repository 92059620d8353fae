// Stage 5's bumpers, rocks that bounce off the walls and off each other, and
// the four-piece ship that climbs up from below the field.
// Their behaviours are still to come; until then each record stays as it is.
#include "stages/stage5.h"

bool UpdateStage5Bumper(Enemy*) { return true; }
bool UpdateStage5ShipHead(Enemy*) { return true; }
bool UpdateStage5ShipSegment(Enemy*) { return true; }
bool UpdateStage5ShipTail(Enemy*) { return true; }
void Stage5CollideBumpers() {}

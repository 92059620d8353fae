// Stage 3's timeline: a stand-in that spawns nothing and never ends the
// stage, until the stage's waves are written.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

bool Stage3Timeline() { return TimelineWithoutEvents(); }

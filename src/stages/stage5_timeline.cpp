// Stage 5's timeline; its events are still to come.
#include "stages/empty_stage.h"
#include "stages/stage_tables.h"

bool Stage5Timeline() { return TimelineWithoutEvents(); }

// Linked into the test programs that play stages: the play field has the
// stage records and the weapon steps it reaches above it before the first
// test runs, as the game's start-up gives them.
#include "stages/stage_registry.h"

namespace {
const bool kStagesInstalled = (InstallStages(), true);
}  // namespace

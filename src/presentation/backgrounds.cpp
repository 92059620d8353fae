// The background step and cue hash of a stage that has none.
#include "presentation/backgrounds.h"

void NoBackgroundStep() {}

void NoBackgroundCues(RunHasher*) {}

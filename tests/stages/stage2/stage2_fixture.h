// Stage 2's tests: the shared stage fixture set up at stage 2.
#pragma once

#include "stages/stage2/stage2.h"
#include "support/stage_fixture.h"

using Stage2Test = StageTestOf<2>;
using Stage2StartedTest = StartedStageTestOf<2>;

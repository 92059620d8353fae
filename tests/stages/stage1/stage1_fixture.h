// Stage 1's tests: the shared stage fixture set up at stage 1.
#pragma once

#include "stages/stage1/stage1.h"
#include "support/stage_fixture.h"

using Stage1Test = StageTestOf<1>;
using Stage1StartedTest = StartedStageTestOf<1>;

// Stage 5 from its intro to its result, played live on Super with varied
// input, written as a replay file, loaded and played back: the run state
// must match on every recorded game step through the three wave sections,
// the mid-boss in both forms, the bumpers and ships, every boss form with
// its launchers, stakes, blocks, sweepers and orbiters, the final form's
// cut-ins, the hand-over of the final formation, its mines and rain, and
// the all clear.
#include "stages/stage_replay_fixture.h"

namespace {

TEST_F(StageReplayTest, AWrittenReplayOfTheWholeStage5RepeatsItStepByStep) {
  StartRunOn(5, STYLE_MANIAC, DIFFICULTY_SUPER);
  ExpectReplayRepeatsTheStage(5, 25000, 2053);
}

}  // namespace

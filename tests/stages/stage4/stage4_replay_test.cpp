// Stage 4 from its intro to its result, played live on Super with varied
// input, written as a replay file, loaded and played back: the run state
// must match on every recorded game step through the waves, the flying
// machine with its pods, core and darts, and every boss form with its
// trumps, roulettes, dice, the last form's figure and the cut-ins.
#include "stages/stage_replay_fixture.h"

namespace {

TEST_F(StageReplayTest, AWrittenReplayOfTheWholeStage4RepeatsItStepByStep) {
  StartRunOn(4, STYLE_MANIAC, DIFFICULTY_SUPER);
  ExpectReplayRepeatsTheStage(4, 20000, 4093);
}

}  // namespace

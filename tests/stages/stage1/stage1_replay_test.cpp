// Stage 1 from its intro to its result, played live with varied input,
// written as a replay file, loaded and played back: the run state must match
// on every recorded frame through the waves, every boss form, the cut-in and
// the giant chick.
#include "stages/stage_replay_fixture.h"

namespace {

TEST_F(StageReplayTest, AWrittenReplayOfTheWholeStage1RepeatsItFrameByFrame) {
  StartRunOn(1, STYLE_MANIAC, DIFFICULTY_SUPER);
  ExpectReplayRepeatsTheStage(1, 8000, 77);
}

}  // namespace

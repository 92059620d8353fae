// Stage 2 from its intro to its result, played live on Super with varied
// input, written as a replay file, loaded and played back: the run state
// must match on every recorded game step through both wave sections, the
// mid-boss, every boss form, the third form's talk and cut-in.
#include "stages/stage_replay_fixture.h"

namespace {

TEST_F(StageReplayTest, AWrittenReplayOfTheWholeStage2RepeatsItStepByStep) {
  StartRunOn(2, STYLE_MANIAC, DIFFICULTY_SUPER);
  ExpectReplayRepeatsTheStage(2, 9000, 2024);
}

}  // namespace

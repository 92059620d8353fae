// Stage 3 from its intro to its result, played live on Super with varied
// input, written as a replay file, loaded and played back: the run state
// must match on every recorded game step through the three wave sections,
// the top hat, the bats, every boss form with its cages, swords, dolls and
// the lion, and the cut-in.
#include "stages/stage_replay_fixture.h"

namespace {

TEST_F(StageReplayTest, AWrittenReplayOfTheWholeStage3RepeatsItStepByStep) {
  StartRunOn(3, STYLE_MANIAC, DIFFICULTY_SUPER);
  ExpectReplayRepeatsTheStage(3, 12000, 2031);
}

}  // namespace

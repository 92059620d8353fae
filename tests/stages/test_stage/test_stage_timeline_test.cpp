// The test stage's timeline as a table from its rows: what each section
// makes, at its frame and place, on every difficulty, and the boss music.
#include "stages/stage1/stage1_sounds.h"
#include "support/stage_fixture.h"

namespace {

using TestStageTimelineTest = StartedStageTestOf<0>;

TEST_F(TestStageTimelineTest, EverySectionMakesItsRowsAtTheirFramesAndPlacesOnEveryDifficulty) {
  constexpr float D = kDrawn;
  const TimelineTable table = {
      {
          // Section 2: the armed enemy with its four parts, then the missile carrier and the boss.
          {2, 50, 0, 1, 100, 0, -200},
          {2, 50, 0, 2, 0, D, D},
          {2, 50, 0, 1, 120, D, D},
          {2, 50, 0, 1, 125, D, D},
          {2, 100, 0, 1, 200, D, -200},
          {2, 100, 0, 1, 1000, 0, -400},
          // Section 15, on its first call with no talk running: the boss's companion.
          {15, 1, 0, 1, 1100, 0, -100},
      },
      {{1, 100}, {2, 100}, {15, 1}},
      {{1, 2}, {2, 15}, {15, 12}},
      {},
      {},
      {{15, 1, BGM_BOSS1, 1}},
  };
  ExpectTimelineAsTable(table);
}

}  // namespace

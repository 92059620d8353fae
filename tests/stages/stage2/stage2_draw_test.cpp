// Stage 2's draw entry: which pictures of which set each kind of enemy
// shows, in what order, and mirrored or not, by its state, frame counters
// and angle.
#include <vector>

#include "stage2_fixture.h"
#include "stages/stage_draw_helpers.h"

namespace {

// These are the picture sets the draw fixture is built with. Every case below shows pictures only
// from these sets.
constexpr int kSets[] = {29, 30, 34, 36, 39, 42, 43, 45, 46, 47};

using Stage2DrawTest = StageDrawTestOf<Stage2StartedTest, kSets, 14, Stage2DrawEnemy>;

// Each case gives the record's row, code, state counters and angle, then the list of pictures it
// must show, in order: set, picture, and 1 when mirrored.
TEST_F(Stage2DrawTest, EachKindShowsThePicturesOfItsStateAndFrames) {
  struct Case {
    const char* what;
    int row;
    int code;
    int state;
    int stateFrame;
    int age;
    float angle;
    std::vector<Shown> shown;
  };
  const float pi = MATH_PI_F;
  const std::vector<Case> kCases = {
      {"crow arriving", 29, 100, 0, 0, 18, 0.5f, {{29, 1, 0}}},
      {"crow hovering, heroine right", 29, 100, 10, 0, 8, -pi, {{29, 7, 1}}},
      {"crow hovering, heroine left", 29, 100, 10, 0, 16, pi, {{29, 8, 0}}},
      {"crow hovering, below", 29, 100, 10, 0, 24, 0.0f, {{29, 4, 0}}},
      {"butterfly, colour 2", 32, 200, 0, 0, 5, 1.0f, {{30, 10, 0}, {30, 5, 0}}},
      {"falling pot, side view", 34, 500, 10, 0, 8, -pi, {{34, 12, 0}, {34, 13, 0}, {34, 4, 1}}},
      {"shootable pot waiting", 35, 500, 0, 0, 0, 0.0f, {{34, 6, 0}}},
      {"tree", 36, 600, 0, 0, 0, 0.0f, {{36, 0, 0}, {36, 1, 0}, {36, 2, 0}, {36, 3, 0}}},
      {"mid-boss trunk", 37, 900, 0, 0, 0, 0.0f, {{36, 0, 0}}},
      {"mid-boss crown", 38, 0, 0, 0, 0, 0.0f, {{36, 1, 0}, {36, 2, 0}, {36, 3, 0}}},
      {"apple, glow off", 39, 950, 0, 0, 26, 0.0f, {{39, 2, 0}}},
      {"apple, glow on", 39, 950, 0, 0, 32, 0.0f, {{39, 8, 0}, {39, 3, 0}}},
      {"boss entry", 42, 1000, 0, 8, 0, 0.0f, {{42, 1, 0}}},
      {"boss first form, leg left", 42, 1100, 11, 16, 0, 0.0f, {{42, 5, 1}}},
      {"boss first form, firing", 42, 1100, 0, 12, 0, 0.0f, {{42, 8, 0}}},
      {"boss first form, waiting", 42, 1100, 90, 0, 0, 0.0f, {{42, 0, 0}}},
      {"boss second form, leg left", 42, 1200, 100, 8, 0, 0.0f, {{42, 4, 1}}},
      {"boss third form, talking", 42, 1300, 90, 0, 0, 0.0f, {{42, 9, 0}}},
      {"boss third form, fighting", 42, 1300, 100, 5, 0, 0.0f, {{42, 10, 0}}},
      {"thorn", 43, 2000, 0, 0, 0, 0.0f, {{43, 0, 0}}},
      {"vine", 44, 2050, 0, 0, 0, 0.0f, {{43, 1, 0}}},
      {"spinning flower", 45, 2100, 0, 0, 0, 0.0f, {{45, 0, 0}}},
      {"large flower", 46, 2200, 0, 0, 0, 0.0f, {{46, 0, 0}}},
      {"petal", 47, 3000, 0, 0, 0, 0.0f, {{47, 1, 0}, {47, 0, 0}}},
  };
  for (const Case& c : kCases) {
    // The set shown does not always match the row. Row 32 shows set 30, rows 37 and 38 show set
    // 36, and row 44 shows set 43.
    Enemy e = MakeEnemyRecord(NextEnemyId(), c.row, c.code, 1);
    e.state = c.state;
    e.stateFrame = c.stateFrame;
    e.age = c.age;
    e.angle = c.angle;
    // A pot (row 34 or 35) has scale 2 while waiting in state 0 and 1 once falling, so each case
    // gets the scale it would have in that state.
    if (c.row == 34 || c.row == 35) e.scale = c.state == 0 ? 2.0f : 1.0f;
    // The apple's glow depends on age alone: it is off at 26 and on at 32, where an extra picture
    // is drawn first.
    EXPECT_EQ(ShownFor(&e), c.shown) << c.what;
  }
}

}  // namespace

// Stage 3's draw entry: which pictures of which set each kind of enemy
// shows, in what order and mirrored or not, by its state, age, side and
// facing; and where, how large, how blended and how bright they are drawn,
// with every blend and brightness change undone afterwards.
#include <vector>

#include "platform/kit_handles.h"
#include "play/field.h"
#include "play/screen_fx.h"
#include "stage3_fixture.h"
#include "stages/stage_draw_helpers.h"
#include "support/sprite_geometry.h"

namespace {

// Each set listed here is one that some case below expects to see drawn. Rows 62, 64, 67, 73 and
// 74 appear only as record rows, and the lion's rows 73 and 74 draw from set 72.
constexpr int kSets[] = {48, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 63, 65, 66, 69, 70, 72, 75, 76};

using Stage3DrawTest = StageDrawTestOf<Stage3StartedTest, kSets, 18, Stage3DrawEnemy>;

// Each expected entry reads set, picture, mirrored, in draw order. An empty list means the kind
// draws nothing itself, as with the tent body, the spoke, the sword runner and the lion record.
// The bat's picture depends on both age and angle: angle pi at age 10 gives picture 5, while -pi
// at age 15 gives picture 4 mirrored.
TEST_F(Stage3DrawTest, EachKindShowsThePicturesOfItsStateAndFrames) {
  struct Case {
    const char* what;
    int row;
    int code;
    int state;
    int age;
    float angle;
    int subState;
    uint8_t side;
    std::vector<Shown> shown;
  };
  const float pi = MATH_PI_F;
  // The rocket balloon draws one picture 6 for each rocket counted in subState, then a body
  // picture, then the top, picture 0, last. Three rockets therefore make five draws and an empty
  // balloon makes two. The lit gondola (side 1, age 0) adds picture 3 before picture 1, while the
  // unlit one (side 0, age 2) shows picture 0 alone.
  const std::vector<Case> kCases = {
      {"bat, heroine to the left", 48, 100, 0, 10, pi, 0, 0, {{48, 5, 0}}},
      {"bat, heroine to the right", 48, 100, 0, 15, -pi, 0, 0, {{48, 4, 1}}},
      {"bat, heroine below", 48, 100, 0, 0, 0.0f, 0, 0, {{48, 0, 0}}},
      {"bat, as spawned", 48, 100, 0, 5, pi / 2.0f, 0, 0, {{48, 1, 0}}},
      {"clown turning one way", 50, 200, 0, 16, 0.0f, 0, 0, {{50, 11, 0}}},
      {"clown turning back", 50, 200, 0, 80, 0.0f, 0, 0, {{50, 13, 1}}},
      {"clown, last pose", 50, 200, 0, 112, 0.0f, 0, 0, {{50, 11, 1}}},
      {"clown falling", 50, 290, 0, 8, 0.0f, 0, 0, {{50, 5, 1}}},
      {"rolling ball", 51, 215, 0, 27, 0.0f, 0, 0, {{51, 5, 0}}},
      {"falling ball", 51, 295, 0, 30, 0.0f, 0, 0, {{51, 0, 0}}},
      {"rocket balloon, three rockets",
       52,
       310,
       0,
       60,
       0.0f,
       3,
       0,
       {{52, 6, 0}, {52, 6, 0}, {52, 6, 0}, {52, 3, 0}, {52, 0, 0}}},
      {"rocket balloon, two rockets", 52, 310, 0, 40, 0.0f, 2, 0, {{52, 6, 0}, {52, 6, 0}, {52, 5, 0}, {52, 0, 0}}},
      {"rocket balloon, one rocket", 52, 310, 0, 0, 0.0f, 1, 0, {{52, 6, 0}, {52, 1, 0}, {52, 0, 0}}},
      {"rocket balloon, empty", 52, 310, 0, 70, 0.0f, 0, 0, {{52, 2, 0}, {52, 0, 0}}},
      {"swaying balloon", 53, 350, 0, 0, 0.0f, 5, 0, {{53, 5, 0}, {53, 0, 0}}},
      {"gondola balloon", 54, 380, 0, 0, 0.0f, 2, 0, {{54, 2, 0}, {54, 0, 0}}},
      {"pigeon", 58, 650, 0, 5, 0.0f, 0, 0, {{58, 1, 0}}},
      {"wheel hub", 59, 500, 0, 0, 0.0f, 0, 0, {{59, 0, 0}}},
      {"gondola, lights on", 61, 550, 0, 0, 0.0f, 0, 1, {{61, 3, 0}, {61, 1, 0}}},
      {"gondola, lights off", 61, 550, 0, 2, 0.0f, 0, 0, {{61, 0, 0}}},
      {"gondola, broken", 61, 550, 99, 0, 0.0f, 0, 1, {{61, 1, 0}}},
      {"tent picture", 63, 699, 0, 0, 0.0f, 0, 0, {{63, 0, 0}}},
      {"tent body", 64, 600, 100, 0, 0.0f, 0, 0, {}},
      {"spoke", 62, 560, 0, 0, 0.0f, 0, 0, {}},
      {"hat rocking back", 55, 900, 110, 48, 0.0f, 0, 0, {{55, 2, 0}}},
      {"hat letting pigeons out", 55, 900, 300, 48, 0.0f, 0, 0, {{55, 4, 0}}},
      {"left glove", 56, 950, 0, 16, 0.0f, 0, 0, {{56, 2, 0}}},
      {"right glove", 56, 950, 0, 24, 0.0f, 0, 1, {{56, 1, 1}}},
      {"card appearing", 57, 960, 0, 0, 0.0f, 0, 0, {{57, 0, 0}}},
      {"card flying, blink on", 57, 960, 10, 0, 0.0f, 0, 0, {{57, 1, 0}, {57, 0, 0}}},
      {"card flying, blink off", 57, 960, 10, 2, 0.0f, 0, 0, {{57, 0, 0}}},
      {"hat pigeon", 58, 970, 0, 10, 0.0f, 0, 0, {{58, 2, 0}}},
      {"boss intro", 65, 1000, 0, 8, 0.0f, 0, 0, {{65, 1, 0}}},
      {"boss sending dolls", 65, 1000, 1200, 56, 0.0f, 0, 0, {{65, 9, 0}}},
      {"boss throwing swords", 65, 1000, 1000, 0, 0.0f, 0, 0, {{65, 3, 0}}},
      {"first form pausing", 65, 1010, 100, 16, 0.0f, 0, 0, {{65, 2, 0}}},
      {"first form pausing the other way", 65, 1010, 101, 16, 0.0f, 0, 0, {{65, 5, 0}}},
      {"third form approaching", 65, 1030, 0, 16, 0.0f, 0, 0, {{65, 2, 0}}},
      {"sword waiting", 66, 1100, 0, 3, 0.0f, 0, 0, {{66, 0, 0}}},
      {"sword flying", 66, 1100, 10, 3, 0.0f, 0, 0, {{66, 1, 0}}},
      {"sword runner", 67, 1105, 100, 0, 0.0f, 0, 0, {}},
      {"doll, blink on", 69, 1200, 100, 8, 0.0f, 0, 0, {{69, 16, 0}, {69, 1, 0}}},
      {"doll, other side, blink off", 69, 1250, 100, 10, 0.0f, 0, 1, {{69, 9, 0}}},
      {"cage", 70, 1300, 0, 2, 0.0f, 0, 0, {{70, 1, 0}}},
      {"lion record", 72, 2000, 0, 0, 0.0f, 0, 0, {}},
      {"lion's upper part", 73, 2200, 0, 0, 0.0f, 0, 0, {{72, 1, 0}}},
      {"lion's body", 74, 2100, 0, 0, 0.0f, 0, 0, {{72, 0, 0}}},
      {"fireball", 75, 1500, 0, 0, 0.0f, 0, 0, {{75, 1, 0}, {75, 0, 0}}},
      {"chair, blink on", 76, 1600, 7, 0, 0.0f, 0, 0, {{76, 4, 0}, {76, 3, 0}}},
  };
  // Only the fields a case names are set over EnemyToDraw's record; every other field keeps the
  // value the fixture gives that row, code and age.
  for (const Case& c : kCases) {
    Enemy e = EnemyToDraw(c.row, c.code, c.age);
    e.state = c.state;
    e.angle = c.angle;
    e.subState = c.subState;
    e.side = c.side;
    EXPECT_EQ(ShownFor(&e), c.shown) << c.what;
    // This check runs after every case, so a kind that leaves a blend or brightness change behind
    // fails on its own case instead of skewing the next one.
    ExpectDrawStateRestored();
  }
}

// Age 25 puts the pulse at its peak, so the top is drawn at 1.05 while the body stays at 1.
TEST_F(Stage3DrawTest, TheRocketsHangWhereTheyAreHeldAndTheTopPulses) {
  Enemy e = EnemyToDraw(52, 310, 25);  // pulse 1 + 0.05 sin(pi/2)
  e.subState = 3;
  const std::vector<RecordedDraw> draws = DrawsOf(&e);
  // There are three rocket draws, then the body, then the pulsing top, matching the five pictures
  // listed for three rockets in the table above.
  ASSERT_EQ(draws.size(), 5u);
  // With three rockets they sit at x 400, 420 and 410, the middle one 10 px lower. With two they
  // spread wider, to 398 and 422, and the second one is the lower.
  const float kAt[3][2] = {{400.0f, 310.0f}, {420.0f, 310.0f}, {410.0f, 320.0f}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(SpriteCentreX(draws[k]), kAt[k][0]) << k;
    EXPECT_FLOAT_EQ(SpriteCentreY(draws[k]), kAt[k][1]) << k;
  }
  EXPECT_NEAR(ScaleOf(draws[3]), 1.0f, 1e-4f);
  EXPECT_NEAR(ScaleOf(draws[4]), 1.05f, 1e-4f);

  // Only the rocket count changes here; the age, and so the pulse, stays the same.
  e.subState = 2;
  const std::vector<RecordedDraw> pair = DrawsOf(&e);
  EXPECT_FLOAT_EQ(SpriteCentreX(pair[0]), 398.0f);
  EXPECT_FLOAT_EQ(SpriteCentreX(pair[1]), 422.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(pair[1]), 320.0f);
}

TEST_F(Stage3DrawTest, TheGondolaBalloonsCannonBobsUnderItsPulsingTop) {
  Enemy e = EnemyToDraw(54, 380, 25);  // bob trunc(-4 sin(pi/2)) = -4
  e.subState = 1;
  const std::vector<RecordedDraw> draws = DrawsOf(&e);
  // The cannon is drawn first, at y 324, below the top at y 320, and only the top takes the 1.05
  // pulse.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 324.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[1]), 320.0f);
  EXPECT_NEAR(ScaleOf(draws[1]), 1.05f, 1e-4f);
}

TEST_F(Stage3DrawTest, BlendsAndBrightnessFollowTheRecord) {
  struct Case {
    const char* what;
    int row;
    int code;
    int state;
    float alpha;
    float scale;
    int blendMode;
    int blendValue;
    int brightness;
    float drawnScale;  // of the last picture drawn
  };
  // blendValue is alpha times 255, truncated: 0.5 gives 127 and 0.3 gives 76. The fading hat and
  // the lion's body also dim their brightness to that same value, while the hub, the broken
  // gondola and the falling clown are darkened to 128, 64 and 144 at full alpha. drawnScale
  // includes the kind's own size: the pigeon's record scale 0.8 times 0.85 gives 0.68, while the
  // card draws at its record scale of 1.5.
  const Case kCases[] = {
      {"pigeon taking off", 58, 650, 100, 0.5f, 0.8f, BLEND_ALPHA, 127, 255, 0.68f},
      {"tent picture fading", 63, 699, 0, 0.3f, 1.0f, BLEND_ALPHA, 76, 255, 1.0f},
      {"wheel hub", 59, 500, 0, 1.0f, 1.0f, BLEND_NONE, 255, 128, 1.0f},
      {"broken gondola", 61, 550, 99, 1.0f, 1.0f, BLEND_NONE, 255, 64, 0.75f},
      {"falling clown", 50, 290, 0, 1.0f, 1.0f, BLEND_NONE, 255, 144, 0.85f},
      {"standing clown", 50, 200, 0, 1.0f, 1.0f, BLEND_NONE, 255, 255, 0.85f},
      {"live gondola", 61, 550, 0, 1.0f, 1.0f, BLEND_NONE, 255, 255, 0.75f},
      {"rolling ball", 51, 215, 0, 1.0f, 1.0f, BLEND_NONE, 255, 255, 0.85f},
      {"hat fading in", 55, 900, 0, 0.4f, 1.0f, BLEND_ALPHA, 102, 102, 1.0f},
      {"card shrinking in", 57, 960, 0, 0.5f, 1.5f, BLEND_ALPHA, 127, 255, 1.5f},
      {"lion's body fading", 74, 2100, 900, 0.6f, 1.0f, BLEND_ALPHA, 153, 153, 1.0f},
      {"boss", 65, 1010, 200, 1.0f, 1.0f, BLEND_NONE, 255, 255, 0.75f},
      {"doll", 69, 1250, 100, 1.0f, 1.0f, BLEND_NONE, 255, 255, 0.75f},
      {"fireball", 75, 1500, 0, 1.0f, 1.0f, BLEND_NONE, 255, 255, 1.0f},
  };
  for (const Case& c : kCases) {
    Enemy e = EnemyToDraw(c.row, c.code, 0);
    e.state = c.state;
    e.alpha = c.alpha;
    e.scale = c.scale;
    const std::vector<RecordedDraw> draws = DrawsOf(&e);
    ASSERT_FALSE(draws.empty()) << c.what;
    // Only the last picture is checked, which for the layered kinds is the one drawn on top.
    const RecordedDraw& last = draws.back();
    EXPECT_EQ(last.state.blendMode, c.blendMode) << c.what;
    EXPECT_EQ(last.state.blendValue, c.blendValue) << c.what;
    // Only the red and blue channels are compared, and both are expected to carry the same
    // brightness.
    EXPECT_EQ(last.state.brightR, c.brightness) << c.what;
    EXPECT_EQ(last.state.brightB, c.brightness) << c.what;
    EXPECT_NEAR(ScaleOf(last), c.drawnScale, 1e-3f) << c.what;
    ExpectDrawStateRestored();
  }
}

// The standing clown leans against its record's angle; the falling one and
// the gondolas and the hub turn with it.
TEST_F(Stage3DrawTest, PicturesTurnByTheRecordsAngle) {
  Enemy clown = EnemyToDraw(50, 200, 0);
  clown.angle = 0.3f;
  // The standing clown's top edge comes out at -0.3, against the record's angle. Changing only the
  // code to the falling clown makes the picture turn with the angle instead.
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&clown).back()), -0.3f, 1e-3f);
  clown.code = 290;
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&clown).back()), 0.3f, 1e-3f);
  Enemy hub = EnemyToDraw(59, 500, 0);
  hub.angle = 0.3f;
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&hub).back()), 0.3f, 1e-3f);
  Enemy gondola = EnemyToDraw(61, 550, 0);
  gondola.angle = 0.3f;
  // Every gondola draw, lit or not, turns by the record's angle.
  for (const RecordedDraw& draw : DrawsOf(&gondola)) EXPECT_NEAR(SpriteTopEdgeAngle(draw), 0.3f, 1e-3f);
}

// The boss's weapons turn with their records; a spinning sword also grows
// with its record's scale, and the boss is always drawn at three quarters.
TEST_F(Stage3DrawTest, TheBossAndItsWeaponsTurnAndScaleWithTheirRecords) {
  Enemy sword = EnemyToDraw(66, 1100, 0);
  sword.state = 1;
  sword.angle = 0.3f;
  sword.scale = 0.5f;
  // State 1 is the flying sword; its record scale of 0.5 reaches the drawn picture along with the
  // angle.
  const RecordedDraw drawn = DrawsOf(&sword).back();
  EXPECT_NEAR(SpriteTopEdgeAngle(drawn), 0.3f, 1e-3f);
  EXPECT_NEAR(ScaleOf(drawn), 0.5f, 1e-3f);
  // Rows 70 and 76 are the cage and the chair, each built with its own code.
  for (int row : {70, 76}) {
    Enemy e = EnemyToDraw(row, row == 70 ? 1300 : 1600, 0);
    e.angle = -0.4f;
    EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&e).back()), -0.4f, 1e-3f) << row;
  }
  Enemy boss = EnemyToDraw(65, 1030, 0);
  boss.angle = 1.0f;
  const RecordedDraw bossDrawn = DrawsOf(&boss).back();
  // Despite an angle of 1, this boss form is drawn upright and at 0.75 scale.
  EXPECT_NEAR(SpriteTopEdgeAngle(bossDrawn), 0.0f, 1e-3f);
  EXPECT_NEAR(ScaleOf(bossDrawn), 0.75f, 1e-3f);
}

}  // namespace

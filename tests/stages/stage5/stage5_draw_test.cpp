// Stage 5's draw entry: which pictures of which set each kind of enemy shows
// by its state, age, side and kind, in what order and mirrored or not; where
// and how large; how blended, how bright and how tinted by the city light;
// the boss's aura and its one random draw per frame (none while paused);
// and every blend and brightness change undone afterwards.
#include <cmath>
#include <string>
#include <vector>

#include "platform/kit_handles.h"
#include "play/field.h"
#include "play/pause_menu.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "stage5_fixture.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage_draw_helpers.h"
#include "support/sprite_geometry.h"

namespace {

// The picture sets handed to the fixture; every row and every set named in an expected Shown below
// is one of these.
constexpr int kSets[] = {123, 124, 125, 126, 127, 128, 129, 134, 136, 137, 138, 139,
                         140, 141, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153};

// Each test builds one enemy record, draws it through Stage5DrawEnemy and inspects the recorded
// draws: which pictures, where, at what scale, and with what blend and brightness.
class Stage5DrawTest : public StageDrawTestOf<Stage5StartedTest, kSets, 16, Stage5DrawEnemy> {
 protected:
  // Resets every outside input the draw reads, so each case starts from the same screen: camera at
  // 0, no shake, full city light and the pause menu closed.
  void SetUp() override {
    // The base fixture is set up first, so the resets below overwrite whatever it left in these
    // globals.
    StageDrawTestOf::SetUp();
    gStage.cameraX = 0.0f;
    gScreenShake = ScreenShake{};
    // A cityAlpha of 1 leaves the ship untinted: 255 in all three channels, as the first row of
    // the city table shows.
    gStage5Background.cityAlpha = 1.0f;
    // The boss aura takes a random draw only while the menu is closed, so tests that count
    // generator draws rely on this being 0.
    gPauseMenu.open = 0;
  }
  void TearDown() override {
    // The city-light test ends with cityAlpha at 0, so it is put back to 1 here.
    gStage5Background.cityAlpha = 1.0f;
    StageDrawTestOf::TearDown();
  }

  // Checks the blend mode, blend value and all three brightness channels of one draw; `what`
  // labels any failure.
  static void ExpectLook(const RecordedDraw& draw, int blendMode, int blendValue, int r, int g, int b,
                         const char* what) {
    EXPECT_EQ(draw.state.blendMode, blendMode) << what;
    EXPECT_EQ(draw.state.blendValue, blendValue) << what;
    EXPECT_EQ(draw.state.brightR, r) << what;
    EXPECT_EQ(draw.state.brightG, g) << what;
    EXPECT_EQ(draw.state.brightB, b) << what;
  }
};

TEST_F(Stage5DrawTest, EachKindShowsThePicturesOfItsStateAndFrames) {
  // One row of the picture table: the record fields the draw reads, and the pictures it is
  // expected to show, in order.
  struct Case {
    const char* what;
    int row;
    int code;
    int state;
    int stateFrame;
    int age;
    int subState;
    uint8_t side;
    float alpha;
    // Each entry is a set, a picture and a third value that is 1 for the mirrored draws (see "side
    // gun, mirrored"). An empty list means the kind draws nothing at all, for example the sweeper.
    std::vector<Shown> shown;
  };
  const std::vector<Case> kCases = {
      {"fighter", 123, 100, 0, 0, 28, 0, 0, 1.0f, {{123, 11, 0}}},
      {"fighter fading in, then its glow", 123, 110, 0, 0, 28, 0, 0, 0.5f, {{123, 11, 0}, {123, 12, 0}}},
      {"gunner", 124, 150, 0, 0, 32, 0, 0, 1.0f, {{124, 2, 0}}},
      {"carrier", 125, 300, 0, 0, 45, 0, 0, 1.0f, {{125, 5, 0}}},
      {"carrier satellite", 126, 350, 100, 0, 16, 0, 0, 1.0f, {{126, 2, 0}}},
      {"mid-boss coming in", 127, 900, 0, 0, 25, 0, 0, 1.0f, {{127, 2, 0}}},
      {"mid-boss, first part of its rush", 127, 900, 200, 100, 0, 0, 0, 1.0f, {{127, 0, 0}}},
      {"mid-boss rushing", 127, 900, 200, 101, 0, 0, 0, 1.0f, {{127, 6, 0}, {127, 0, 0}}},
      {"raging mid-boss rushing", 127, 905, 130, 5, 10, 0, 0, 1.0f, {{127, 6, 0}, {127, 1, 0}}},
      {"raging mid-boss after a crash", 127, 905, 230, 5, 10, 0, 0, 1.0f, {{127, 1, 0}}},
      {"mid-boss segment", 128, 910, 0, 0, 0, 0, 0, 1.0f, {}},
      {"mid-boss tip", 129, 920, 0, 0, 0, 0, 0, 1.0f, {}},
      {"bumper", 134, 602, 0, 0, 0, 0, 0, 1.0f, {{134, 8, 0}, {134, 4, 0}, {134, 5, 0}}},
      {"heavy craft", 136, 400, 0, 0, 0, 0, 0, 1.0f, {{136, 0, 0}}},
      {"side gun, mirrored", 137, 410, 0, 0, 8, 0, 1, 1.0f, {{136, 2, 1}}},
      {"side gun", 137, 410, 0, 0, 47, 0, 0, 1.0f, {{136, 6, 0}}},
      {"ship head climbing", 138, 710, 100, 0, 0, 0, 0, 1.0f, {{138, 0, 0}, {138, 1, 0}}},
      {"ship head, booster sliding", 138, 710, 200, 100, 0, 0, 0, 1.0f, {{140, 0, 0}, {138, 0, 0}, {138, 1, 0}}},
      {"ship head breaking off",
       138,
       710,
       200,
       300,
       3,
       0,
       0,
       1.0f,
       {{140, 2, 0}, {140, 2, 0}, {140, 2, 0}, {140, 0, 0}, {138, 0, 0}, {138, 4, 0}}},
      {"ship head, nose lighting",
       138,
       710,
       200,
       275,
       3,
       0,
       0,
       1.0f,
       {{140, 2, 0}, {140, 2, 0}, {140, 2, 0}, {140, 0, 0}, {138, 0, 0}, {138, 3, 0}}},
      {"ship segment", 139, 720, 100, 0, 100, 0, 0, 1.0f, {{139, 3, 0}}},
      {"ship segment, late lights", 139, 720, 100, 0, 280, 0, 0, 1.0f, {{139, 5, 0}}},
      {"ship segment breaking off",
       139,
       720,
       200,
       200,
       1,
       0,
       0,
       1.0f,
       {{140, 1, 0}, {140, 1, 0}, {140, 1, 0}, {140, 0, 0}, {139, 0, 0}}},
      {"ship segment wreck", 139, 720, 900, 500, 260, 0, 0, 1.0f, {{139, 4, 0}}},
      {"ship tail", 140, 730, 100, 0, 2, 0, 0, 1.0f, {{140, 2, 0}, {140, 2, 0}, {140, 2, 0}, {140, 0, 0}}},
      {"ship tail wreck", 140, 730, 900, 0, 2, 0, 0, 1.0f, {{140, 0, 0}}},
      {"boss entry", 141, 1000, 100, 0, 8, 0, 0, 1.0f, {{141, 1, 0}}},
      {"first form waiting", 141, 1100, 0, 0, 24, 0, 0, 1.0f, {{141, 1, 0}}},
      {"first form casting", 141, 1100, 100, 16, 2, 0, 0, 1.0f, {{141, 14, 1}, {141, 8, 0}}},
      {"first form flying left", 141, 1100, 200, 0, 8, 0, 0, 1.0f, {{141, 14, 1}, {141, 4, 1}}},
      {"first form in another state", 141, 1100, 10, 0, 16, 0, 0, 1.0f, {{141, 2, 0}}},
      {"second form raising its wall", 141, 1200, 0, 340, 0, 0, 0, 1.0f, {{141, 9, 0}}},
      {"second form flying right", 141, 1200, 100, 0, 9, 0, 0, 1.0f, {{141, 14, 0}, {141, 4, 0}}},
      {"third form casting, mirrored", 141, 1400, 100, 208, 1, 0, 1, 1.0f, {{141, 14, 0}, {141, 7, 1}}},
      {"third form's last phase", 141, 1400, 300, 100, 4, 0, 1, 1.0f, {{141, 14, 1}, {141, 6, 0}}},
      {"final form talking", 141, 1900, 50, 0, 16, 0, 0, 1.0f, {{141, 13, 0}}},
      {"final form standing", 141, 1900, 100, 60, 0, 0, 1, 1.0f, {{141, 14, 1}, {141, 11, 0}}},
      {"final form casting", 141, 1900, 100, 77, 0, 0, 1, 1.0f, {{141, 14, 1}, {141, 8, 1}}},
      {"final form flying", 141, 1900, 200, 0, 0, 0, 0, 1.0f, {{141, 14, 1}, {141, 3, 0}}},
      {"orbiter", 145, 2200, 0, 0, 12, 0, 0, 1.0f, {{145, 2, 0}, {145, 2, 0}}},
      {"projectile", 147, 2220, 100, 0, 48, 0, 0, 1.0f, {{147, 0, 0}, {147, 0, 0}}},
      {"stake blinking", 148, 2300, 0, 0, 0, 1, 0, 1.0f, {{148, 7, 0}, {148, 4, 0}}},
      {"stake dark", 148, 2300, 0, 0, 14, 1, 0, 1.0f, {{148, 6, 0}}},
      {"launcher", 149, 2350, 0, 0, 6, 2, 0, 1.0f, {{148, 9, 0}}},
      {"launcher blinking", 149, 2350, 0, 0, 4, 3, 0, 1.0f, {{148, 15, 0}, {148, 12, 0}}},
      {"block lighting up", 150, 2400, 0, 0, 0, 0, 0, 0.5f, {{150, 0, 0}}},
      {"block idle", 150, 2400, 100, 0, 0, 0, 0, 1.0f, {}},
      {"aiming block awake, blinking", 150, 2450, 200, 0, 0, 0, 0, 1.0f, {{150, 3, 0}, {150, 1, 0}}},
      {"block awake, dark", 150, 2400, 200, 0, 2, 0, 0, 1.0f, {{150, 0, 0}}},
      {"sweeper", 151, 2500, 0, 0, 0, 0, 0, 1.0f, {}},
      {"mine", 152, 2600, 100, 0, 10, 3, 0, 1.0f, {{152, 7, 0}, {152, 6, 0}, {146, 1, 0}}},
      {"mine turning the other way", 152, 2600, 100, 0, 10, 2, 1, 1.0f, {{152, 5, 0}, {152, 4, 0}, {147, 6, 0}}},
      {"mine carrier", 153, 2700, 0, 0, 0, 0, 0, 1.0f, {}},
  };
  // The enemy is rebuilt for every case, so no field set by an earlier case leaks into the next
  // one.
  for (const Case& c : kCases) {
    Enemy e = EnemyToDraw(c.row, c.code, c.age);
    e.state = c.state;
    e.stateFrame = c.stateFrame;
    e.subState = c.subState;
    e.side = c.side;
    e.alpha = c.alpha;
    // A case faces left only when its name contains "left". For "first form flying left",
    // baseAngle is pi and both pictures are mirrored. For "second form flying right", baseAngle is
    // 0 and neither is.
    e.baseAngle = std::string(c.what).find("left") != std::string::npos ? MATH_PI_F : 0.0f;
    EXPECT_EQ(ShownFor(&e), c.shown) << c.what;
    // Run after every case, so a blend or brightness left changed fails the case that caused it,
    // not a later one.
    ExpectDrawStateRestored(c.what);
  }
}

TEST_F(Stage5DrawTest, OnSuperTheShipsNoseIsAlwaysLit) {
  // With this difficulty, the head in state 100 at age 0 shows nose picture 4. The same head under
  // the default difficulty ("ship head climbing") shows picture 1.
  gRun.difficulty = DIFFICULTY_SUPER;
  Enemy head = EnemyToDraw(138, 710, 0);
  head.state = 100;
  EXPECT_EQ(ShownFor(&head), (std::vector<Shown>{{138, 0, 0}, {138, 4, 0}}));
  // Set back to Normal before the test ends.
  gRun.difficulty = DIFFICULTY_NORMAL;
}

TEST_F(Stage5DrawTest, AFighterFadingInIsDrawnDarkUnderAGrowingGlow) {
  Enemy e = EnemyToDraw(123, 100, 0);
  e.alpha = 0.5f;
  // At alpha 0.5 the fighter draws twice: a darkened body, then a glow 1.5 times its scale, both
  // alpha-blended at 127, which is 0.5 × 255 cut to a whole number.
  const std::vector<RecordedDraw> draws = DrawsOf(&e);
  ASSERT_EQ(draws.size(), 2u);
  ExpectLook(draws[0], BLEND_ALPHA, 127, 191, 191, 191, "dark body");
  EXPECT_NEAR(ScaleOf(draws[0]), 0.65f, 1e-3f);
  ExpectLook(draws[1], BLEND_ALPHA, 127, 255, 255, 255, "glow");
  EXPECT_NEAR(ScaleOf(draws[1]), 1.5f * 0.65f, 1e-3f);
  // At full alpha the glow is gone, and the body is drawn once with no blend and full brightness.
  e.alpha = 1.0f;
  const std::vector<RecordedDraw> once = DrawsOf(&e);
  ASSERT_EQ(once.size(), 1u);
  ExpectLook(once[0], BLEND_NONE, 255, 255, 255, 255, "in full");
}

TEST_F(Stage5DrawTest, TheShipIsTintedByTheCityLight) {
  struct Case {
    float city;
    int g;
    int b;
  };
  // Red stays at 255 while green falls from 255 to 128 and blue from 255 to 64. At city 0.5 they
  // sit halfway, truncated: 128 + 63.5 gives 191 and 64 + 95.5 gives 159.
  const Case kCases[] = {{1.0f, 255, 255}, {0.5f, 191, 159}, {0.0f, 128, 64}};
  for (const Case& c : kCases) {
    gStage5Background.cityAlpha = c.city;
    for (int row : {138, 139, 140}) {
      // Rows 138, 139 and 140 give codes 710, 720 and 730: the head, a segment and the tail.
      Enemy e = EnemyToDraw(row, 700 + 10 * (row - 137), 0);
      e.state = 100;
      const std::vector<RecordedDraw> draws = DrawsOf(&e);
      ASSERT_FALSE(draws.empty()) << row;
      // The body is the last draw; boosters and flames come first, so only draws.back() carries
      // the tint.
      const RecordedDraw& body = draws.back();
      EXPECT_EQ(body.state.brightR, 255) << row << " city " << c.city;
      EXPECT_EQ(body.state.brightG, c.g) << row << " city " << c.city;
      EXPECT_EQ(body.state.brightB, c.b) << row << " city " << c.city;
      ExpectDrawStateRestored("ship");
    }
  }
  // A wreck is dark whatever the city.
  gStage5Background.cityAlpha = 0.0f;
  // State 900 is the wreck; it is drawn grey at 128 even with the city fully dark.
  Enemy wreck = EnemyToDraw(139, 720, 0);
  wreck.state = 900;
  ExpectLook(DrawsOf(&wreck).back(), BLEND_NONE, 255, 128, 128, 128, "wreck");
}

TEST_F(Stage5DrawTest, TheTailsFlamesBurnBelowItAdditively) {
  Enemy tail = EnemyToDraw(140, 730, 0);
  tail.state = 100;
  tail.angle = 0.4f;
  // Three flames and then the tail body, four draws in that order.
  const std::vector<RecordedDraw> draws = DrawsOf(&tail);
  ASSERT_EQ(draws.size(), 4u);
  // The first flame sits at x 410; the other two sit 62 px either side of it and 20 px higher.
  const float kAt[3][2] = {{410.0f, 492.0f}, {472.0f, 472.0f}, {348.0f, 472.0f}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(SpriteCentreX(draws[k]), kAt[k][0]) << k;
    EXPECT_FLOAT_EQ(SpriteCentreY(draws[k]), kAt[k][1]) << k;
    EXPECT_NEAR(ScaleOf(draws[k]), 1.5f, 1e-3f) << k;
    EXPECT_EQ(draws[k].state.blendMode, BLEND_ADD) << k;
    EXPECT_EQ(draws[k].state.blendValue, 255) << k;
  }
  // Only the flames are additive; the body goes back to no blend and alone turns by the record's
  // angle of 0.4.
  EXPECT_EQ(draws[3].state.blendMode, BLEND_NONE);
  EXPECT_NEAR(SpriteTopEdgeAngle(draws[3]), 0.4f, 1e-3f);
}

TEST_F(Stage5DrawTest, TheBoosterSlidesOutFromUnderTheHead) {
  Enemy head = EnemyToDraw(138, 710, 0);
  head.state = 200;
  head.stateFrame = 101;  // 50 px down
  // At stateFrame 101 there are three draws: the booster, the head and the nose.
  std::vector<RecordedDraw> draws = DrawsOf(&head);
  ASSERT_EQ(draws.size(), 3u);
  // The booster is drawn at three quarters of full scale.
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 370.0f);
  EXPECT_NEAR(ScaleOf(draws[0]), 0.75f, 1e-3f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[2]), 385.0f) << "the nose, 65 px below";
  // By stateFrame 500 the booster's three flames are drawn ahead of it, giving six draws, as in
  // the "ship head breaking off" row. The booster has stopped sliding at 120 px.
  head.stateFrame = 500;
  draws = DrawsOf(&head);
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 568.0f);
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[1]), 458.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[3]), 440.0f) << "stopped 120 px down";
}

TEST_F(Stage5DrawTest, BlendsScalesAndBrightnessFollowTheRecord) {
  struct Case {
    const char* what;
    int row;
    int code;
    int state;
    int age;
    float alpha;
    float scale;
    // A plain 255 means mode 0 at value 255. For example, 1102 is mode 1 at 102, which is the
    // satellite's alpha of 0.4 × 255.
    std::vector<int> blends;    // mode * 1000 + value, per draw
    std::vector<float> scales;  // per draw
    int brightness;             // of the first draw
  };
  const std::vector<Case> kCases = {
      {"carrier satellite", 126, 350, 100, 0, 0.4f, 1.0f, {1102}, {1.0f}, 255},
      {"bumper, blink on", 134, 600, 0, 0, 1.0f, 1.0f, {1144, 255, 2144}, {1.25f, 1.0f, 1.0f}, 255},
      {"bumper, blink off", 134, 600, 0, 6, 1.0f, 1.0f, {1072, 255, 2096}, {1.25f, 1.0f, 1.0f}, 255},
      {"orbiter growing", 144, 2200, 0, 25, 1.0f, 0.5f, {255, 2127}, {0.375f, 0.5f}, 128},
      {"orbiter grown", 144, 2200, 100, 0, 1.0f, 1.0f, {255, 2063}, {0.75f, 1.0f}, 255},
      {"stake", 148, 2300, 0, 0, 1.0f, 0.8f, {255, 255}, {0.6f, 0.4f}, 255},
      {"launcher", 149, 2350, 0, 0, 1.0f, 0.8f, {255, 255}, {0.8f, 0.6f}, 255},
      {"block lighting up", 150, 2400, 0, 0, 0.6f, 0.2f, {2153}, {0.575f}, 255},
      {"block awake", 150, 2450, 200, 2, 1.0f, 0.5f, {255}, {0.2875f}, 255},
      {"mine, blink on", 152, 2600, 100, 0, 0.5f, 0.8f, {1096, 2048, 2072}, {0.8f, 1.2f, 1.4f}, 255},
      {"mine, blink off", 152, 2600, 100, 2, 1.0f, 1.0f, {1144, 2096, 2144}, {1.0f, 1.275f, 1.4875f}, 255},
      {"mid-boss growing", 127, 900, 0, 0, 0.4f, 0.5f, {255}, {0.5f}, 102},
      {"mid-boss rushing, blink on", 127, 900, 200, 0, 1.0f, 1.0f, {2192, 255}, {1.0f, 1.0f}, 255},
      {"mid-boss rushing, blink off", 127, 900, 200, 2, 1.0f, 1.0f, {2225, 255}, {0.85f, 1.0f}, 255},
      {"carrier", 125, 300, 0, 0, 1.0f, 1.0f, {255}, {1.0f}, 255},
      {"gunner", 124, 150, 0, 0, 1.0f, 1.0f, {255}, {0.65f}, 255},
  };
  for (const Case& c : kCases) {
    Enemy e = EnemyToDraw(c.row, c.code, c.age);
    e.state = c.state;
    // Every case uses stateFrame 150, so only the fields in the table vary.
    e.stateFrame = 150;
    e.alpha = c.alpha;
    e.scale = c.scale;
    const std::vector<RecordedDraw> draws = DrawsOf(&e);
    ASSERT_EQ(draws.size(), c.blends.size()) << c.what;
    for (size_t k = 0; k < draws.size(); ++k) {
      EXPECT_EQ(draws[k].state.blendMode * 1000 + draws[k].state.blendValue, c.blends[k]) << c.what << " " << k;
      EXPECT_NEAR(ScaleOf(draws[k]), c.scales[k], 1e-3f) << c.what << " " << k;
    }
    // Brightness is checked on the first draw only. For "mid-boss growing", alpha 0.4 gives 102.
    EXPECT_EQ(draws[0].state.brightR, c.brightness) << c.what;
    ExpectDrawStateRestored(c.what);
  }
}

TEST_F(Stage5DrawTest, PicturesTurnByTheRecordsAngleWhereTheyShould) {
  Enemy gun = EnemyToDraw(137, 410, 0);
  // The side gun's picture is turned a quarter turn less than its record angle: 0.3 + pi/2 shows
  // as 0.3.
  gun.angle = 0.3f + MATH_PI_F / 2.0f;
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&gun).back()), 0.3f, 1e-3f);
  Enemy craft = EnemyToDraw(136, 400, 0);
  craft.angle = 0.3f;
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&craft).back()), 0.3f, 1e-3f);
  Enemy stake = EnemyToDraw(148, 2300, 0);
  stake.angle = 0.3f;
  // Every draw of the stake turns with the record, while no draw of the launcher below does.
  for (const RecordedDraw& draw : DrawsOf(&stake)) EXPECT_NEAR(SpriteTopEdgeAngle(draw), 0.3f, 1e-3f);
  Enemy launcher = EnemyToDraw(149, 2350, 0);
  launcher.angle = 0.3f;
  for (const RecordedDraw& draw : DrawsOf(&launcher)) EXPECT_NEAR(SpriteTopEdgeAngle(draw), 0.0f, 1e-3f);
  Enemy carrier = EnemyToDraw(125, 300, 25);  // 0.1 sin(pi/2)
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&carrier).back()), 0.1f, 1e-3f);
  Enemy head = EnemyToDraw(127, 905, 10);  // shaken by 0.75 * param * sin(pi/2)
  head.state = 230;
  // Expected angle: 1.0 + 0.75 × 0.4 × 1 = 1.3.
  head.auxValue = 0.4f;
  head.angle = 1.0f;
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&head).back()), 1.3f, 1e-3f);
  Enemy boss = EnemyToDraw(141, 1100, 0);
  // The boss ignores its record angle and is drawn upright at scale 0.75.
  boss.angle = 0.7f;
  EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&boss).back()), 0.0f, 1e-3f);
  EXPECT_NEAR(ScaleOf(DrawsOf(&boss).back()), 0.75f, 1e-3f);
}

TEST_F(Stage5DrawTest, TheScreenPointFollowsTheCameraAndTheShake) {
  Enemy e = EnemyToDraw(136, 400, 0);
  // The camera's 5.9 moves the sprite by whole pixels only, so x is 410 − 5 + 3. The shake's −2
  // gives y 318.
  gStage.cameraX = 5.9f;
  gScreenShake.offsetX = 3;
  gScreenShake.offsetY = -2;
  const RecordedDraw draw = DrawsOf(&e).back();
  EXPECT_FLOAT_EQ(SpriteCentreX(draw), 410.0f - 5.0f + 3.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draw), 318.0f);
  // The globals are reset before the test ends, although SetUp also clears them.
  gScreenShake = ScreenShake{};
  gStage.cameraX = 0.0f;
}

// ---- the boss's aura ----------------------------------------------------------------

TEST_F(Stage5DrawTest, TheAuraTakesOneRandomTurnPerFrameAndAlternatesItsSize) {
  Enemy boss = EnemyToDraw(141, 1900, 3);
  boss.state = 200;
  // Seeding, drawing, then reseeding lets the test replay the one value the aura drew and take the
  // value that should come right after it.
  SeedRandom(77);
  const std::vector<RecordedDraw> odd = DrawsOf(&boss);
  SeedRandom(77);
  // The aura's turn is a whole degree from 0 to 359, turned into radians. Cos and sin are compared
  // so that a turn differing by a full circle still matches.
  const float expected = static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F;
  const int next = RandomInt(1000);
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_NEAR(std::cos(SpriteTopEdgeAngle(odd[0])), std::cos(expected), 1e-3f);
  EXPECT_NEAR(std::sin(SpriteTopEdgeAngle(odd[0])), std::sin(expected), 1e-3f);
  // At the odd age 3 the aura is 2.75 times as large; at age 4 it is 2.5. Form 1200 goes from 1.5
  // to 1.75 in the same way, 0.25 larger on odd ages.
  EXPECT_NEAR(ScaleOf(odd[0]), 2.75f, 1e-3f);
  EXPECT_EQ(odd[0].state.blendMode, BLEND_ADD);
  EXPECT_EQ(odd[0].state.blendValue, 255);
  EXPECT_EQ(odd[1].state.blendMode, BLEND_NONE);

  // Exactly one draw was taken from the generator.
  SeedRandom(77);
  // If this draw took any value other than exactly one, the next value would differ from `next`.
  DrawsOf(&boss);
  EXPECT_EQ(RandomInt(1000), next);

  boss.age = 4;
  EXPECT_NEAR(ScaleOf(DrawsOf(&boss)[0]), 2.5f, 1e-3f);
  boss.code = 1200;
  boss.state = 100;
  EXPECT_NEAR(ScaleOf(DrawsOf(&boss)[0]), 1.5f, 1e-3f);
  boss.age = 5;
  EXPECT_NEAR(ScaleOf(DrawsOf(&boss)[0]), 1.75f, 1e-3f);
}

TEST_F(Stage5DrawTest, WhilePausedTheAuraKeepsItsAngleAndDrawsNothingFromTheGenerator) {
  Enemy boss = EnemyToDraw(141, 1400, 1);
  boss.state = 100;
  SeedRandom(5);
  // The angle shown before pausing; while paused each draw must keep it, not pick a new one.
  const float shown = SpriteTopEdgeAngle(DrawsOf(&boss)[0]);
  gPauseMenu.open = 1;
  // `undisturbed` is the first value after seed 99. Reseeding then means any draw taken while
  // paused would shift what RandomInt returns next.
  SeedRandom(99);
  const int undisturbed = RandomInt(1000);
  SeedRandom(99);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(SpriteTopEdgeAngle(DrawsOf(&boss)[0]), shown, 1e-4f) << i;
  EXPECT_EQ(RandomInt(1000), undisturbed);

  // Each form keeps its own angle; a form below state 100 draws no aura and takes nothing.
  boss.code = 1100;
  boss.state = 0;
  SeedRandom(99);
  // State 0 is below 100, so only the body is drawn, with no aura.
  EXPECT_EQ(DrawsOf(&boss).size(), 1u);
  gPauseMenu.open = 0;
  // Once unpaused, this form still takes nothing from the generator, so the value after seed 99 is
  // still the first one.
  DrawsOf(&boss);
  EXPECT_EQ(RandomInt(1000), undisturbed);
}

}  // namespace

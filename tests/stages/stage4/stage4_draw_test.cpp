// Stage 4's draw entry: which pictures of which set each kind of enemy
// shows, in what order and mirrored or not, by its state, age, side and
// form; where the pieces of the mid-boss and the gunship's rotors land; how
// blended, bright and large they are drawn, with every change undone; the
// last form's aura and its one random turn per unpaused frame; and the
// string that ties a trump to the boss.
#include <cmath>
#include <vector>

#include "platform/kit_handles.h"
#include "play/field.h"
#include "play/pause_menu.h"
#include "play/screen_fx.h"
#include "stage4_fixture.h"
#include "stages/stage_draw_helpers.h"
#include "support/sprite_geometry.h"

namespace {

// Every picture set that the expected draws below name as their first number, as the rows 83, 92
// and 106 show by drawing from sets 82, 91 and 105.
constexpr int kSets[] = {78,  79,  80,  82,  84,  91,  101, 102, 103, 104, 105, 107,
                         108, 109, 110, 111, 112, 113, 114, 118, 119, 120, 121, 122};

// The draw fixture over a started stage, given the sets above, the number 25 and the draw entry
// under test; EnemyToDraw, ShownFor, DrawsOf and ExpectDrawStateRestored come from it.
class Stage4DrawTest : public StageDrawTestOf<Stage4StartedTest, kSets, 25, Stage4DrawEnemy> {
 protected:
  // The boss at the front of the field, for the trumps' strings.
  static Enemy& PlaceBoss(Point at) {
    // The boss is the first record, so that a trump drawn afterwards finds it; the tests call this
    // before they build the enemies they draw.
    Stage4SpawnEnemy(S4_BOSS);
    gEnemies[0].pos = at;
    return gEnemies[0];
  }
};

// row and code pick the record; shown lists the expected draws in order as set, picture and a
// mirror flag, the last being 1 for the side-1 and right-hand pieces.
struct Case {
  const char* what;
  int row;
  int code;
  int state;
  int stateFrame;
  int age;
  uint8_t side;
  std::vector<Shown> shown;
};

TEST_F(Stage4DrawTest, TheWavesAndTheMidBossShowThePicturesOfTheirStateAndFrames) {
  // Pairs of cases differ in one field to show which picks the picture: the laser gunship at state
  // 200 changes from picture 3 to 5 between stateFrame 50 and 51, and the attacking dart blinks
  // with the age; empty lists are kinds that draw nothing.
  const std::vector<Case> kCases = {
      {"diver", 78, 100, 0, 0, 20, 0, {{78, 2, 0}}},
      {"straight diver, back in its cycle", 78, 110, 0, 0, 30, 0, {{78, 1, 0}}},
      {"side crosser", 79, 150, 0, 0, 10, 1, {{79, 1, 1}}},
      {"laser gunship coming down", 80, 200, 100, 80, 25, 0, {{80, 2, 0}}},
      {"laser gunship opening", 80, 200, 200, 50, 4, 0, {{80, 3, 0}}},
      {"laser gunship firing", 80, 200, 200, 51, 4, 0, {{80, 5, 0}}},
      {"carrier", 82, 500, 0, 0, 4, 1, {{82, 0, 1}, {82, 2, 1}}},
      {"turret", 83, 510, 100, 0, 0, 1, {{82, 3, 0}}},
      {"swooper", 84, 400, 0, 0, 4, 1, {{84, 2, 1}}},
      {"core", 92, 810, 100, 0, 2, 0, {{91, 0, 0}, {91, 0, 1}, {91, 1, 0}, {91, 1, 1}, {91, 9, 0}, {91, 9, 1}}},
      {"wrecked core",
       92,
       810,
       900,
       0,
       6,
       0,
       {{91, 0, 0}, {91, 0, 1}, {91, 1, 0}, {91, 1, 1}, {91, 11, 0}, {91, 11, 1}, {91, 20, 0}}},
      {"left pod", 93, 820, 0, 0, 0, 0, {{91, 2, 0}}},
      {"right pod", 94, 825, 0, 0, 0, 0, {{91, 2, 1}}},
      {"lower left", 95, 830, 0, 0, 4, 0, {{91, 3, 0}, {91, 6, 0}}},
      {"lower right", 96, 835, 0, 0, 4, 0, {{91, 3, 1}, {91, 6, 1}}},
      {"left outer gun", 97, 840, 0, 0, 2, 0, {{91, 13, 0}, {91, 18, 0}}},
      {"right outer gun", 99, 845, 0, 0, 2, 0, {{91, 13, 1}, {91, 18, 1}}},
      {"left inner gun", 98, 850, 0, 0, 4, 0, {{91, 17, 0}, {91, 19, 0}}},
      {"right inner gun", 100, 855, 0, 0, 4, 0, {{91, 17, 1}, {91, 19, 1}}},
      {"fly-over",
       101,
       890,
       0,
       0,
       2,
       0,
       {{101, 8, 0}, {101, 8, 1}, {101, 0, 0}, {101, 2, 0}, {101, 2, 1}, {101, 5, 0}, {101, 5, 1}}},
      {"falling bomb", 102, 700, 0, 0, 4, 0, {{102, 2, 0}}},
      {"far dart", 103, 750, 0, 0, 0, 0, {{103, 0, 0}}},
      {"attacking dart, blink on", 103, 750, 100, 0, 0, 0, {{103, 3, 0}, {103, 0, 0}}},
      {"attacking dart, blink off", 103, 750, 100, 0, 2, 0, {{103, 1, 0}}},
      {"jet", 104, 600, 0, 0, 2, 0, {{104, 0, 0}, {104, 2, 0}}},
      {"gunship",
       105,
       650,
       100,
       0,
       2,
       0,
       {{105, 1, 0}, {105, 0, 0}, {105, 3, 0}, {105, 3, 1}, {105, 3, 0}, {105, 3, 1}}},
      {"gunship gun", 106, 660, 0, 0, 0, 0, {{105, 5, 0}}},
      {"mid-boss root", 91, 800, 100, 0, 0, 0, {}},
      {"drifter", 81, 300, 0, 0, 0, 0, {}},
      {"spare group", 86, 900, 0, 0, 0, 0, {}},
      {"figure anchor", 117, 3000, 100, 0, 0, 0, {}},
      {"aura ball", 115, 5000, 0, 0, 0, 0, {}},
  };
  for (const Case& c : kCases) {
    // The record is built from row, code and age, then its state, frame and side are set by hand.
    Enemy e = EnemyToDraw(c.row, c.code, c.age);
    e.state = c.state;
    e.stateFrame = c.stateFrame;
    e.side = c.side;
    EXPECT_EQ(ShownFor(&e), c.shown) << c.what;
    // Each draw must leave the draw state as it found it.
    ExpectDrawStateRestored();
  }
}

TEST_F(Stage4DrawTest, TheMinionsAndTheFigureShowThePicturesOfTheirStateAndFrames) {
  // The trump's cases need the boss, since a trump without one is not drawn at all.
  PlaceBoss({0.0f, -200.0f});
  const std::vector<Case> kCases = {
      {"dice, hittable, blink on", 108, 2000, 100, 0, 0, 0, {{108, 24, 0}, {108, 8, 0}}},
      {"dice, blink off", 108, 2000, 100, 0, 6, 0, {{108, 9, 0}}},
      {"big dice, blink on", 109, 2050, 100, 0, 0, 0, {{109, 1, 0}, {109, 0, 0}}},
      {"big dice, blink off", 109, 2050, 100, 0, 2, 0, {{109, 0, 0}}},
      {"boss dart, blink on", 110, 2100, 100, 0, 4, 0, {{110, 0, 0}, {110, 1, 0}}},
      {"boss dart, blink off", 110, 2100, 100, 0, 6, 0, {{110, 2, 0}}},
      {"card", 111, 2200, 0, 0, 12, 0, {{111, 2, 0}}},
      {"roulette", 112, 2300, 100, 0, 10, 0, {{112, 2, 0}}},
      {"ball", 113, 2400, 0, 0, 2, 0, {{113, 1, 0}}},
      {"trump growing", 114, 2500, 0, 0, 0, 0, {{114, 0, 0}}},
      {"trump flying", 114, 2500, 100, 0, 0, 0, {{114, 1, 0}, {114, 0, 0}}},
      {"figure body", 118, 3100, 0, 0, 0, 0, {{118, 0, 0}, {118, 1, 0}}},
      {"figure head", 119, 3200, 0, 0, 0, 0, {{119, 0, 0}, {119, 1, 0}}},
      {"figure arm, left", 120, 3300, 0, 0, 0, 1, {{120, 0, 1}}},
      {"top hammer", 121, 3400, 100, 0, 0, 1, {{121, 1, 0}, {121, 0, 1}}},
      {"side hammer from the right", 121, 3450, 100, 0, 0, 0, {{121, 1, 0}, {121, 0, 0}}},
      {"side hammer from the left", 121, 3450, 100, 0, 0, 1, {{121, 1, 0}, {121, 0, 1}}},
      {"shield", 122, 3500, 100, 0, 5, 0, {{122, 2, 0}, {122, 3, 0}}},
  };
  for (const Case& c : kCases) {
    Enemy e = EnemyToDraw(c.row, c.code, c.age);
    e.state = c.state;
    e.stateFrame = c.stateFrame;
    e.side = c.side;
    e.curveTime = 14;
    // The dice kinds are hittable in every case but the dice at age 6; every other kind keeps the
    // hittable value its record was built with.
    e.hittable = c.code == S4_DICE || c.code == S4_BIG_DICE ? (c.age == 6 ? 0 : 1) : e.hittable;
    EXPECT_EQ(ShownFor(&e), c.shown) << c.what;
    ExpectDrawStateRestored();
  }
  // A dice that cannot be hit yet has no underlay even on a blink frame.
  Enemy dice = EnemyToDraw(108, 2000, 0);
  // Besides losing the underlay, the body draws picture 0 rather than the 8 of a hittable dice.
  dice.hittable = 0;
  EXPECT_EQ(ShownFor(&dice), (std::vector<Shown>{{108, 0, 0}}));
}

TEST_F(Stage4DrawTest, TheBossShowsItsBodyByFormStateAndFrame) {
  struct BossCase {
    const char* what;
    int code;
    int state;
    int stateFrame;
    int subState;
    int age;
    float x;
    Shown body;
  };
  // The body's picture follows the form, state, frame and the parity of subState; in the first
  // form the sign of x picks the mirror, so x = 30 mirrors and x = -30 does not.
  const BossCase kCases[] = {
      {"entry flying in", 1000, 0, 100, 0, 8, 0.0f, {107, 4, 1}},
      {"entry waiting", 1000, 0, 101, 0, 16, 0.0f, {107, 2, 1}},
      {"second form, even leg", 1100, 0, 20, 2, 24, 0.0f, {107, 4, 1}},
      {"second form, odd leg", 1100, 0, 20, 1, 24, 0.0f, {107, 4, 0}},
      {"third form, warning", 1200, 0, 20, 0, 8, 0.0f, {107, 1, 0}},
      {"third form, state 100", 1200, 100, 20, 0, 8, 0.0f, {107, 4, 1}},
      {"third form, state 110", 1200, 110, 20, 0, 8, 0.0f, {107, 4, 0}},
      {"first form, start", 1300, 0, 20, 0, 16, 0.0f, {107, 2, 0}},
      {"first form, trumps, right", 1300, 100, 20, 0, 16, 30.0f, {107, 8, 1}},
      {"first form, trumps, held", 1300, 100, 20, 0, 800, -30.0f, {107, 10, 0}},
      {"first form, dash", 1300, 202, 20, 0, 8, 0.0f, {107, 4, 1}},
      {"first form, odd dash", 1300, 203, 20, 1, 8, 0.0f, {107, 4, 0}},
      {"first form, recall held", 1300, 300, 99, 0, 8, 30.0f, {107, 10, 1}},
      {"first form, turning back", 1300, 300, 104, 0, 8, -30.0f, {107, 9, 0}},
      {"first form, turned back", 1300, 300, 200, 0, 8, 30.0f, {107, 6, 1}},
      {"last form, approach", 1500, 0, 50, 0, 8, 0.0f, {107, 1, 0}},
      {"last form, talk", 1500, 90, 50, 0, 8, 0.0f, {107, 1, 0}},
  };
  for (const BossCase& c : kCases) {
    Enemy boss = EnemyToDraw(107, c.code, c.age);
    boss.state = c.state;
    boss.stateFrame = c.stateFrame;
    boss.subState = c.subState;
    boss.pos.x = c.x;
    const std::vector<RecordedDraw> draws = DrawsOf(&boss);
    // Each of these is a single draw at 0.75 scale with its top edge level.
    ASSERT_EQ(draws.size(), 1u) << c.what;
    EXPECT_EQ(Identify(draws[0]), c.body) << c.what;
    EXPECT_NEAR(ScaleOf(draws[0]), 0.75f, 1e-4f) << c.what;
    EXPECT_NEAR(SpriteTopEdgeAngle(draws[0]), 0.0f, 1e-4f) << c.what;
  }
  // The last form's cut-in: the aura first, then the body turning to face the field.
  const int kFrames[][2] = {{149, 1}, {150, 6}, {166, 8}, {300, 10}};
  for (const auto& f : kFrames) {
    Enemy boss = EnemyToDraw(107, S4_BOSS_LAST, 8);
    boss.state = 100;
    boss.stateFrame = f[0];
    EXPECT_EQ(ShownFor(&boss), (std::vector<Shown>{{107, 11, 0}, {107, f[1], 0}})) << f[0];
  }
}

// One number from the generator on every drawn frame with the pause menu
// closed; none while it is open, when the stored angle is used again.
TEST_F(Stage4DrawTest, TheLastFormsAuraTakesOneRandomTurnPerUnpausedFrame) {
  Enemy boss = EnemyToDraw(107, S4_BOSS_LAST, 10);
  boss.state = 204;
  // The first seeded pass predicts the draw's number and the one after it; seeding again makes the
  // draw take the same number, e.g. a draw of 90 gives 90/360 · 2π = π/2.
  SeedRandom(77);
  const float expected = static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F;
  const int next = RandomInt(1000);
  SeedRandom(77);
  std::vector<RecordedDraw> draws = DrawsOf(&boss);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(Identify(draws[0]), (Shown{107, 11, 0}));
  EXPECT_FLOAT_EQ(gStage4BossAuraAngle, expected);
  // The aura's angle is compared modulo 2π, so a turn one full circle off still matches.
  EXPECT_NEAR(std::remainder(SpriteTopEdgeAngle(draws[0]) - expected, MATH_TWO_PI_F), 0.0f, 1e-3f);
  EXPECT_NEAR(ScaleOf(draws[0]), 1.25f, 1e-4f) << "even age";
  EXPECT_EQ(RandomInt(1000), next) << "exactly one number taken";

  // With the menu open the draw takes no number and turns the aura by the stored angle again.
  gPauseMenu.open = 1;
  boss.age = 11;
  SeedRandom(78);
  const int unpaused = RandomInt(1000);
  SeedRandom(78);
  draws = DrawsOf(&boss);
  EXPECT_EQ(RandomInt(1000), unpaused) << "no number taken while paused";
  EXPECT_FLOAT_EQ(gStage4BossAuraAngle, expected);
  EXPECT_NEAR(std::remainder(SpriteTopEdgeAngle(draws[0]) - expected, MATH_TWO_PI_F), 0.0f, 1e-3f);
  EXPECT_NEAR(ScaleOf(draws[0]), 1.0f, 1e-4f) << "odd age";

  // The stored angle outlives a stage start; only the program's start gives it 0.
  StartFreshStage();
  EXPECT_FLOAT_EQ(gStage4BossAuraAngle, expected);

  // Before the cut-in, and in any other form, no aura and no number.
  gPauseMenu.open = 0;
  // The last form before its cut-in (state 90) and the first form in state 100 each draw only the
  // body and leave the generator untouched.
  for (int code : {S4_BOSS_LAST, S4_BOSS_FIRST}) {
    boss.code = code;
    boss.state = code == S4_BOSS_LAST ? 90 : 100;
    SeedRandom(79);
    const int before = RandomInt(1000);
    SeedRandom(79);
    EXPECT_EQ(DrawsOf(&boss).size(), 1u) << code;
    EXPECT_EQ(RandomInt(1000), before) << code;
  }
}

// Offsets are added in the field before truncating; bobs are screen pixels.
TEST_F(Stage4DrawTest, PiecesLandAtTheirOffsetsAndBobsInScreenPixels) {
  Enemy core = EnemyToDraw(92, 810, 0);
  std::vector<RecordedDraw> draws = DrawsOf(&core);
  ASSERT_EQ(draws.size(), 6u);
  // The screen puts the field's origin at (400, 300): 400 - 66 = 334 and 300 - 79 = 221.
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), 334.0f);  // int(10.7 - 77) = -66
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 221.0f);  // int(20.2 - 100) = -79
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[1]), 487.0f);  // int(10.7 + 77) = 87
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[5]), 670.0f);  // int(20.2 + 350) = 370
  // The scale shrinks the piece offsets too: 77 becomes 38.5, and 400 - 27 = 373.
  core.scale = 0.5f;
  draws = DrawsOf(&core);
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), 373.0f);  // int(10.7 - 38.5) = -27
  EXPECT_NEAR(ScaleOf(draws[0]), 0.5f, 1e-4f);

  Enemy carrier = EnemyToDraw(82, 500, 10);  // -2 sin(0.4 pi) = -1.90: the hull bobs 1 down
  draws = DrawsOf(&carrier);
  ASSERT_EQ(draws.size(), 2u);
  // The hull lands one pixel under the other piece at 320.
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 321.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[1]), 320.0f);
  Enemy turret = EnemyToDraw(83, 510, 40);  // -3 sin(1.6 pi) = 2.85: 2 up
  EXPECT_FLOAT_EQ(SpriteCentreY(DrawsOf(&turret)[0]), 318.0f);

  // The rotors sit at points of the hull turned with it.
  Enemy ship = EnemyToDraw(105, 650, 0);
  // A quarter turn takes the rotor's offset (52, -70) to (70, 52); with the record near (10, 20)
  // that is 400 + 10 + 70 = 480 and 300 + 20 + 52 = 372, within a pixel.
  ship.angle = MATH_PI_F / 2.0f;
  draws = DrawsOf(&ship);
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_NEAR(SpriteCentreX(draws[2]), 480.0f, 1.0f);  // (52, -70) turned: (70, 52)
  EXPECT_NEAR(SpriteCentreY(draws[2]), 372.0f, 1.0f);
  EXPECT_NEAR(ScaleOf(draws[4]), 0.7f, 1e-3f);
  // Every piece of the hull, rotors included, turns with the record's angle.
  for (const RecordedDraw& draw : draws) EXPECT_NEAR(SpriteTopEdgeAngle(draw), MATH_PI_F / 2.0f, 1e-3f);
  EXPECT_NEAR(ScaleOf(DrawsOf(&ship)[0]), 1.0f, 1e-4f) << "age 0: the hull's glow at its rest size";

  // The camera and the shake move everything.
  gStage.cameraX = 100.6f;
  gScreenShake.offsetX = 3;
  gScreenShake.offsetY = -2;
  // The diver is drawn with the camera at 100.6 and the shake at (3, -2), landing at (313, 318).
  Enemy diver = EnemyToDraw(78, 100, 0);
  draws = DrawsOf(&diver);
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), 313.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 318.0f);
}

TEST_F(Stage4DrawTest, BlendsBrightnessAndScalesFollowTheRecord) {
  // The trump's case in the table needs the boss to be drawn at all.
  PlaceBoss({0.0f, -200.0f});
  struct Blend {
    const char* what;
    int row;
    int code;
    int state;
    int stateFrame;
    int age;
    float alpha;
    size_t draw;  // which sprite draw
    int blendMode;
    int blendValue;
    int brightR;
    int brightG;
    float scale;
  };
  // A blend value is 255·alpha truncated: 0.5 gives 127, 0.3 gives 76, 0.6 gives 153; wrecked
  // pieces draw with brightR 255 and brightG 128, while the wrecked core's smoke keeps full
  // brightness.
  const Blend kCases[] = {
      {"diver", 78, 100, 0, 0, 0, 1.0f, 0, BLEND_NONE, 255, 255, 255, 0.75f},
      {"wrecked turret", 83, 510, 900, 0, 0, 1.0f, 0, BLEND_NONE, 255, 128, 128, 1.0f},
      {"live gun", 106, 660, 0, 0, 0, 1.0f, 0, BLEND_NONE, 255, 255, 255, 1.0f},
      {"wrecked gun", 106, 660, 900, 0, 0, 1.0f, 0, BLEND_NONE, 255, 128, 128, 1.0f},
      {"wrecked core's pieces", 92, 810, 900, 0, 0, 1.0f, 5, BLEND_NONE, 255, 128, 128, 1.0f},
      {"wrecked core's smoke", 92, 810, 900, 0, 0, 1.0f, 6, BLEND_NONE, 255, 255, 255, 1.0f},
      {"far dart", 103, 750, 0, 0, 0, 1.0f, 0, BLEND_NONE, 255, 128, 128, 0.75f},
      {"fly-over half in", 101, 890, 0, 0, 0, 0.5f, 2, BLEND_NONE, 255, 127, 127, 1.0f},
      {"dice fading in", 108, 2000, 0, 0, 2, 0.5f, 0, BLEND_ALPHA, 127, 255, 255, 1.5f},
      {"card", 111, 2200, 0, 0, 0, 0.3f, 0, BLEND_ALPHA, 76, 255, 255, 0.75f},
      {"roulette", 112, 2300, 0, 0, 0, 0.6f, 0, BLEND_ALPHA, 153, 255, 255, 1.0f},
      {"trump", 114, 2500, 0, 0, 0, 0.5f, 0, BLEND_ALPHA, 127, 255, 255, 1.0f},
      {"figure body", 118, 3100, 0, 0, 0, 0.5f, 0, BLEND_ALPHA, 127, 127, 191, 1.0f},
      {"figure body's glow", 118, 3100, 0, 0, 0, 0.5f, 1, BLEND_ADD, 112, 127, 191, 1.0f},
      {"figure head's dim glow", 119, 3200, 0, 0, 2, 0.5f, 1, BLEND_ADD, 96, 127, 191, 1.0f},
      {"figure arm, faded out", 120, 3300, 0, 0, 0, 0.0f, 0, BLEND_ALPHA, 0, 0, 127, 1.0f},
      {"hammer's shadow", 121, 3400, 100, 0, 0, 1.0f, 0, BLEND_ALPHA, 192, 255, 255, 1.0f},
      {"hammer's dim shadow", 121, 3400, 100, 2, 0, 0.5f, 0, BLEND_ALPHA, 64, 255, 255, 1.0f},
      {"hammer", 121, 3400, 100, 0, 0, 1.0f, 1, BLEND_NONE, 255, 255, 255, 1.0f},
      {"shield", 122, 3500, 100, 0, 0, 1.0f, 0, BLEND_ALPHA, 255, 255, 255, 1.5f},
      {"shield's glow", 122, 3500, 100, 0, 0, 1.0f, 1, BLEND_ADD, 225, 255, 255, 1.5f},
  };
  for (const Blend& c : kCases) {
    Enemy e = EnemyToDraw(c.row, c.code, c.age);
    e.state = c.state;
    e.stateFrame = c.stateFrame;
    e.alpha = c.alpha;
    const std::vector<RecordedDraw> draws = DrawsOf(&e);
    // The chosen draw index must exist before it is read.
    ASSERT_GT(draws.size(), c.draw) << c.what;
    const RecordedDraw& draw = draws[c.draw];
    EXPECT_EQ(draw.state.blendMode, c.blendMode) << c.what;
    EXPECT_EQ(draw.state.blendValue, c.blendValue) << c.what;
    EXPECT_EQ(draw.state.brightR, c.brightR) << c.what;
    EXPECT_EQ(draw.state.brightG, c.brightG) << c.what;
    EXPECT_NEAR(ScaleOf(draw), c.scale, 1e-3f) << c.what;
    ExpectDrawStateRestored();
  }
}

// Only the side hammers turn their head; the shadow never turns.
TEST_F(Stage4DrawTest, SideHammersTurnTowardTheFieldAndPiecesTurnWithTheirRecord) {
  const float half = MATH_PI_F / 2.0f;
  struct Turn {
    int code;
    uint8_t side;
    float headAngle;
  };
  // The top hammer's head stays level on either side; a side hammer's head turns a quarter turn,
  // and only the size of the turn is compared; the record's angle of 1.0 shows that none of it
  // comes from the record.
  for (const Turn& t : {Turn{3400, 1, 0.0f}, Turn{3450, 0, half}, Turn{3450, 1, -half}}) {
    Enemy hammer = EnemyToDraw(121, t.code, 0);
    hammer.side = t.side;
    hammer.angle = 1.0f;
    const std::vector<RecordedDraw> draws = DrawsOf(&hammer);
    ASSERT_EQ(draws.size(), 2u);
    // The shadow, the first draw, never turns.
    EXPECT_NEAR(SpriteTopEdgeAngle(draws[0]), 0.0f, 1e-3f) << t.code;
    EXPECT_NEAR(std::fabs(SpriteTopEdgeAngle(draws[1])), std::fabs(t.headAngle), 1e-3f) << t.code;
  }
  // These rows draw every piece at the record's angle; hittable and state 100 are set so that the
  // dice and darts draw their underlays and attack pictures as well.
  for (int row : {83, 103, 104, 106, 108, 109, 110, 122}) {
    Enemy e = EnemyToDraw(row, 0, 0);
    e.angle = 0.4f;
    e.hittable = 1;
    e.state = 100;
    for (const RecordedDraw& draw : DrawsOf(&e)) EXPECT_NEAR(SpriteTopEdgeAngle(draw), 0.4f, 1e-3f) << row;
  }
  // These rows draw level whatever the record's angle.
  for (int row : {78, 80, 82, 84, 102, 111, 112, 113, 118, 120}) {
    Enemy e = EnemyToDraw(row, 0, 0);
    e.angle = 0.4f;
    for (const RecordedDraw& draw : DrawsOf(&e)) EXPECT_NEAR(SpriteTopEdgeAngle(draw), 0.0f, 1e-3f) << row;
  }
}

// The string: ten white pieces from the boss to the trump, more opaque
// toward the trump, pulsing with the stage frame; drawn before the trump.
TEST_F(Stage4DrawTest, ATrumpHangsOnAFlickeringStringFromTheBoss) {
  // The boss sits at screen (400, 100) and the trump at (500, 300), so each of the ten pieces
  // steps (10, 20) along the line between them.
  PlaceBoss({0.0f, -200.0f});
  Enemy trump = EnemyToDraw(114, 2500, 0);
  trump.pos = {100.0f, 0.0f};
  struct Pulse {
    int stageFrame;
    int values[10];
  };
  // Piece j takes j/10 of the frame's peak, truncated: with the peak 208, piece 1 gets 20.8 → 20
  // and piece 6 gets 124.8 → 124; the peak changes with the stage frame, 144 at 0, 208 at 8 and 80
  // at 24.
  const Pulse kPulses[] = {
      {8, {0, 20, 41, 62, 83, 104, 124, 145, 166, 187}},  // the brightest: 208
      {0, {0, 14, 28, 43, 57, 72, 86, 100, 115, 129}},    // 144
      {24, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72}},       // the faintest: 80
  };
  for (const Pulse& p : kPulses) {
    gStage.stageFrame = p.stageFrame;
    // The recording is started by hand so the shape draws are kept with the sprite: ten string
    // pieces come first, then the trump as the eleventh draw.
    StartDrawRecording();
    Stage4DrawEnemy(&trump);
    Headless().SetRecording(false);
    const std::vector<RecordedDraw>& all = Headless().Recorded();
    ASSERT_EQ(all.size(), 11u);
    for (int j = 0; j < 10; ++j) {
      const RecordedDraw& piece = all[static_cast<size_t>(j)];
      ASSERT_EQ(piece.kind, RecordedDraw::Kind::Shape) << j;
      EXPECT_EQ(piece.shape.x1, 400 + 10 * j) << j;
      EXPECT_EQ(piece.shape.y1, 100 + 20 * j) << j;
      EXPECT_EQ(piece.shape.x2, 410 + 10 * j) << j;
      EXPECT_EQ(piece.shape.y2, 120 + 20 * j) << j;
      EXPECT_EQ(piece.shape.color, 0xFFFFFFu) << j;
      EXPECT_EQ(piece.shape.thickness, 1) << j;
      EXPECT_EQ(piece.state.blendMode, BLEND_ALPHA) << j;
      EXPECT_EQ(piece.state.blendValue, p.values[j]) << p.stageFrame << " piece " << j;
    }
    EXPECT_EQ(all[10].kind, RecordedDraw::Kind::Sprite);
    ExpectDrawStateRestored();
  }
  // Without the boss the trump is not drawn at all.
  gEnemies.clear();
  StartDrawRecording();
  Stage4DrawEnemy(&trump);
  Headless().SetRecording(false);
  EXPECT_TRUE(Headless().Recorded().empty());
}

}  // namespace

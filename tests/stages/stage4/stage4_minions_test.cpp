// What stage 4's boss forms send: the dice and big dice, the darts, the card,
// the roulettes with their balls and the trumps, placed as the forms place
// them; their moves, when they fire on each difficulty and when they go.
#include <cmath>
#include <vector>

#include "play/hit_zones.h"
#include "play/player.h"
#include "play/stars.h"
#include "stage4_fixture.h"
#include "stages/stage4/stage4_weapons.h"
#include "weapons/lasers.h"

namespace {

constexpr float kPi = MATH_PI_F;

// Each test puts the player at (0, 200), so anything that reads the player's place sees the same
// point.
class Stage4MinionsTest : public Stage4StartedTest {
 protected:
  void SetUp() override {
    Stage4StartedTest::SetUp();
    gPlayer.x = 0.0f;
    gPlayer.y = 200.0f;
  }

  static int DecorStars() {
    // Only decor stars are counted; the tests read one as an eaten bullet or a trump turned into a
    // star.
    int count = 0;
    for (size_t i = 0; i < gStars.Count(); ++i) count += gStars[i].kind == STAR_DECOR ? 1 : 0;
    return count;
  }

  // The bullets one call of the pattern pushes on the current difficulty
  // (taken off the field again; the random draws it made stay drawn).
  static int BulletsPerVolley(int patternId) {
    // The probe's bullets are removed by this owner id, which leaves the field's own bullets for
    // the test to count.
    constexpr int kProbeOwner = 987654;
    const size_t before = gEnemyBullets.Count();
    const Point origin = {0.0f, -100.0f};
    Enemy owner = MakeEnemyRecord(kProbeOwner, S4_ROW_DICE, 0, 1);
    // One call with a throwaway owner gives the volley size on the current difficulty, which tests
    // use as the unit for one volley or several.
    Stage4FireBulletPattern(patternId, &origin, 1.0f, 0.0f, &owner);
    const int pushed = static_cast<int>(gEnemyBullets.Count() - before);
    gEnemyBullets.RemoveIf([](const EnemyBullet& b) { return b.ownerId == kProbeOwner; });
    return pushed;
  }

  // The record is looked up by id, so a removed record reads as gone.
  static bool IsLive(int id) { return FindEnemyById(id) != nullptr; }

  // A dart as the first form sends it.
  static Enemy& Dart(Point at, float heading, float speed, uint8_t side) {
    Enemy& dart = Spawn(S4_BOSS_DART, at);
    // State 100 skips the spawn state, and the heading sets both baseAngle and angle.
    dart.state = 100;
    dart.baseAngle = dart.angle = heading;
    dart.speed = speed;
    dart.side = side;
    return dart;
  }

  // A trump as the first form sends it.
  static Enemy& Trump(Point at, float heading, float speed, uint8_t side) {
    Enemy& trump = Spawn(S4_TRUMP, at);
    trump.baseAngle = trump.angle = heading;
    trump.speed = speed;
    // Scale 0 and no hits start the trump as the form does, so a test can watch it grow in.
    trump.scale = 0.0f;
    trump.hittable = 0;
    trump.side = side;
    return trump;
  }

  static EnemyBullet BulletOf(int patternId, Point at) {
    // A zeroed bullet with owner 12345; only its pattern id and place matter to the tests.
    EnemyBullet b{};
    b.type = BULLET_SMALL;
    b.patternId = patternId;
    b.pos = at;
    b.ownerId = 12345;
    return b;
  }
};

// ---- dice ------------------------------------------------------------------------------

TEST_F(Stage4MinionsTest, ADiceFadesInFiresOnceAndDriftsSpinningUntilItLeavesTheField) {
  // Alpha 0 and speed 0 start the fade-in; the loop counts frames until the dice leaves state 0,
  // giving up after 40.
  Enemy& dice = Spawn(S4_DICE, {-250.0f, 0.0f});
  dice.baseAngle = 0.0f;
  dice.speed = 0.0f;
  dice.alpha = 0.0f;
  dice.hittable = 0;
  const int id = dice.id;
  int frames = 0;
  while (dice.state == 0 && frames < 40) {
    Steps();
    ++frames;
    if (dice.state == 0) {
      EXPECT_EQ(ZoneOf(id), nullptr) << "no zone while it fades in";
      EXPECT_EQ(BulletsOf(2000), 0);
    }
  }
  // The fade takes 20 or 21 frames, after which the dice is opaque, hittable, moving at speed 2,
  // has fired one volley of pattern 2000 and holds the frame count in curveTime.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 21);
  EXPECT_EQ(dice.state, 100);
  EXPECT_FLOAT_EQ(dice.alpha, 1.0f);
  EXPECT_EQ(dice.hittable, 1);
  EXPECT_FLOAT_EQ(dice.speed, 2.0f);
  EXPECT_EQ(BulletsOf(2000), BulletsPerVolley(2000));
  EXPECT_EQ(dice.curveTime, frames);

  Steps();
  // Heading 0 at speed 2 moves it from -250 to -248, and after one drift frame its angle reads π/2
  // + 0.015.
  EXPECT_FLOAT_EQ(dice.pos.x, -248.0f);
  EXPECT_NEAR(dice.angle, MATH_PI_F / 2.0f + 0.015f, 1e-5f);
  const HitZone* zone = ZoneOf(id);
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->shape.radius, 16.0f);
  EXPECT_EQ(zone->value, 1);
  EXPECT_EQ(BulletsOf(2000), BulletsPerVolley(2000)) << "it fires only once";

  // Past pi its angle goes round to just above -pi.
  dice.angle = kPi - 0.01f;
  Steps();
  // π - 0.01 + 0.015 is π + 0.005, which wraps to π + 0.005 - 2π, about -3.1366.
  EXPECT_NEAR(dice.angle, kPi + 0.005f - 2.0f * kPi, 1e-5f);

  // The field it may drift in reaches 50 px past the box's sides.
  dice.pos = {297.0f, 0.0f};
  Steps();
  EXPECT_TRUE(IsLive(id));
  Steps();
  EXPECT_FALSE(IsLive(id)) << "removed once it is off the field";
}

// ---- big dice --------------------------------------------------------------------------

TEST_F(Stage4MinionsTest, ABigDiceComesInArmouredAndItsFirstBounceTakesTheArmourForGood) {
  // Starting at x -400 heading right at speed 3, it stays in state 0 while it comes in, and its
  // zone already has radius 40.
  Enemy& dice = Spawn(S4_BIG_DICE, {-400.0f, 0.0f});
  dice.baseAngle = 0.0f;
  dice.speed = 3.0f;
  dice.armoured = 1;
  Steps();
  EXPECT_EQ(dice.state, 0) << "outside the box it keeps coming in";
  EXPECT_FLOAT_EQ(dice.pos.x, -397.0f);
  const HitZone* zone = ZoneOf(dice.id);
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->shape.radius, 40.0f);
  EXPECT_EQ(zone->value, 1);
  while (dice.state == 0 && dice.pos.x < 0.0f) Steps();
  EXPECT_EQ(dice.state, 100);
  EXPECT_GT(dice.pos.x, -250.0f);
  EXPECT_EQ(dice.armoured, 1);
  EXPECT_EQ(dice.subState, 0);

  // From 249 heading 0.3, one step crosses the right edge: the heading reflects to π - 0.3,
  // subState counts 1, the armour goes, auxValue is set to 1 and one volley of pattern 2050 is
  // fired.
  dice.pos = {249.0f, 0.0f};
  dice.baseAngle = 0.3f;
  Steps();
  EXPECT_EQ(dice.subState, 1);
  EXPECT_EQ(dice.armoured, 0);
  EXPECT_FLOAT_EQ(dice.auxValue, 1.0f);
  EXPECT_NEAR(dice.baseAngle, kPi - 0.3f, 1e-5f);
  EXPECT_EQ(BulletsOf(2050), BulletsPerVolley(2050));

  // Back inside it pulses and calms; the armour stays off.
  Steps(10);
  // auxValue falls by 0.02 a frame, so ten frames leave 0.8; sixty more leave it at 0 with scale
  // back at 1.
  EXPECT_EQ(dice.armoured, 0);
  EXPECT_NEAR(dice.auxValue, 0.8f, 1e-4f);
  Steps(60);
  EXPECT_FLOAT_EQ(dice.auxValue, 0.0f);
  EXPECT_FLOAT_EQ(dice.scale, 1.0f);
}

TEST_F(Stage4MinionsTest, ABigDiceBouncesOffEachEdgeSidewaysFirst) {
  struct Case {
    const char* what;
    Point at;
    float heading;
    float after;
    int bounces;
  };
  // A side edge maps heading θ to π - θ and a top or bottom edge maps it to -θ; at the corner the
  // side comes first, 0.5 → π - 0.5 → -(π - 0.5), where the other order would store π + 0.5, the
  // same direction a turn away.
  const Case kCases[] = {
      {"left", {-251.0f, 0.0f}, kPi - 0.2f, 0.2f, 1},
      {"bottom", {0.0f, 301.0f}, 1.0f, -1.0f, 1},
      {"top", {0.0f, -301.0f}, -1.0f, 1.0f, 1},
      {"bottom right corner", {251.0f, 301.0f}, 0.5f, -(kPi - 0.5f), 2},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    Enemy& dice = Spawn(S4_BIG_DICE, c.at);
    dice.state = 100;
    dice.baseAngle = c.heading;
    // Speed 0 keeps it on the edge, so the single update shows only the reflection, with subState
    // counting reflections.
    dice.speed = 0.0f;
    UpdateBigDice(&dice);
    EXPECT_EQ(dice.subState, c.bounces) << c.what;
    EXPECT_NEAR(dice.baseAngle, c.after, 1e-5f) << c.what;
  }
}

TEST_F(Stage4MinionsTest, ABigDiceEatsOnlyDiceBulletsAndOnlyOnEveryThirdFrame) {
  Enemy& dice = Spawn(S4_BIG_DICE, {0.0f, 0.0f});
  dice.state = 100;
  dice.speed = 0.0f;
  // Bullets of patterns 2000, 2050 and 2500 sit 30 px away, and a second 2000 bullet sits 200 px
  // away.
  gEnemyBullets.PushBack(BulletOf(2000, {30.0f, 0.0f}));
  gEnemyBullets.PushBack(BulletOf(2050, {0.0f, 30.0f}));
  gEnemyBullets.PushBack(BulletOf(2500, {-30.0f, 0.0f}));
  gEnemyBullets.PushBack(BulletOf(2000, {200.0f, 0.0f}));
  const int starsBefore = DecorStars();
  // At age 2 nothing is eaten; at age 3 only the near pattern-2000 bullet goes, leaving one decor
  // star, while the 2050 and 2500 bullets survive at the same distance.
  dice.age = 2;
  UpdateBigDice(&dice);
  EXPECT_EQ(gEnemyBullets.Count(), 4u) << "it does not eat on this frame";
  dice.age = 3;
  UpdateBigDice(&dice);
  EXPECT_EQ(BulletsOf(2000), 1) << "only the far dice bullet is left";
  EXPECT_EQ(BulletsOf(2050), 1);
  EXPECT_EQ(BulletsOf(2500), 1);
  EXPECT_EQ(DecorStars(), starsBefore + 1);
}

TEST_F(Stage4MinionsTest, ABigDiceLeavesAnAfterImageMoreOftenOnNormal) {
  struct Case {
    int difficulty;
    int images;  // ages 1..60
  };
  // Over ages 1..60 Easy and Super leave 10 after-images and Normal leaves 14.
  const Case kCases[] = {{DIFFICULTY_EASY, 10}, {DIFFICULTY_NORMAL, 14}, {DIFFICULTY_SUPER, 10}};
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    gEffects.Clear();
    Enemy& dice = Spawn(S4_BIG_DICE, {0.0f, 0.0f});
    dice.speed = 0.0f;
    for (int age = 1; age <= 60; ++age) {
      dice.age = age;
      UpdateBigDice(&dice);
    }
    EXPECT_EQ(EffectsOf(EFFECT_DICE), c.images) << c.difficulty;
  }
}

// ---- darts -----------------------------------------------------------------------------

TEST_F(Stage4MinionsTest, ADartTurnsFiresAndSlowsByItsDifficultyRow) {
  struct Case {
    int difficulty;
    int turnPeriod;
    float speedAfterTurn;
    float drag;
    int ring;
  };
  // The dart turns when it sees stateFrame turnPeriod - 1, 44 on Normal; the new speed is cut by
  // the drag in the same frame, 12 × 0.925 = 11.1 on Normal, and ring counts the pattern-2100
  // volleys fired at the turn, none on Easy or Normal.
  const Case kCases[] = {
      {DIFFICULTY_EASY, 50, 10.0f, 0.95f, 0},
      {DIFFICULTY_NORMAL, 45, 12.0f, 0.925f, 0},
      {DIFFICULTY_HARD, 40, 12.0f, 0.925f, 8},
      {DIFFICULTY_SUPER, 30, 20.0f, 0.9f, 6},
  };
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    for (uint8_t side = 0; side < 2; ++side) {
      gEnemies.clear();
      gEnemyBullets.Clear();
      Enemy& dart = Dart({0.0f, 0.0f}, 1.0f, 8.0f, side);
      dart.stateFrame = c.turnPeriod - 1;
      UpdateBossDart(&dart);
      // The frame of the turn lies in the first 50 frames: side 1 turns up, side 0 down.
      const float turned = side == 1 ? 1.75f : 0.25f;
      // The turn adds or takes 0.75 from the heading of 1.0, and angle follows baseAngle.
      EXPECT_NEAR(dart.baseAngle, turned, 1e-5f) << c.difficulty;
      EXPECT_FLOAT_EQ(dart.angle, dart.baseAngle) << c.difficulty;
      EXPECT_NEAR(dart.speed, c.speedAfterTurn * c.drag, 1e-4f) << c.difficulty;
      EXPECT_EQ(dart.subState, 1);
      EXPECT_EQ(BulletsOf(2100), c.ring * BulletsPerVolley(2100)) << c.difficulty;
    }
  }
  // Between frames 50 and 99 the ways swap.
  UseDifficulty(DIFFICULTY_NORMAL);
  gEnemies.clear();
  Enemy& dart = Dart({0.0f, 0.0f}, 1.0f, 8.0f, 1);
  // Frame 89 is Normal's second turn, 2 × 45 - 1, inside 50..99, so side 1 now turns down to 0.25.
  dart.stateFrame = 89;
  UpdateBossDart(&dart);
  EXPECT_NEAR(dart.baseAngle, 0.25f, 1e-5f);
}

TEST_F(Stage4MinionsTest, ADartFiresAlongItsHeadingOnlyOnceItHasSlowed) {
  struct Case {
    int difficulty;
    int period;
    float below;
  };
  // period spaces the fire frames and below is the speed the dart must be under: Easy fires every
  // 4 frames under 4, Super every 2 under 5.
  const Case kCases[] = {{DIFFICULTY_EASY, 4, 4.0f},
                         {DIFFICULTY_NORMAL, 3, 5.0f},
                         {DIFFICULTY_HARD, 3, 5.0f},
                         {DIFFICULTY_SUPER, 2, 5.0f}};
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    gEnemyBullets.Clear();
    const int volley = BulletsPerVolley(2100);
    // Half a unit above the limit stays above it after a frame's drag; on Normal 5.5 × 0.925 =
    // 5.0875.
    Enemy& dart = Dart({0.0f, 0.0f}, 0.5f, c.below + 0.5f, 0);
    dart.stateFrame = 2 * c.period;
    UpdateBossDart(&dart);
    EXPECT_EQ(BulletsOf(2100), 0) << "too fast on " << c.difficulty;
    // Speed is set just under the limit each time, so only the frame decides: 2p + 1 leaves 1 over
    // p and does not fire, while 3p does.
    dart.speed = c.below - 0.01f;
    dart.stateFrame = 2 * c.period + 1;
    UpdateBossDart(&dart);
    EXPECT_EQ(BulletsOf(2100), 0) << "not a fire frame on " << c.difficulty;
    dart.speed = c.below - 0.01f;
    dart.stateFrame = 3 * c.period;
    UpdateBossDart(&dart);
    EXPECT_EQ(BulletsOf(2100), volley) << c.difficulty;
  }
}

TEST_F(Stage4MinionsTest, ASuperDartThatHasTurnedKeepsSpeedTwentyAndFiresOnlyBelowFive) {
  UseDifficulty(DIFFICULTY_SUPER);
  // At frame 29 Super turns it and sets speed 20, and that frame's drag leaves 18.
  Enemy& dart = Dart({0.0f, -50.0f}, kPi / 2.0f, 20.0f, 0);
  dart.stateFrame = 29;
  UpdateBossDart(&dart);
  EXPECT_NEAR(dart.speed, 18.0f, 1e-4f);
  gEnemyBullets.Clear();
  int firstShotFrame = -1;
  float speedBefore = dart.speed;
  for (int frame = 30; frame < 59 && firstShotFrame < 0; ++frame) {
    dart.stateFrame = frame;
    // Putting it back at the origin each frame keeps it inside the field, so it never changes to
    // its outside state.
    dart.pos = {0.0f, 0.0f};
    speedBefore = dart.speed;
    UpdateBossDart(&dart);
    if (BulletsOf(2100) > 0) firstShotFrame = frame;
  }
  // 18 x 0.9^13 is the first speed below 5 (frame 43, odd); frame 44 fires.
  EXPECT_EQ(firstShotFrame, 44);
  // speedBefore is the speed the dart carried into the frame that fired.
  EXPECT_LT(speedBefore, 5.0f);
}

TEST_F(Stage4MinionsTest, ADartWaitsOutsideTheFieldAndBlowsUpAHundredFramesLater) {
  // At y 295 heading down at speed 10 it crosses the lower edge in one frame and goes to state
  // 200.
  Enemy& dart = Dart({0.0f, 295.0f}, kPi / 2.0f, 10.0f, 0);
  const int id = dart.id;
  Steps();
  EXPECT_EQ(dart.state, 200);
  const Point outside = dart.pos;
  // It waits 99 more frames in place and still lives; the next frame removes it with one small
  // ring and one blast.
  Steps(99);
  ASSERT_TRUE(IsLive(id));
  EXPECT_FLOAT_EQ(dart.pos.y, outside.y) << "it stays where it left";
  Steps();
  EXPECT_FALSE(IsLive(id));
  EXPECT_EQ(EffectsOf(EFFECT_RING_SMALL), 1);
  EXPECT_EQ(EffectsOf(EFFECT_BLAST_4), 1);
}

// ---- card ------------------------------------------------------------------------------

TEST_F(Stage4MinionsTest, TheCardSinksTrailingFlamesBurstsIntoSparklesAndGoes) {
  Enemy& card = Spawn(S4_CARD, {0.0f, -160.0f});
  // Alpha 0 rises by 0.05 a frame, and speed 3 loses 2.5% before moving it, so the first frame
  // moves it 2.925 px.
  card.alpha = 0.0f;
  card.speed = 3.0f;
  const int id = card.id;
  Steps();
  EXPECT_NEAR(card.pos.y, -160.0f + 3.0f * 0.975f, 1e-4f);
  EXPECT_FLOAT_EQ(card.alpha, 0.05f);
  EXPECT_EQ(EffectsOf(EFFECT_FLAME_B), 1) << "age 0 drops a flame";
  // Ages 1 and 2 drop no flame and age 3 drops the second.
  Steps(2);
  EXPECT_EQ(EffectsOf(EFFECT_FLAME_B), 1);
  Steps();
  EXPECT_EQ(EffectsOf(EFFECT_FLAME_B), 2);
  Steps(30);
  EXPECT_FLOAT_EQ(card.alpha, 1.0f);
  // After 170 updates there are no sparkles; the 171st makes 8 across the six sparkle types, and
  // after 29 more the 201st update removes the card.
  Steps(170 - 34);
  int sparkles = 0;
  for (int t = EFFECT_SPARKLE_FIRST; t < EFFECT_SPARKLE_FIRST + 6; ++t) sparkles += EffectsOf(t);
  EXPECT_EQ(sparkles, 0);
  Steps();
  for (int t = EFFECT_SPARKLE_FIRST; t < EFFECT_SPARKLE_FIRST + 6; ++t) sparkles += EffectsOf(t);
  EXPECT_EQ(sparkles, 8);
  Steps(29);
  ASSERT_TRUE(IsLive(id));
  Steps();
  EXPECT_FALSE(IsLive(id)) << "gone on its 200th frame";
}

// The flame's x is drawn before its y.
TEST_F(Stage4MinionsTest, TheCardsFlamePlaceIsDrawnXFirst) {
  Enemy& card = Spawn(S4_CARD, {10.0f, -160.0f});
  card.speed = 0.0f;
  // x is drawn from 0..35 and y from 0..47, placing the flame from 18 px left to 17 px right of
  // the card and from 8 px above to 39 px below.
  SeedRandom(31);
  const int x = RandomInt(36);
  const int y = RandomInt(48);
  SeedRandom(31);
  gEffects.Clear();
  UpdateStage4Card(&card);
  ASSERT_EQ(gEffects.Count(), 1u);
  EXPECT_FLOAT_EQ(gEffects[0].pos.x, 10.0f - 18.0f + static_cast<float>(x));
  EXPECT_FLOAT_EQ(gEffects[0].pos.y, -160.0f - 8.0f + static_cast<float>(y));
}

// ---- roulettes and balls ---------------------------------------------------------------

TEST_F(Stage4MinionsTest, ARouletteDropsInLandsWithDustAndTurnsItsWheel) {
  for (uint8_t side = 0; side < 2; ++side) {
    gEnemies.clear();
    gLasers.clear();
    gEffects.Clear();
    Enemy& roulette = Spawn(S4_ROULETTE, {0.0f, -200.0f});
    roulette.side = side;
    // It stays on layer 2 until it lands, then moves to layer 0.
    EXPECT_EQ(roulette.layer, 2);
    // Eleven frames hold it still; the twelfth lowers it by 0.05 px.
    Steps(11);
    EXPECT_FLOAT_EQ(roulette.pos.y, -200.0f) << "still for its first frames";
    Steps();
    EXPECT_NEAR(roulette.pos.y, -199.95f, 1e-4f);
    Steps(88);
    EXPECT_EQ(roulette.state, 0);
    // The 101st update lands it: state 100, full alpha and 11 small smoke puffs, still unhittable.
    Steps();
    EXPECT_EQ(roulette.state, 100);
    EXPECT_EQ(roulette.layer, 0);
    EXPECT_FLOAT_EQ(roulette.alpha, 1.0f);
    EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), 11);
    EXPECT_EQ(roulette.hittable, 0);
    // On the next frame side 0 starts laser 2300 and side 1 laser 2301, and the roulette becomes
    // hittable and armoured behind a 60 px zone.
    Steps();
    EXPECT_EQ(LasersOf(side == 0 ? 2300 : 2301), 1);
    EXPECT_EQ(LasersOf(side == 0 ? 2301 : 2300), 0);
    EXPECT_EQ(roulette.hittable, 1);
    EXPECT_EQ(roulette.armoured, 1);
    const HitZone* zone = ZoneOf(roulette.id);
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->shape.radius, 60.0f);
  }
}

TEST_F(Stage4MinionsTest, ARouletteThrowsBallsByDifficultyThenRisesAway) {
  struct Case {
    int difficulty;
    int balls;
  };
  // Easy and Hard throw 24 balls and Super 16, the last each time at frame 480.
  const Case kCases[] = {{DIFFICULTY_EASY, 24}, {DIFFICULTY_HARD, 24}, {DIFFICULTY_SUPER, 16}};
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    Enemy& roulette = Spawn(S4_ROULETTE, {0.0f, -100.0f});
    roulette.state = 100;
    roulette.stateFrame = 1;  // a state set with frame 0 is first seen with frame 1
    const int id = roulette.id;
    int thrown = 0;
    int lastFrame = -1;
    // The manual stepping covers frames 1..500; frame is read before the update, so it is the
    // frame that threw the ball.
    for (int i = 0; i < 500; ++i) {
      const int before = static_cast<int>(RecordsOf(S4_ROULETTE_BALL).size());
      const int frame = roulette.stateFrame;
      UpdateRoulette(&roulette);
      ++roulette.stateFrame;
      const std::vector<Enemy*> balls = RecordsOf(S4_ROULETTE_BALL);
      if (static_cast<int>(balls.size()) > before) {
        ++thrown;
        lastFrame = frame;
        // Each ball starts at y -480, with x in -200..200.
        EXPECT_FLOAT_EQ(balls.back()->pos.y, -480.0f);
        EXPECT_GE(balls.back()->pos.x, -200.0f);
        EXPECT_LE(balls.back()->pos.x, 200.0f);
      }
      // The armour is off by frame 251.
      if (frame == 251) {
        EXPECT_EQ(roulette.armoured, 0);
      }
    }
    EXPECT_EQ(thrown, c.balls) << c.difficulty;
    EXPECT_EQ(lastFrame, 480) << c.difficulty;
    EXPECT_EQ(roulette.state, 200);
    // In state 200 it rises and returns true for 49 updates; the 50th returns false, yet the
    // record is still in gEnemies afterwards.
    for (int i = 0; i < 49; ++i) {
      EXPECT_TRUE(UpdateRoulette(&roulette));
      ++roulette.stateFrame;
    }
    EXPECT_LT(roulette.pos.y, -100.0f) << "it rises";
    EXPECT_FALSE(UpdateRoulette(&roulette));
    EXPECT_NE(FindEnemyById(id), nullptr);
  }
}

TEST_F(Stage4MinionsTest, ABallHopsAndFiresOnItsFirstFrameAndEverySeventyFive) {
  Enemy& ball = Spawn(S4_ROULETTE_BALL, {0.0f, -480.0f});
  // Speed and auxValue start at 0, so the first frame is seen setting both, the hop speed -3 and
  // the sideways draw.
  ball.speed = 0.0f;
  ball.auxValue = 0.0f;
  SeedRandom(5);
  // The draw is in 0..39, so auxValue runs from -2 to 1.9.
  const int sideways = RandomInt(40);
  SeedRandom(5);
  Steps();
  EXPECT_FLOAT_EQ(ball.speed, -3.0f);
  EXPECT_FLOAT_EQ(ball.auxValue, static_cast<float>(sideways) / 10.0f - 2.0f) << "drawn before the volley's angle";
  // After the first frame y reads -479.85.
  EXPECT_NEAR(ball.pos.y, -479.85f, 1e-3f);
  EXPECT_EQ(BulletsOf(2400), BulletsPerVolley(2400));
  EXPECT_EQ(ball.curveTime, 1);
  // The next 74 updates fire nothing more; the 76th fires the second volley and hops again at
  // speed -3.
  Steps(74);
  EXPECT_EQ(BulletsOf(2400), BulletsPerVolley(2400));
  Steps();
  EXPECT_EQ(BulletsOf(2400), 2 * BulletsPerVolley(2400));
  EXPECT_FLOAT_EQ(ball.speed, -3.0f);
}

TEST_F(Stage4MinionsTest, ABallTurnsBackAtTheSideEdgesAndGoesBelowTheField) {
  // At x 249 moving right by 2 it would pass 250, so auxValue flips to -2.
  Enemy& ball = Spawn(S4_ROULETTE_BALL, {249.0f, 0.0f});
  ball.stateFrame = 1;
  ball.auxValue = 2.0f;
  UpdateRouletteBall(&ball);
  EXPECT_FLOAT_EQ(ball.auxValue, -2.0f);
  // Beyond the left edge but moving right, it keeps its way; at -249 moving left it would pass
  // -250 and flips to 2.
  ball.pos = {-251.0f, 0.0f};
  ball.auxValue = 2.0f;
  UpdateRouletteBall(&ball);
  EXPECT_FLOAT_EQ(ball.auxValue, 2.0f) << "moving in from beyond the left edge it keeps on";
  ball.pos = {-249.0f, 0.0f};
  ball.auxValue = -2.0f;
  UpdateRouletteBall(&ball);
  EXPECT_FLOAT_EQ(ball.auxValue, 2.0f);
  // At y 355 with speed 4 the first update still reports it alive, and the next reports it gone.
  ball.pos = {0.0f, 355.0f};
  ball.speed = 4.0f;
  EXPECT_TRUE(UpdateRouletteBall(&ball));
  EXPECT_FALSE(UpdateRouletteBall(&ball));
}

// ---- trumps ----------------------------------------------------------------------------

TEST_F(Stage4MinionsTest, ATrumpGrowsInThenSpinsASpiralItsOwnWay) {
  struct Case {
    int difficulty;
    int period;
  };
  // After the grow-in a volley comes on each stateFrame that is a multiple of period, so 60 frames
  // hold 60 / period volleys, 15 on Normal.
  const Case kCases[] = {{DIFFICULTY_EASY, 5}, {DIFFICULTY_NORMAL, 4}, {DIFFICULTY_HARD, 3}, {DIFFICULTY_SUPER, 2}};
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    for (uint8_t side = 0; side < 2; ++side) {
      gEnemies.clear();
      gEnemyBullets.Clear();
      Enemy& trump = Trump({0.0f, -100.0f}, 0.0f, 0.0f, side);
      // Nine frames leave it growing and unhittable; the tenth gives state 100 at full scale and
      // makes it hittable.
      Steps(9);
      EXPECT_EQ(trump.state, 0);
      EXPECT_EQ(trump.hittable, 0);
      Steps();
      EXPECT_EQ(trump.state, 100);
      EXPECT_FLOAT_EQ(trump.scale, 1.0f);
      EXPECT_EQ(trump.hittable, 1);
      int volleys = 0;
      for (int i = 0; i < 60; ++i) {
        const size_t before = gEnemyBullets.Count();
        // frame is read before the step, so it is the stateFrame the volley was fired on.
        const int frame = trump.stateFrame;
        Steps();
        if (gEnemyBullets.Count() == before) continue;
        ++volleys;
        EXPECT_EQ(frame % c.period, 0) << c.difficulty;
      }
      EXPECT_EQ(volleys, 60 / c.period) << c.difficulty;
    }
  }
}

// The spiral's turn is read off the first bullet of two volleys 12 frames
// apart: side 0 turns back, side 1 on.
TEST_F(Stage4MinionsTest, ATrumpsSpiralTurnsOppositeWaysBySide) {
  UseDifficulty(DIFFICULTY_NORMAL);
  float firstAngle[2] = {0.0f, 0.0f};
  for (uint8_t side = 0; side < 2; ++side) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    Enemy& trump = Trump({0.0f, -100.0f}, 0.5f, 0.0f, side);
    trump.state = 100;
    trump.stateFrame = 0;
    UpdateTrump(&trump);
    ASSERT_GT(gEnemyBullets.Count(), 0u);
    const float straight = gEnemyBullets[0].moveAngle;
    gEnemyBullets.Clear();
    trump.stateFrame = 12;  // a fire frame on Normal, 12 of the spiral's 50
    UpdateTrump(&trump);
    ASSERT_GT(gEnemyBullets.Count(), 0u);
    // The difference goes through WrapAngle, so it can be compared with the signed turn.
    float d = gEnemyBullets[0].moveAngle - straight;
    WrapAngle(&d);
    firstAngle[side] = d;
  }
  // 12 / 50 × 2π is about 1.508 radians.
  const float turn = 12.0f / 50.0f * 2.0f * kPi;
  EXPECT_NEAR(firstAngle[0], -turn, 1e-3f);
  EXPECT_NEAR(firstAngle[1], turn, 1e-3f);
}

TEST_F(Stage4MinionsTest, ATrumpThatLeftTheFieldWaitsThereUntilRecalled) {
  UseDifficulty(DIFFICULTY_NORMAL);
  // At y 297 heading down at speed 5, the first frame keeps state 100 and the second moves it to
  // state 200 and stops it.
  Enemy& trump = Trump({0.0f, 297.0f}, kPi / 2.0f, 5.0f, 0);
  trump.state = 100;
  trump.scale = 1.0f;
  Steps();
  EXPECT_EQ(trump.state, 100);
  Steps();
  EXPECT_EQ(trump.state, 200);
  EXPECT_FLOAT_EQ(trump.speed, 0.0f);
  const Point outside = trump.pos;
  gEnemyBullets.Clear();
  // For 300 frames it neither moves nor fires.
  Steps(300);
  EXPECT_FLOAT_EQ(trump.pos.x, outside.x);
  EXPECT_FLOAT_EQ(trump.pos.y, outside.y);
  EXPECT_EQ(gEnemyBullets.Count(), 0u) << "it holds its fire while it waits";
}

TEST_F(Stage4MinionsTest, ARecalledTrumpFiresByItsOwnRowAndBecomesAStarAtFrameForty) {
  struct Case {
    int difficulty;
    int period;
  };
  const Case kCases[] = {{DIFFICULTY_EASY, 5}, {DIFFICULTY_NORMAL, 3}, {DIFFICULTY_HARD, 3}, {DIFFICULTY_SUPER, 2}};
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    gEnemyBullets.Clear();
    // Recalled from y 350 heading up at speed 4, it moves 4 px a frame, so 40 frames take it to y
    // 190.
    Enemy& trump = Trump({0.0f, 350.0f}, -kPi / 2.0f, 4.0f, 1);
    trump.state = 300;
    trump.scale = 1.0f;
    const int id = trump.id;
    const int volley = BulletsPerVolley(2500);
    const int stars = DecorStars();
    Steps(40);
    ASSERT_TRUE(IsLive(id));
    EXPECT_NEAR(trump.pos.y, 350.0f - 160.0f, 1e-3f) << "it flies toward the boss";
    // It fires on frames 0, p, 2p and so on up to 39; Normal's period 3 gives 39 / 3 + 1 = 14
    // volleys.
    EXPECT_EQ(BulletsOf(2500), (39 / c.period + 1) * volley) << c.difficulty;
    // The 41st update removes it and adds one decor star.
    Steps();
    EXPECT_FALSE(IsLive(id));
    EXPECT_EQ(DecorStars(), stars + 1);
  }
}

}  // namespace

// Stage 3's enemies one by one: what each spawn code builds, the two facing
// functions, the rules of the bats, the clowns and their balls, the three
// kinds of balloon, and the destroy entries with their rewards.
#include <cmath>
#include <set>
#include <vector>

#include "app/config.h"
#include "play/enemy_types.h"
#include "play/screen_fx.h"
#include "stage3_fixture.h"
#include "stages/stage3/stage3_weapons.h"

namespace {

// Every test starts from the started stage fixture, so it can use the stage's spawn, update and
// destroy entries directly.
class Stage3EnemyTest : public Stage3StartedTest {
 protected:
  // One update of every enemy (no bullet moves, so counts and angles stay as fired).
  static void Step() { UpdateEnemies(); }

  // Returns the move angles of the bullets stored under patternId, in pool order. A rerun that
  // fires the same pattern therefore compares element by element.
  static std::vector<float> AnglesOf(int patternId) {
    std::vector<float> angles;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.patternId == patternId) angles.push_back(b.moveAngle);
    }
    return angles;
  }
};

TEST_F(Stage3EnemyTest, EachSpawnCodeBuildsItsRecordsWhereTheStageSays) {
  struct Case {
    int code;
    int row;
    int layer;
    int storedCode;
    uint8_t hittable;
    float alpha;
    size_t built;
  };
  // The clown code builds two records, with the ball on row 51 coming first. The wheel builds 25:
  // the hub, 12 spokes and 12 gondolas. The tent builds two and starts invisible, at alpha 0.
  const Case kCases[] = {
      {S3_BAT, 48, 1, 100, 1, 1.0f, 1},
      {S3_CLOWN, 51, 1, 205, 1, 1.0f, 2},
      {S3_ROCKET_BALLOON, 52, 1, 300, 1, 1.0f, 1},
      {S3_SWAYING_BALLOON, 53, 1, 350, 1, 1.0f, 1},
      {S3_GONDOLA_BALLOON, 54, 1, 380, 1, 1.0f, 1},
      {S3_WHEEL, 59, 0, 500, 1, 1.0f, 25},
      {S3_TENT, 64, 0, 600, 1, 0.0f, 2},
      {S3_PIGEON, 58, 1, 650, 1, 1.0f, 1},
  };
  for (const Case& c : kCases) {
    // Example: with the counter at 5, the record already there takes id 6, and the first record
    // built here takes 7.
    const int firstId = gStage.enemyIdCounter + 2;  // the record already there takes one
    const int index = SpawnBesideOneRecord(48, c.code);
    EXPECT_EQ(index, 1) << c.code << " is appended";
    ASSERT_EQ(gEnemies.size(), 1 + c.built) << c.code;
    // The counter is left on the last id handed out: for the wheel's 25 records starting at id 7,
    // that is 7 + 24 = 31.
    EXPECT_EQ(gStage.enemyIdCounter, firstId + static_cast<int>(c.built) - 1) << "one id per record built";
    const Enemy& e = gEnemies[1];
    EXPECT_EQ(e.id, firstId) << c.code;
    ExpectBuiltAs(e, c.code, c.row, c.layer, c.storedCode, c.hittable);
    EXPECT_FLOAT_EQ(e.alpha, c.alpha) << c.code;
    EXPECT_EQ(e.hp, gEnemyTypes[c.row].hp) << c.code;
    // Every record built by these codes starts facing straight down, at pi/2.
    EXPECT_FLOAT_EQ(e.angle, MATH_PI_F / 2.0f) << c.code;
  }
  // Stored-only and unknown codes are never built.
  gEnemies.clear();
  const int counter = gStage.enemyIdCounter;
  // Stored-only codes, such as the ball's 205, the tent picture's 699 and the lion body's 2100,
  // return ENEMY_SPAWN_NONE without using an id, just as 0 does.
  for (int code : {0, 205, 215, 400, 699, 1010, 1030, 1105, 1250, 1305, 2100, 2200}) {
    EXPECT_EQ(Stage3SpawnEnemy(code), ENEMY_SPAWN_NONE) << code;
  }
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(gStage.enemyIdCounter, counter);
}

TEST_F(Stage3EnemyTest, TheGroupCodesLinkTheirRecords) {
  // The returned index is the ball's; its clown is appended right after it and takes the next id.
  // Both are parked at -500, off the field, until the timeline places them.
  const int ballIndex = Stage3SpawnEnemy(S3_CLOWN);
  const Enemy& ball = gEnemies[static_cast<size_t>(ballIndex)];
  const Enemy& clown = gEnemies[static_cast<size_t>(ballIndex) + 1];
  EXPECT_EQ(ball.armoured, 1);
  EXPECT_EQ(ball.childIds[0], clown.id);
  EXPECT_EQ(clown.id, ball.id + 1);
  EXPECT_EQ(clown.type, S3_ROW_CLOWN);
  EXPECT_EQ(clown.code, S3_CLOWN);
  EXPECT_EQ(clown.parentId, ball.id);
  EXPECT_EQ(clown.partMode, 8);
  EXPECT_FLOAT_EQ(clown.pivot.x, 65.0f);
  EXPECT_FLOAT_EQ(ball.pos.x, -500.0f);
  EXPECT_FLOAT_EQ(clown.pos.y, -500.0f);

  gEnemies.clear();
  const int tentIndex = Stage3SpawnEnemy(S3_TENT);
  const Enemy& body = gEnemies[static_cast<size_t>(tentIndex)];
  const Enemy& picture = gEnemies[static_cast<size_t>(tentIndex) + 1];
  EXPECT_EQ(body.childIds[0], picture.id);
  EXPECT_EQ(picture.code, S3_TENT_PICTURE);
  EXPECT_EQ(picture.type, S3_ROW_TENT_PICTURE);
  EXPECT_EQ(picture.parentId, body.id);
  EXPECT_EQ(picture.partMode, 0);
  EXPECT_FLOAT_EQ(picture.mount.x, -50.0f);
  EXPECT_FLOAT_EQ(picture.alpha, 0.0f);

  // The rocket balloon holds 1, 1, 2 or 3 rockets from Easy to Super.
  const int kRockets[] = {1, 1, 2, 3};
  for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_SUPER; ++d) {
    gRun.difficulty = d;
    EXPECT_EQ(Spawn(S3_ROCKET_BALLOON, {0.0f, 0.0f}).subState, kRockets[d]) << d;
  }
}

TEST_F(Stage3EnemyTest, TheWheelBuildsTwelveSpokesThenTwelveGondolas) {
  // The hub is parked at y -1000. Spokes follow it at offsets 1 to 12 and gondolas at offsets 13
  // to 24, so spoke k and gondola k are always 12 records apart.
  const int hubIndex = Stage3SpawnEnemy(S3_WHEEL);
  const Enemy& hub = gEnemies[static_cast<size_t>(hubIndex)];
  EXPECT_FLOAT_EQ(hub.pos.y, -1000.0f);
  for (int k = 0; k < 12; ++k) {
    const Enemy& spoke = gEnemies[static_cast<size_t>(hubIndex + 1 + k)];
    const Enemy& gondola = gEnemies[static_cast<size_t>(hubIndex + 13 + k)];
    EXPECT_EQ(spoke.code, S3_SPOKE);
    EXPECT_EQ(spoke.type, S3_ROW_SPOKE);
    EXPECT_EQ(spoke.id, hub.id + 1 + k);
    EXPECT_EQ(spoke.hittable, 0);
    EXPECT_EQ(spoke.linkId, hub.id);
    // Spoke k starts at k times 30 degrees; for example, spoke 3 starts at a quarter turn.
    EXPECT_NEAR(spoke.baseAngle, k * MATH_TWO_PI_F / 12.0f, 1e-5f);
    EXPECT_EQ(spoke.childIds[0], gondola.id);
    EXPECT_EQ(gondola.code, S3_GONDOLA);
    EXPECT_EQ(gondola.type, S3_ROW_GONDOLA);
    EXPECT_EQ(gondola.parentId, spoke.id);
    EXPECT_EQ(gondola.linkId, hub.id);
    EXPECT_EQ(gondola.partMode, 7);
    EXPECT_FLOAT_EQ(gondola.pivot.x, -36.0f);
    // The side alternates 0, 1, 0, ... from the first gondola on, which is the flag that the draw
    // test shows as lights on or off.
    EXPECT_EQ(gondola.side, k % 2);
    EXPECT_EQ(gondola.armoured, 1);
    EXPECT_EQ(gondola.hittable, 1);
    EXPECT_EQ(gondola.layer, 0);
  }
}

TEST_F(Stage3EnemyTest, TheFacingFunctionsSnapTheDirectionToTheHeroineIntoBands) {
  struct Case {
    float degrees;  // direction from the enemy to the heroine (y down)
    int seven;
    float sevenAngle;
    int three;
    float threeAngle;
  };
  const float pi = MATH_PI_F;
  // Seven-band example: 30 degrees snaps to band 6 at pi/6, and 125 degrees snaps to band 2 at
  // 2pi/3. Any upward direction falls to band 4 (pi) or band 7 (0) by side. The three-band snap
  // keeps only 1 for the straight-down band, 3 for the right and 2 for the left.
  const Case kCases[] = {
      {-90.0f, 4, pi, 2, 0.75f * pi},    // straight up
      {-45.0f, 7, 0.0f, 3, 0.25f * pi},  // up to the right
      {-135.0f, 4, pi, 2, 0.75f * pi},   // up to the left
      {0.0f, 7, 0.0f, 3, 0.25f * pi},    // level to the right
      {30.0f, 6, pi / 6.0f, 3, 0.25f * pi},
      {50.0f, 5, pi / 3.0f, 3, 0.25f * pi},
      {90.0f, 1, pi / 2.0f, 1, pi / 2.0f},  // straight down
      {110.0f, 1, pi / 2.0f, 1, pi / 2.0f},
      {125.0f, 2, 2.0f * pi / 3.0f, 2, 0.75f * pi},
      {150.0f, 3, 5.0f * pi / 6.0f, 2, 0.75f * pi},
      {170.0f, 4, pi, 2, 0.75f * pi},
      {180.0f, 4, pi, 2, 0.75f * pi},  // level to the left
  };
  Enemy e = MakeEnemyRecord(1, S3_ROW_SWAYING_BALLOON, S3_SWAYING_BALLOON, 1);
  // The enemy sits at (0, -100), and the heroine is placed 200 px from it along each case's
  // direction.
  e.pos = {0.0f, -100.0f};
  for (const Case& c : kCases) {
    const double a = static_cast<double>(c.degrees) * 3.141592653589793 / 180.0;
    // Straight and level cases put the heroine exactly on the axis.
    gPlayer.x = std::fabs(std::cos(a)) < 1e-9 ? 0.0f : static_cast<float>(200.0 * std::cos(a));
    gPlayer.y = -100.0f + (std::fabs(std::sin(a)) < 1e-9 ? 0.0f : static_cast<float>(200.0 * std::sin(a)));
    // Both snaps write the same two fields, so the seven-band result has to be checked before the
    // three-band call overwrites it.
    Stage3SnapFacing7(&e);
    EXPECT_EQ(e.subState, c.seven) << c.degrees;
    EXPECT_FLOAT_EQ(e.angle, c.sevenAngle) << c.degrees;
    Stage3SnapFacing3(&e);
    EXPECT_EQ(e.subState, c.three) << c.degrees;
    EXPECT_FLOAT_EQ(e.angle, c.threeAngle) << c.degrees;
  }
}

// The codes as built before the timeline re-codes them, and unknown codes,
// keep their records untouched.
TEST_F(Stage3EnemyTest, CodesWithoutABehaviourKeepTheirRecordsAsTheyAre) {
  for (int code : {S3_BALL_WITH_CLOWN, S3_ROCKET_BALLOON, 12345}) {
    // Every record uses the ball row, so only the code decides the behaviour. The nonzero auxValue
    // and baseAngle would show up in the position if any movement rule ran.
    Enemy e = MakeEnemyRecord(NextEnemyId(), S3_ROW_BALL, code, 1);
    e.pos = {10.0f, 20.0f};
    e.speed = 3.0f;
    e.auxValue = 2.0f;
    e.baseAngle = 1.0f;
    EXPECT_TRUE(Stage3UpdateEnemy(&e)) << code;
    EXPECT_FLOAT_EQ(e.pos.x, 10.0f) << code;
    EXPECT_FLOAT_EQ(e.pos.y, 20.0f) << code;
    EXPECT_FLOAT_EQ(e.speed, 3.0f) << code;
  }
  EXPECT_EQ(gEnemyBullets.Count(), 0u);
}

// ---- bats -----------------------------------------------------------------------

// Both patterns store their bullets under the family's id 100.
TEST_F(Stage3EnemyTest, ABatFiresOnTheFramesOfItsDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> frames;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, {10, 50, 90}},
      {DIFFICULTY_NORMAL, {10, 40, 70, 100}},
      {DIFFICULTY_HARD, {10, 35, 60, 85, 110}},
      {DIFFICULTY_SUPER, {10, 35, 60, 85, 110}},
  };
  // FireFrames counts in frames of the bat's own state. Easy fires every 40 frames from frame 10,
  // Normal every 30, and Hard and Super every 25.
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gRun.difficulty = c.difficulty;
    Enemy& bat = Spawn(S3_BAT, {0.0f, -300.0f});
    bat.baseAngle = MATH_PI_F / 2.0f;
    bat.speed = 1.0f;
    EXPECT_EQ(FireFrames(bat, 100, 120), c.frames) << c.difficulty;
    // Over 120 updates at speed 1, heading straight down, the bat goes from y -300 to -180.
    EXPECT_FLOAT_EQ(bat.pos.y, -180.0f) << "one px per frame along its heading";
  }
}

// Normal draws one number for the spread of each shot (over 200, then over
// 160 for the second pattern, a quarter turn on); Easy draws none.
TEST_F(Stage3EnemyTest, ABatsSpreadIsDrawnBeforeItsPatternFires) {
  struct Case {
    int difficulty;
    int frame;
    int pattern;
    float turn;
    float divisor;  // 0: no draw
  };
  const float quarter = MATH_PI_F / 4.0f;
  // Super draws over 160 at frame 10 as well, so only Normal uses 200, and only on its first
  // pattern.
  const Case kCases[] = {{DIFFICULTY_NORMAL, 10, 100, 0.0f, 200.0f},
                         {DIFFICULTY_NORMAL, 40, 110, quarter, 160.0f},
                         {DIFFICULTY_SUPER, 10, 100, 0.0f, 160.0f},
                         {DIFFICULTY_EASY, 10, 100, 0.0f, 0.0f},
                         {DIFFICULTY_EASY, 50, 110, quarter, 0.0f}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gRun.difficulty = c.difficulty;
    Enemy& bat = Spawn(S3_BAT, {0.0f, -200.0f});
    bat.baseAngle = 1.2f;
    bat.stateFrame = c.frame;
    // The first run records what the update fired, and the next random number after it. Reseeding
    // and firing the pattern by hand, with exactly one draw, must then give the same angles and
    // leave the generator at the same point. This shows that no other draw happens in that update.
    SeedRandom(7);
    Step();
    const std::vector<float> fired = AnglesOf(100);
    ASSERT_FALSE(fired.empty());
    const int next = RandomInt(99);

    gEnemyBullets.Clear();
    SeedRandom(7);
    const float spread = c.divisor == 0.0f ? 0.0f : static_cast<float>(RandomInt(20)) / c.divisor;
    // Passing the bat as owner mirrors the update's own call, so any owner-dependent field matches
    // too.
    Stage3FireBulletPattern(c.pattern, &bat.pos, 1.2f + c.turn + spread, 0.0f, &bat);
    EXPECT_EQ(AnglesOf(100), fired) << c.difficulty << " frame " << c.frame;
    EXPECT_EQ(RandomInt(99), next) << c.difficulty << " frame " << c.frame;
  }
}

TEST_F(Stage3EnemyTest, ABatFacesSidewaysBeyond100PxAndLeavesAt300) {
  struct Case {
    float heroineDx;
    float angle;
  };
  const float pi = MATH_PI_F;
  // Beyond 100 px to either side, the bat snaps sideways: a heroine to the right gives -pi and one
  // to the left gives pi. At exactly 100 px it keeps angle 0.
  for (const Case& c : {Case{100.0f, 0.0f}, Case{100.5f, -pi}, Case{-100.0f, 0.0f}, Case{-100.5f, pi}}) {
    gEnemies.clear();
    const Enemy& bat = Spawn(S3_BAT, {0.0f, 0.0f});
    gPlayer.x = c.heroineDx;
    Step();
    EXPECT_FLOAT_EQ(bat.angle, c.angle) << c.heroineDx;
  }
  gEnemies.clear();
  Enemy& bat = Spawn(S3_BAT, {0.0f, 296.0f});
  bat.baseAngle = MATH_PI_F / 2.0f;
  bat.speed = 2.0f;
  // One step at speed 2 takes the bat from 296 to 298, where it is still kept; the next step
  // reaches 300, and the bat is removed.
  Step();
  EXPECT_EQ(gEnemies.size(), 1u);
  const int stars = static_cast<int>(gStars.Count());
  Step();
  EXPECT_TRUE(gEnemies.empty()) << "gone at y 300";
  EXPECT_EQ(static_cast<int>(gStars.Count()), stars) << "without reward";
}

// ---- clowns and balls -------------------------------------------------------------

// Balls as the timeline places them: re-coded, unarmoured, at rest here.
Enemy& PlaceBall(Point at) {
  // This uses the clown spawn, so the pair's layout holds: the ball at the returned index and its
  // clown right after it. Callers that read gEnemies[1] rely on the vector being empty beforehand.
  Enemy& ball = gEnemies[static_cast<size_t>(Stage3SpawnEnemy(S3_CLOWN))];
  ball.code = S3_ROLLING_BALL;
  ball.armoured = 0;
  ball.pos = at;
  ball.baseAngle = MATH_PI_F / 2.0f;
  return ball;
}

TEST_F(Stage3EnemyTest, AClownThrowsAFanOfKnivesAndShotsAtFrame190ByDifficulty) {
  struct Case {
    int difficulty;
    int shotDirections;  // the directions of the fan not divisible by 3
  };
  for (const Case& c :
       {Case{DIFFICULTY_EASY, 4}, Case{DIFFICULTY_NORMAL, 8}, Case{DIFFICULTY_HARD, 12}, Case{DIFFICULTY_SUPER, 16}}) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gRun.difficulty = c.difficulty;
    const int perShot = BulletsPerVolley(201);
    PlaceBall({0.0f, -200.0f});
    const Enemy& clown = gEnemies[1];
    // The clown fires every 100 frames from 190, so 300 frames of its state give two volleys;
    // frame 90 is skipped.
    EXPECT_EQ(FireFrames(clown, 201, 300), (std::vector<int>{190, 290})) << "not at frame 90";
    // Each volley covers shotDirections directions with perShot bullets each, and two volleys
    // double that number.
    EXPECT_EQ(BulletsOf(201), 2 * c.shotDirections * perShot) << c.difficulty;
  }
}

TEST_F(Stage3EnemyTest, AClownWhoseBallIsGoneLeavesWithoutReward) {
  PlaceBall({0.0f, -200.0f});
  Step();
  // Erasing the ball leaves the clown with a parent that no longer exists, and on the next update
  // the clown removes itself.
  EraseEnemyAt(0);
  ASSERT_EQ(CountCode(S3_CLOWN), 1);
  Step();
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(gStars.Count(), 0u);
}

TEST_F(Stage3EnemyTest, ABallRollsSlowsBacksAwayAndLeavesAt800) {
  Enemy& ball = PlaceBall({0.0f, -350.0f});
  ball.speed = 2.0f;
  const int id = ball.id;
  // The 0.02 taken off at frame 251 comes after that frame's move. A hundred such steps, through
  // frame 350, bring 2 down to 0.
  for (int i = 0; i < 252; ++i) Step();  // frames 0..251: the first slowing at 251
  EXPECT_FLOAT_EQ(ball.speed, 1.98f);
  EXPECT_NEAR(ball.pos.y, -350.0f + 2.0f * 252.0f, 1e-3f) << "moved at the speed taken before the slowing";
  // By frame 500 the speed has reached -2, so the ball backs away the way it came.
  for (int i = 252; i <= 350; ++i) Step();
  EXPECT_NEAR(ball.speed, 0.0f, 1e-4f);
  for (int i = 351; i <= 500; ++i) Step();
  EXPECT_FLOAT_EQ(ball.speed, -2.0f);
  // Frames 501 to 799 keep the ball, and the update on frame 800 removes both it and its clown.
  for (int i = 501; i < 800; ++i) Step();
  EXPECT_NE(FindEnemyById(id), nullptr);
  Step();
  EXPECT_EQ(FindEnemyById(id), nullptr);
  EXPECT_EQ(CountCode(S3_CLOWN), 0) << "its clown goes with it";
}

// Both ball patterns store their bullets under 215; a volley shows by its size.
TEST_F(Stage3EnemyTest, ABallFiresFromFrame500ByDifficulty) {
  struct Case {
    int difficulty;
    int period;  // 0: it does not fire
  };
  for (const Case& c : {Case{DIFFICULTY_EASY, 0}, Case{DIFFICULTY_NORMAL, 100}, Case{DIFFICULTY_HARD, 90},
                        Case{DIFFICULTY_SUPER, 80}}) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gRun.difficulty = c.difficulty;
    const int large = BulletsPerVolley(215);
    const int small = BulletsPerVolley(216);
    Enemy& ball = PlaceBall({0.0f, 0.0f});
    // Starting at frame 400, the 400 updates cover frames 400 to 799.
    ball.stateFrame = 400;
    std::vector<std::pair<int, int>> volleys;  // frame, bullets
    for (int i = 0; i < 400; ++i) {
      // The frame is read before Step because the update advances stateFrame.
      const int frame = ball.stateFrame;
      const size_t before = gEnemyBullets.Count();
      // Holding the clown's frame at 1 keeps it away from its own firing frames, so every new
      // bullet counted here is the ball's.
      gEnemies[1].stateFrame = 1;  // the clown stays quiet
      Step();
      if (gEnemyBullets.Count() > before) volleys.push_back({frame, static_cast<int>(gEnemyBullets.Count() - before)});
    }
    std::vector<std::pair<int, int>> want;
    // Example on Normal: a large volley at 500 and 600, and a small one at 550, 650 and 750. On
    // Super, 520 gets a small volley because 520 is a multiple of 40 but not of 80.
    for (int f = 500; c.period > 0 && f < 800; ++f) {
      if (f % c.period == 0) {
        want.push_back({f, large});
      } else if (f % (c.period / 2) == 0) {
        want.push_back({f, small});
      }
    }
    EXPECT_EQ(volleys, want) << c.difficulty;
  }
}

TEST_F(Stage3EnemyTest, ShootingTheClownDropsTheBallAndPaysTheClown) {
  Enemy& ball = PlaceBall({0.0f, 100.0f});
  Step();
  Enemy& clown = gEnemies[1];
  // Killing the clown turns its ball into a falling ball and restarts the ball's frame count.
  EXPECT_TRUE(Stage3DestroyEnemy(&clown, DESTROY_KILLED));
  EXPECT_GT(gStars.Count(), 0u) << "the clown's reward";
  EXPECT_EQ(ball.code, S3_FALLING_BALL);
  EXPECT_EQ(ball.stateFrame, 0);
  EraseEnemyAt(1);
  Step();
  // The fall speed starts at 0.02 on the first update and moves the ball by that same amount.
  EXPECT_FLOAT_EQ(ball.auxValue, 0.02f);
  EXPECT_FLOAT_EQ(ball.pos.y, 100.02f);
  const int id = ball.id;
  for (int i = 0; i < 400 && FindEnemyById(id) != nullptr; ++i) {
    // The falling ball is removed before it is ever seen at y 400 or lower on the field.
    EXPECT_LT(ball.pos.y, 400.0f);
    Step();
  }
  EXPECT_EQ(FindEnemyById(id), nullptr);
}

TEST_F(Stage3EnemyTest, ShootingTheBallSendsTheClownTumblingAndItCanStillBeShot) {
  Enemy& ball = PlaceBall({0.0f, 100.0f});
  Step();
  Enemy& clown = gEnemies[1];
  EXPECT_TRUE(Stage3DestroyEnemy(&ball, DESTROY_KILLED));
  // Losing its ball frees the clown: it has no parent any more and starts moving upward at speed
  // -3, turned to -pi/2.
  EXPECT_EQ(clown.code, S3_FALLING_CLOWN);
  EXPECT_EQ(clown.parentId, 0);
  EXPECT_FLOAT_EQ(clown.speed, -3.0f);
  EXPECT_FLOAT_EQ(clown.angle, -MATH_PI_F / 2.0f);
  EraseEnemyAt(0);
  // Because parentId is now 0, removing orphaned parts leaves the clown in place.
  RemoveOrphanParts();
  ASSERT_EQ(gEnemies.size(), 1u) << "no longer a part";
  const float y = clown.pos.y;
  Step();
  EXPECT_FLOAT_EQ(clown.pos.y, y - 2.9f) << "it rises first";
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), 1) << "smoke on every fifth frame from frame 0";
  const size_t stars = gStars.Count();
  EXPECT_TRUE(Stage3DestroyEnemy(&clown, DESTROY_KILLED));
  EXPECT_GT(gStars.Count(), stars);
}

TEST_F(Stage3EnemyTest, ATumblingClownSpinsAndLeavesOnceFallingBelow400) {
  // A bat is spawned only to get a plain record; changing its row and code makes it a tumbling
  // clown with no ball.
  Enemy& falling = Spawn(S3_BAT, {0.0f, 395.0f});
  falling.type = S3_ROW_CLOWN;
  falling.code = S3_FALLING_CLOWN;
  falling.speed = -3.0f;
  falling.angle = -MATH_PI_F / 2.0f;
  Step();
  EXPECT_EQ(gEnemies.size(), 1u) << "still rising";
  for (int i = 0; i < 29; ++i) Step();
  // After 30 spinning updates the angle is still inside [-pi, pi], so the spin wraps the angle
  // instead of letting it grow.
  EXPECT_LE(falling.angle, MATH_PI_F);
  EXPECT_GE(falling.angle, -MATH_PI_F);
  for (int i = 0; i < 200 && !gEnemies.empty(); ++i) Step();
  EXPECT_TRUE(gEnemies.empty());
}

// ---- balloons ---------------------------------------------------------------------

TEST_F(Stage3EnemyTest, ARocketBalloonOnSuperDropsThreeRocketsOncePerHundredFramesWhenSlow) {
  gRun.difficulty = DIFFICULTY_SUPER;
  Enemy& balloon = Spawn(S3_ROCKET_BALLOON, {0.0f, -340.0f});
  balloon.code = S3_RISING_ROCKET_BALLOON;
  // Climbing at 4.5, the balloon is faster than the limit of 3 that the drop requires, so frame 0
  // passes with no drop.
  balloon.auxValue = 4.5f;
  balloon.speed = 0.5f;
  const int id = balloon.id;
  std::vector<int> drops;
  int frames = 0;
  int lastSubState = -1;  // as last seen: the record is gone once the balloon leaves
  while (FindEnemyById(id) != nullptr && frames < 2000) {
    const int held = balloon.subState;
    const int frame = balloon.stateFrame;
    lastSubState = held;
    Step();
    ++frames;
    // The balloon reference is read only while its id still finds the record, because once the
    // balloon leaves, that record is erased.
    if (FindEnemyById(id) != nullptr && balloon.subState < held) drops.push_back(frame);
  }
  EXPECT_EQ(drops, (std::vector<int>{100, 200, 300})) << "not at frame 0: still climbing faster than 3";
  EXPECT_LT(frames, 2000) << "it leaves above -350 once climbing back";
  EXPECT_EQ(lastSubState, 0);
}

TEST_F(Stage3EnemyTest, ASwayingBalloonFiresShortVolleysAtItsFacing) {
  struct Case {
    int difficulty;
    std::vector<int> frames;
  };
  const Case kCases[] = {{DIFFICULTY_EASY, {1, 11}},
                         {DIFFICULTY_NORMAL, {1, 11, 21}},
                         {DIFFICULTY_HARD, {1, 11, 21}},
                         {DIFFICULTY_SUPER, {1, 11, 21, 31}}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gRun.difficulty = c.difficulty;
    Enemy& balloon = Spawn(S3_SWAYING_BALLOON, {-100.0f, -200.0f});
    balloon.speed = 1.0f;
    // Volleys start at frame 1 and come every 10 frames; the difficulty only sets how many there
    // are.
    EXPECT_EQ(FireFrames(balloon, 350, 100), c.frames) << c.difficulty;
    // The facing after firing stays inside the seven-band range 1 to 7.
    EXPECT_GE(balloon.subState, 1);
    EXPECT_LE(balloon.subState, 7);
  }
}

TEST_F(Stage3EnemyTest, ASwayingBalloonDriftsSlowsRisesAndLeavesAboveMinus350) {
  Enemy& balloon = Spawn(S3_SWAYING_BALLOON, {0.0f, -300.0f});
  balloon.speed = 3.0f;
  balloon.auxValue = 0.75f;
  // Forcing id 10 zeroes the sway phase, so the first sway term is known exactly.
  balloon.id = 10;  // phase (10 * 50) mod 250 = 0
  Step();
  const float sway = 0.25f * std::sin(0.0f);
  EXPECT_NEAR(balloon.pos.x, sway + 0.75f, 1e-5f);
  // On the first update, y gains 0.25 plus 2.99, meaning the speed of 3 has already been cut to
  // 2.99 when it moves.
  EXPECT_NEAR(balloon.pos.y, -300.0f + 0.25f + 2.99f, 1e-4f);
  int frames = 1;
  while (!gEnemies.empty() && frames < 2000) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 2000);
  EXPECT_GT(frames, 101);
}

TEST_F(Stage3EnemyTest, AGondolaBalloonAimsInTurnsFiresItsCannonAndClimbsAwayAfter600) {
  Enemy& balloon = Spawn(S3_GONDOLA_BALLOON, {120.0f, -400.0f});
  balloon.speed = 7.5f;
  balloon.armoured = 1;
  gPlayer.x = 300.0f;
  // With the heroine level to the right, the three-band snap gives band 3, which is what the
  // aiming phase shows.
  gPlayer.y = balloon.pos.y;  // level to the right
  const int perShot = BulletsPerVolley(380);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_EQ(balloon.subState, 3) << "aiming in the first hundred frames";
  EXPECT_EQ(BulletsOf(380), 0);
  const int smoke = EffectsOf(EFFECT_SMOKE_SMALL);
  // The fixture's default difficulty is Normal, which puts the cannon shot on frame 50.
  Step();  // frame 50: the cannon on Normal
  EXPECT_EQ(BulletsOf(380), perShot);
  // The shot comes with eleven small smoke puffs and one ring.
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), smoke + 11) << "the muzzle flash";
  EXPECT_EQ(EffectsOf(EFFECT_RING), 1);
  // For frames 51 to 100 the balloon stops aiming and holds band 1, straight down.
  for (int i = 51; i < 101; ++i) Step();
  EXPECT_EQ(balloon.subState, 1);
  EXPECT_FLOAT_EQ(balloon.angle, MATH_PI_F / 2.0f) << "holding straight down in the next hundred";
  for (int i = 101; i < 200; ++i) Step();
  EXPECT_EQ(balloon.armoured, 1);
  Step();
  EXPECT_EQ(balloon.armoured, 0) << "the armour goes at age 200";
  for (int i = 201; i < 600; ++i) Step();
  const float y = balloon.pos.y;
  Step();
  EXPECT_LT(balloon.pos.y, y) << "climbing from age 600";
  for (int i = 0; i < 400 && !gEnemies.empty(); ++i) Step();
  EXPECT_TRUE(gEnemies.empty());
}

// ---- destroy --------------------------------------------------------------------

TEST_F(Stage3EnemyTest, EachKindShowsItsBurstAndPaysItsKill) {
  struct Case {
    int code;
    int ring;       // the ring effect shown (0: none)
    bool bigBlast;  // flash, shake and linework
  };
  // Kinds with a big blast use the large ring together with the flash, shake and linework. The
  // wheel's hub shows no effect at all, yet it still pays a reward.
  const Case kCases[] = {
      {S3_BAT, EFFECT_RING, false},
      {S3_ROCKET_BALLOON, EFFECT_RING, false},
      {S3_SWAYING_BALLOON, EFFECT_RING, false},
      {S3_GONDOLA_BALLOON, EFFECT_RING_LARGE, true},
      {S3_TENT, EFFECT_RING_LARGE, true},
      {S3_PIGEON, EFFECT_RING, false},
      {S3_WHEEL, 0, false},
  };
  gConfig.motionBlur = 1;  // the flash shows only with the blur on
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEffects.Clear();
    gStars.Clear();
    // The flash and shake are reset on each case, so a big blast in one case cannot carry into the
    // next.
    gScreenFlash = ScreenFlash{};
    gScreenShake = ScreenShake{};
    Enemy& e = Spawn(c.code, {0.0f, -100.0f});
    EXPECT_TRUE(Stage3DestroyEnemy(&e, DESTROY_KILLED)) << c.code;
    EXPECT_GT(gStars.Count(), 0u) << c.code;
    if (c.ring != 0) {
      EXPECT_EQ(EffectsOf(c.ring), 1) << c.code;
    } else {
      EXPECT_EQ(gEffects.Count(), 0u) << c.code;
    }
    EXPECT_EQ(EffectsOf(EFFECT_LINEWORK) == 1, c.bigBlast) << c.code;
    EXPECT_EQ(gScreenFlash.active == 1, c.bigBlast) << c.code;
    EXPECT_EQ(gScreenShake.active == 1, c.bigBlast) << c.code;
  }
  // A spoke and the tent picture go quietly.
  gEnemies.clear();
  gEffects.Clear();
  Stage3SpawnEnemy(S3_WHEEL);
  Stage3SpawnEnemy(S3_TENT);
  // Index 1 is the wheel's first spoke, just after the hub. Index 26 is the tent's picture, which
  // comes after the wheel's 25 records and the tent body at index 25.
  EXPECT_TRUE(Stage3DestroyEnemy(&gEnemies[1], DESTROY_KILLED));
  EXPECT_TRUE(Stage3DestroyEnemy(&gEnemies[26], DESTROY_KILLED));
  EXPECT_EQ(gEffects.Count(), 0u);
}

TEST_F(Stage3EnemyTest, ARocketBalloonsDyingBurstBelongsToNobody) {
  Enemy& balloon = Spawn(S3_ROCKET_BALLOON, {0.0f, -100.0f});
  EXPECT_TRUE(Stage3DestroyEnemy(&balloon, DESTROY_KILLED));
  ASSERT_GT(BulletsOf(390), 0);
  // Every bullet of the burst is fired with owner 0, unlike the bat's volleys, which are fired
  // with the bat as owner.
  for (const EnemyBullet& b : gEnemyBullets) EXPECT_EQ(b.ownerId, 0);
}

}  // namespace

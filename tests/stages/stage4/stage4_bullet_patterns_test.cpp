// Stage 4's patterns beyond counts and speeds: where pairs, mirrored
// streams and side lines spawn, the ring weighted by direction, the shot
// pushed under the others, and the almond that waits, turns by a random
// step and accelerates.
#include <cmath>
#include <vector>

#include "stages/stage4/stage4_weapons.h"
#include "weapons/weapons_fixture.h"

namespace {

constexpr float kTheta = 0.3f;
constexpr float kHalfPi = MATH_PI_F / 2.0f;
const Point kAt = {10.0f, -20.0f};

class Stage4PatternTest : public WeaponsTest {
 protected:
  static std::vector<EnemyBullet> Fire(int id, float angle = kTheta, float speedParam = 0.0f) {
    gEnemyBullets.Clear();
    Stage4FireBulletPattern(id, &kAt, angle, speedParam, nullptr);
    return {gEnemyBullets.begin(), gEnemyBullets.end()};
  }

  static void ExpectAt(const EnemyBullet& b, float x, float y, const char* what) {
    EXPECT_NEAR(b.pos.x, x, 1e-4f) << what;
    EXPECT_NEAR(b.pos.y, y, 1e-4f) << what;
    EXPECT_FLOAT_EQ(b.origin.x, b.pos.x) << what;
    EXPECT_FLOAT_EQ(b.origin.y, b.pos.y) << what;
  }

  // The point r to the side (+pi/2 or -pi/2) of the angle from kAt.
  static Point Across(float angle, float side, float r) {
    return {kAt.x + r * std::cos(angle + side), kAt.y + r * std::sin(angle + side)};
  }
};

// Pairs fly side by side, 2r apart, the +pi/2 side first.
TEST_F(Stage4PatternTest, PairsSpawnSideBySideAcrossTheAngle) {
  struct PairCase {
    int id;
    int difficulty;
    float r;
  };
  for (const PairCase& c : {PairCase{100, DIFFICULTY_EASY, 10.0f}, PairCase{500, DIFFICULTY_HARD, 5.0f},
                            PairCase{660, DIFFICULTY_EASY, 3.0f}, PairCase{660, DIFFICULTY_SUPER, 8.0f}}) {
    gDifficulty = c.difficulty;
    const std::vector<EnemyBullet> pair = Fire(c.id);
    ASSERT_EQ(pair.size(), 2u) << c.id;
    const Point left = Across(kTheta, kHalfPi, c.r), right = Across(kTheta, -kHalfPi, c.r);
    ExpectAt(pair[0], left.x, left.y, "the +pi/2 side");
    ExpectAt(pair[1], right.x, right.y, "the -pi/2 side");
    EXPECT_FLOAT_EQ(pair[0].moveAngle, kTheta);
    EXPECT_FLOAT_EQ(pair[1].moveAngle, kTheta);
  }
}

// The streams start 40 apart across the screen whatever the angle and open
// symmetrically about straight down.
TEST_F(Stage4PatternTest, MirrorPairsSpawnFortyApartAndOpenAboutStraightDown) {
  gDifficulty = DIFFICULTY_SUPER;
  for (float angle : {0.0f, 0.4f, -1.0f}) {
    const std::vector<EnemyBullet> streams = Fire(200, angle);
    ASSERT_EQ(streams.size(), 6u);
    for (int k = 0; k < 3; ++k) {
      const EnemyBullet& right = streams[static_cast<size_t>(2 * k)];
      const EnemyBullet& left = streams[static_cast<size_t>(2 * k + 1)];
      ExpectAt(right, kAt.x + 20.0f, kAt.y, "right stream");
      ExpectAt(left, kAt.x - 20.0f, kAt.y, "left stream");
      EXPECT_NEAR(right.moveAngle, angle + kHalfPi + 0.075f * static_cast<float>(k), 1e-5f);
      EXPECT_NEAR(left.moveAngle, kHalfPi - angle - 0.075f * static_cast<float>(k), 1e-5f);
    }
  }
  gDifficulty = DIFFICULTY_EASY;
  const std::vector<EnemyBullet> down = Fire(200, 0.0f);
  EXPECT_FLOAT_EQ(down[0].moveAngle, kHalfPi);
  EXPECT_FLOAT_EQ(down[1].moveAngle, kHalfPi) << "with angle 0 the first pair flies straight down";
}

// Easy fires one line from the position; the others a line from each side,
// and on Normal the second line steps 0.55 against the first's 0.5.
TEST_F(Stage4PatternTest, SideLinesStartFromBothSidesAndNormalsSecondLineIsFaster) {
  gDifficulty = DIFFICULTY_EASY;
  for (const EnemyBullet& b : Fire(400)) ExpectAt(b, kAt.x, kAt.y, "Easy");
  gDifficulty = DIFFICULTY_NORMAL;
  const std::vector<EnemyBullet> lines = Fire(400);
  ASSERT_EQ(lines.size(), 6u);
  const Point first = Across(kTheta, kHalfPi, 5.0f), second = Across(kTheta, -kHalfPi, 5.0f);
  const float speeds[6] = {6.0f, 6.5f, 7.0f, 6.0f, 6.55f, 7.1f};
  for (size_t i = 0; i < 6; ++i) {
    const Point from = i < 3 ? first : second;
    ExpectAt(lines[i], from.x, from.y, "Normal");
    EXPECT_NEAR(lines[i].speed, speeds[i], 1e-5f) << i;
  }
  gDifficulty = DIFFICULTY_SUPER;
  const std::vector<EnemyBullet> wide = Fire(400);
  const Point super = Across(kTheta, -kHalfPi, 8.0f);
  ExpectAt(wide[7], super.x, super.y, "Super, second line");
}

// Slowest along the angle and opposite it, twice as fast across it.
TEST_F(Stage4PatternTest, TheWeightedRingIsFastestAcrossTheAngle) {
  gDifficulty = DIFFICULTY_HARD;
  const std::vector<EnemyBullet> ring = Fire(3500);
  ASSERT_EQ(ring.size(), 48u);
  for (size_t i = 0; i < ring.size(); ++i) {
    const float t = ring[i].moveAngle - kTheta;
    EXPECT_NEAR(ring[i].speed, 5.0f * (1.0f + std::fabs(std::sin(t))), 1e-4f) << i;
  }
  EXPECT_NEAR(ring[24].speed, 5.0f, 1e-5f) << "along the angle";
  EXPECT_NEAR(ring[36].speed, 10.0f, 1e-4f) << "across it";
}

// 810 goes to the front of the pool: drawn under every other bullet and moved first.
TEST_F(Stage4PatternTest, TheLargeShotGoesToTheFrontOfThePool) {
  gDifficulty = DIFFICULTY_NORMAL;
  gEnemyBullets.Clear();
  Stage4FireBulletPattern(2000, &kAt, kTheta, 0.0f, nullptr);
  Stage4FireBulletPattern(810, &kAt, kTheta, 1.0f, nullptr);
  ASSERT_EQ(gEnemyBullets.Count(), 13u);
  EXPECT_EQ(gEnemyBullets[0].patternId, 810);
  EXPECT_FLOAT_EQ(gEnemyBullets[0].speed, 13.0f);
  EXPECT_EQ(gEnemyBullets[12].patternId, 2000);
}

// 2100 rests for 100 updates, then draws once, turns by -1.0..+1.0 in steps
// of 0.1 and accelerates by 0.05 an update without a cap.
TEST_F(Stage4PatternTest, TheWaitingAlmondTurnsByOneRandomStepAtAgeHundredThenAccelerates) {
  gEnemyBullets.Clear();
  Stage4FireBulletPattern(2100, &kAt, kTheta, 0.0f, nullptr);
  Stage4FireBulletPattern(2100, &kAt, -kTheta, 0.0f, nullptr);
  SeedRandom(21);
  for (int i = 0; i < 100; ++i) UpdateBullets();
  const int untouched = RandomInt(999);
  for (const EnemyBullet& b : gEnemyBullets) {
    EXPECT_FLOAT_EQ(b.pos.x, kAt.x);
    EXPECT_FLOAT_EQ(b.pos.y, kAt.y);
  }
  SeedRandom(21);
  EXPECT_EQ(RandomInt(999), untouched) << "no draws while it waits";
  SeedRandom(33);
  const int firstDraw = RandomInt(20);
  const int secondDraw = RandomInt(20);
  SeedRandom(33);
  UpdateBullets();  // age 100: both turn, in pool order
  ASSERT_EQ(gEnemyBullets.Count(), 2u);
  const float turns[2] = {static_cast<float>(firstDraw) / 10.0f - 1.0f, static_cast<float>(secondDraw) / 10.0f - 1.0f};
  const float bases[2] = {kTheta, -kTheta};
  for (size_t i = 0; i < 2; ++i) {
    const EnemyBullet& b = gEnemyBullets[i];
    EXPECT_NEAR(b.moveAngle, bases[i] + turns[i], 1e-6f) << i;
    EXPECT_FLOAT_EQ(b.displayAngle, b.moveAngle);
    EXPECT_FLOAT_EQ(b.speed, 0.05f);
    EXPECT_NEAR(std::hypot(b.pos.x - kAt.x, b.pos.y - kAt.y), 0.05f, 1e-5f) << "moved at the new speed";
  }
  for (int i = 0; i < 60; ++i) UpdateBullets();
  EXPECT_NEAR(gEnemyBullets[0].speed, 61 * 0.05f, 1e-4f);
  {
    // Seed 1 draws 17: a turn of 17/10 - 1 = 0.7 rad, the tenths kept.
    EnemyBullet waiting = gEnemyBullets[0];
    waiting.age = 100;
    waiting.moveAngle = 0.0f;
    SeedRandom(1);
    Stage4MoveBullet(&waiting);
    EXPECT_NEAR(waiting.moveAngle, 0.7f, 1e-6f);
  }
  EnemyBullet fast = gEnemyBullets[0];
  fast.speed = 40.0f;
  EXPECT_TRUE(Stage4MoveBullet(&fast));
  EXPECT_FLOAT_EQ(fast.speed, 40.05f) << "no cap";
}

}  // namespace

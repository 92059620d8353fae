// Stage 5's patterns beyond counts and speeds: the spawn arc and the cross
// at 50, the rain and its five draws, rings whose ids alternate, the bullets
// pushed under the others, and the movers: the bar that stops and aims, the
// falling ring, the spinning rain, the waiting shots, the bending rings and
// the cycling bar's random turn.
#include <cmath>
#include <vector>

#include "stages/stage5/stage5_weapons.h"
#include "weapons/weapons_fixture.h"

namespace {

constexpr float kTheta = 0.3f;
constexpr float kHalfPi = MATH_PI_F / 2.0f;
const Point kAt = {10.0f, -20.0f};

class Stage5PatternTest : public WeaponsTest {
 protected:
  static std::vector<EnemyBullet> Fire(int id, float angle = kTheta, float speedParam = 0.0f) {
    gEnemyBullets.Clear();
    Stage5FireBulletPattern(id, &kAt, angle, speedParam, nullptr);
    return {gEnemyBullets.begin(), gEnemyBullets.end()};
  }

  static EnemyBullet Bullet(int storedId, float speed, float angle = 0.0f, int age = 0) {
    EnemyBullet b = {};
    b.type = BULLET_SMALL;
    b.patternId = storedId;
    b.speed = speed;
    b.moveAngle = angle;
    b.displayAngle = angle;
    b.age = age;
    b.behaviour = 5;
    return b;
  }

  // One mover step of a bullet at the given age.
  static EnemyBullet Step(EnemyBullet b) {
    Stage5MoveBullet(&b);
    return b;
  }
};

TEST_F(Stage5PatternTest, TheArcSpawnsOnAnEllipseTurnedByTheAngleAndTheCrossFiftyOut) {
  gDifficulty = DIFFICULTY_SUPER;
  const std::vector<EnemyBullet> arc = Fire(410, kTheta, 2.0f);
  ASSERT_EQ(arc.size(), 6u);
  for (int i = -3; i <= 2; ++i) {
    const EnemyBullet& b = arc[static_cast<size_t>(i + 3)];
    const float q = 0.5f * static_cast<float>(i);
    const float along = 10.0f * std::cos(q), across = 15.0f * std::sin(q);
    EXPECT_NEAR(b.pos.x, kAt.x + std::cos(kTheta) * along - std::sin(kTheta) * across, 1e-4f) << i;
    EXPECT_NEAR(b.pos.y, kAt.y + std::sin(kTheta) * along + std::cos(kTheta) * across, 1e-4f) << i;
    EXPECT_FLOAT_EQ(b.origin.x, b.pos.x);
    EXPECT_NEAR(b.moveAngle, kTheta + 0.05f * MATH_PI_F * static_cast<float>(i), 1e-5f);
    EXPECT_FLOAT_EQ(b.speed, 8.0f);
  }
  const std::vector<EnemyBullet> cross = Fire(995);
  ASSERT_EQ(cross.size(), 4u);
  for (int k = -2; k <= 1; ++k) {
    const EnemyBullet& b = cross[static_cast<size_t>(k + 2)];
    const float direction = kTheta + static_cast<float>(k) * kHalfPi;
    EXPECT_NEAR(b.moveAngle, direction, 1e-5f);
    EXPECT_NEAR(b.pos.x, kAt.x + 50.0f * std::cos(direction), 1e-4f) << k;
    EXPECT_NEAR(b.pos.y, kAt.y + 50.0f * std::sin(direction), 1e-4f) << k;
    EXPECT_FLOAT_EQ(b.origin.y, b.pos.y);
  }
}

// Five draws per call, in the order colour, x, slant, turn, speed; neither
// the position nor the angle passed in plays a part.
TEST_F(Stage5PatternTest, TheRainDrawsFiveNumbersAndIgnoresThePositionAndAngle) {
  for (int seed : {3, 17, 4242}) {
    SeedRandom(seed);
    const int color = RandomInt(100), x = RandomInt(540), slant = RandomInt(30), turn = RandomInt(100),
              speed = RandomInt(10), next = RandomInt(999);
    SeedRandom(seed);
    const std::vector<EnemyBullet> rain = Fire(1300, 2.5f);
    EXPECT_EQ(RandomInt(999), next) << "exactly five draws";
    ASSERT_EQ(rain.size(), 1u);
    const EnemyBullet& b = rain[0];
    EXPECT_EQ(b.type, BULLET_ALMOND);
    EXPECT_EQ(b.patternId, 1300);
    EXPECT_EQ(b.color, color % 5);
    EXPECT_FLOAT_EQ(b.pos.x, static_cast<float>(x - 270));
    EXPECT_FLOAT_EQ(b.pos.y, -350.0f);
    EXPECT_FLOAT_EQ(b.origin.x, b.pos.x);
    EXPECT_NEAR(b.moveAngle, kHalfPi + static_cast<float>(slant - 15) / 15.0f * 0.25f, 1e-6f);
    EXPECT_NEAR(b.displayAngle, -static_cast<float>(turn) / 100.0f * MATH_TWO_PI_F, 1e-5f);
    EXPECT_FLOAT_EQ(b.speed, 1.0f + 0.25f * static_cast<float>(speed));
  }
}

// Even ring indices store one id, odd ones (negative included) the other;
// Normal's 2500 counts u from 0 with four colours.
TEST_F(Stage5PatternTest, RingsAlternateTheirStoredIdsSoTheirHalvesBendApart) {
  gDifficulty = DIFFICULTY_EASY;
  const std::vector<EnemyBullet> ring = Fire(2301);
  ASSERT_EQ(ring.size(), 24u);
  for (int i = -12; i < 12; ++i) {
    const EnemyBullet& b = ring[static_cast<size_t>(i + 12)];
    EXPECT_EQ(b.patternId, i % 2 != 0 ? 2301 : 2300) << i;
    EXPECT_EQ(b.color, COLOR_R);
  }
  gDifficulty = DIFFICULTY_NORMAL;
  const std::vector<EnemyBullet> colours = Fire(2500);
  const int kColors[4] = {COLOR_B, COLOR_R, COLOR_Y, COLOR_G};
  for (int u = 0; u < 40; ++u) {
    const EnemyBullet& b = colours[static_cast<size_t>(u)];
    EXPECT_EQ(b.color, kColors[u % 4]) << u;
    EXPECT_EQ(b.patternId, u % 2 != 0 ? 2501 : 2500) << u;
    EXPECT_NEAR(b.moveAngle, kTheta + static_cast<float>(u) * MATH_TWO_PI_F / 40.0f, 1e-5f);
  }
  gDifficulty = DIFFICULTY_HARD;
  const std::vector<EnemyBullet> green = Fire(2500);
  EXPECT_EQ(green[0].patternId, 2300) << "i = -24";
  EXPECT_EQ(green[1].patternId, 2301);
  for (const EnemyBullet& b : green) EXPECT_EQ(b.color, COLOR_G);
}

// Front pushes go under everything, one by one: the last pushed comes first.
TEST_F(Stage5PatternTest, FrontPatternsGoUnderTheOtherBulletsInReverseOrder) {
  gDifficulty = DIFFICULTY_SUPER;
  gEnemyBullets.Clear();
  Stage5FireBulletPattern(920, &kAt, kTheta, 0.0f, nullptr);
  Stage5FireBulletPattern(720, &kAt, kTheta, 0.0f, nullptr);
  ASSERT_EQ(gEnemyBullets.Count(), 11u);
  EXPECT_FLOAT_EQ(gEnemyBullets[0].speed, 9.0f);
  EXPECT_FLOAT_EQ(gEnemyBullets[1].speed, 9.5f);
  EXPECT_FLOAT_EQ(gEnemyBullets[2].speed, 10.0f);
  EXPECT_EQ(gEnemyBullets[3].patternId, 920);
  for (int id : {700, 710, 2350, 2450}) {
    Stage5FireBulletPattern(id, &kAt, kTheta, 0.0f, nullptr);
    EXPECT_EQ(gEnemyBullets[0].patternId, id);
  }
  Stage5FireBulletPattern(2410, &kAt, kTheta, 0.0f, nullptr);
  EXPECT_EQ(gEnemyBullets.Back().patternId, 2410) << "the rest go to the back";
}

// A bar that slows for 40 updates, rests as a small bullet for 20 and at
// age 60 is a bar again, aimed at the heroine at the difficulty's speed.
TEST_F(Stage5PatternTest, TheBarStopsRestsAsASmallBulletAndAimsAtTheHeroineAtAgeSixty) {
  const float speeds[4] = {5.0f, 6.0f, 7.0f, 8.0f};
  for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
    gDifficulty = difficulty;
    gPlayer.x = -100.0f;
    gPlayer.y = 250.0f;
    Fire(100, 0.0f);
    for (int i = 0; i < 40; ++i) UpdateBullets();
    ASSERT_EQ(gEnemyBullets.Count(), 1u);
    EXPECT_EQ(gEnemyBullets[0].type, BULLET_BAR);
    EXPECT_NEAR(gEnemyBullets[0].speed, 0.0f, 1e-4f);
    const Point rest = gEnemyBullets[0].pos;
    UpdateBullets();
    EXPECT_EQ(gEnemyBullets[0].type, BULLET_SMALL);
    EXPECT_FLOAT_EQ(gEnemyBullets[0].speed, 0.0f);
    for (int i = 0; i < 19; ++i) UpdateBullets();
    EXPECT_EQ(gEnemyBullets[0].type, BULLET_SMALL) << "age 59";
    EXPECT_FLOAT_EQ(gEnemyBullets[0].pos.x, rest.x);
    UpdateBullets();
    const EnemyBullet& b = gEnemyBullets[0];
    const float aim = std::atan2(250.0f - rest.y, -100.0f - rest.x);
    EXPECT_EQ(b.type, BULLET_BAR);
    EXPECT_NEAR(b.moveAngle, aim, 1e-5f);
    EXPECT_FLOAT_EQ(b.displayAngle, b.moveAngle);
    EXPECT_FLOAT_EQ(b.speed, speeds[difficulty]);
    EXPECT_NEAR(std::hypot(b.pos.x - rest.x, b.pos.y - rest.y), speeds[difficulty], 1e-4f)
        << "that update's move uses the new speed";
  }
}

TEST_F(Stage5PatternTest, TheRingFallsFasterWithAgeOnHardAndSuperOnly) {
  EnemyBullet still = Bullet(600, 0.0f);
  for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
    gDifficulty = difficulty;
    gEnemyBullets.Clear();
    gEnemyBullets.PushBack(still);
    for (int i = 0; i < 11; ++i) UpdateBullets();
    const float fall = difficulty >= DIFFICULTY_HARD ? 55.0f / 50.0f : 0.0f;  // ages 0..10
    EXPECT_NEAR(gEnemyBullets[0].pos.y, fall, 1e-5f) << difficulty;
  }
  gDifficulty = DIFFICULTY_HARD;
  EnemyBullet edge = Bullet(600, 0.0f, 0.0f, 100);
  edge.pos = {0.0f, 349.0f};
  EXPECT_TRUE(Stage5MoveBullet(&edge)) << "the cull comes before the fall";
  EXPECT_FLOAT_EQ(edge.pos.y, 351.0f);
  EXPECT_FALSE(Stage5MoveBullet(&edge)) << "the next update's cull tests it";
}

// The rain spins by speed/100 an update and is not culled before age 50.
TEST_F(Stage5PatternTest, TheRainSpinsAndIsNotCulledBeforeAgeFifty) {
  EnemyBullet above = Bullet(1300, 2.0f, 0.0f);
  above.pos = {0.0f, -1000.0f};
  gEnemyBullets.Clear();
  gEnemyBullets.PushBack(above);
  for (int i = 0; i < 50; ++i) UpdateBullets();
  ASSERT_EQ(gEnemyBullets.Count(), 1u);
  EXPECT_NEAR(gEnemyBullets[0].displayAngle, 50 * 0.02f, 1e-4f);
  UpdateBullets();
  EXPECT_EQ(gEnemyBullets.Count(), 0u) << "culled at age 50";
}

// 2200 waits to age 100 and 2210 aims at age 50; both then accelerate, up to
// the difficulty's cap where there is one.
TEST_F(Stage5PatternTest, WaitingShotsAccelerateUpToTheirDifficultysCap) {
  struct Launch {
    int storedId;
    int difficulty;
    int firstAge;
    float rise;
    float cap;  // 0 for none
  };
  const Launch kLaunches[] = {
      {2200, DIFFICULTY_EASY, 101, 0.01f, 4.0f}, {2200, DIFFICULTY_NORMAL, 101, 0.01f, 6.0f},
      {2200, DIFFICULTY_HARD, 101, 0.01f, 0.0f}, {2200, DIFFICULTY_SUPER, 101, 0.01f, 0.0f},
      {2210, DIFFICULTY_EASY, 51, 0.015f, 0.0f}, {2210, DIFFICULTY_NORMAL, 51, 0.015f, 8.0f},
      {2210, DIFFICULTY_HARD, 51, 0.015f, 0.0f}, {2210, DIFFICULTY_SUPER, 51, 0.015f, 0.0f},
  };
  for (const Launch& l : kLaunches) {
    gDifficulty = l.difficulty;
    EXPECT_FLOAT_EQ(Step(Bullet(l.storedId, 1.0f, 0.0f, l.firstAge - 1)).speed, 1.0f) << l.storedId;
    EXPECT_FLOAT_EQ(Step(Bullet(l.storedId, 1.0f, 0.0f, l.firstAge)).speed, 1.0f + l.rise) << l.storedId;
    const float high = 20.0f;
    EXPECT_FLOAT_EQ(Step(Bullet(l.storedId, high, 0.0f, 400)).speed, l.cap > 0.0f ? l.cap : high + l.rise)
        << l.storedId << " difficulty " << l.difficulty;
  }
  gPlayer.x = 0.0f;
  gPlayer.y = 300.0f;
  const EnemyBullet aimed = Step(Bullet(2210, 0.0f, 1.0f, 50));
  EXPECT_NEAR(aimed.moveAngle, kHalfPi, 1e-6f);
  EXPECT_FLOAT_EQ(aimed.displayAngle, 1.0f) << "the picture keeps its angle";
  EXPECT_FLOAT_EQ(Step(Bullet(2210, 0.0f, 1.0f, 49)).moveAngle, 1.0f);
  EXPECT_FLOAT_EQ(Step(Bullet(2200, 0.0f, 1.0f, 50)).moveAngle, 1.0f) << "2200 never aims";
}

// The two ids of a ring bend opposite ways by (end - age)/100 * scale while
// age < end, from age 51 on, as they accelerate; the picture follows.
TEST_F(Stage5PatternTest, BendingRingsTurnOppositeWaysLessAndLess) {
  struct BendCase {
    int storedId;
    int age;
    float turn;
    float rise;
  };
  const BendCase kBends[] = {
      {2300, 60, 0.9f * 0.025f, 0.025f},
      {2301, 60, -0.9f * 0.025f, 0.025f},
      {2300, 149, 0.01f * 0.025f, 0.025f},
      {2300, 150, 0.0f, 0.025f},
      {2300, 50, 0.0f, 0.0f},
      {2500, 60, 2.4f * 0.01f, 0.01f},
      {2501, 60, -2.4f * 0.01f, 0.01f},
      {2501, 300, 0.0f, 0.01f},
  };
  for (const BendCase& c : kBends) {
    const EnemyBullet b = Step(Bullet(c.storedId, 2.0f, 0.5f, c.age));
    EXPECT_NEAR(b.moveAngle, 0.5f + c.turn, 1e-6f) << c.storedId << " age " << c.age;
    EXPECT_FLOAT_EQ(b.displayAngle, b.moveAngle);
    EXPECT_FLOAT_EQ(b.speed, 2.0f + c.rise) << c.storedId << " age " << c.age;
  }
  EXPECT_FLOAT_EQ(Step(Bullet(2301, 2.0f, 0.5f, 19)).speed, 1.8f);
  EXPECT_FLOAT_EQ(Step(Bullet(2500, 2.0f, 0.5f, 20)).speed, 2.0f);
}

// 4000: slowed while age < 100, one random turn at age 200, a rise from 201
// on; the picture always shows its direction.
TEST_F(Stage5PatternTest, TheCyclingBarTurnsByOneRandomStepAtAgeTwoHundred) {
  EXPECT_FLOAT_EQ(Step(Bullet(4000, 2.0f, 0.5f, 99)).speed, 1.8f);
  EXPECT_FLOAT_EQ(Step(Bullet(4000, 2.0f, 0.5f, 100)).speed, 2.0f);
  SeedRandom(8);
  const int draw = RandomInt(30);
  const int next = RandomInt(999);
  SeedRandom(8);
  EnemyBullet turning = Bullet(4000, 2.0f, 0.5f, 200);
  turning.displayAngle = 0.0f;
  const EnemyBullet turned = Step(turning);
  EXPECT_EQ(RandomInt(999), next) << "one draw";
  EXPECT_NEAR(turned.moveAngle, 0.5f + static_cast<float>(draw - 15) / 15.0f * 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(turned.displayAngle, turned.moveAngle);
  EXPECT_FLOAT_EQ(turned.speed, 2.0f);
  // Seed 1 draws 25: (25 - 15)/15 x 0.5 = 1/3 rad, the fraction kept.
  SeedRandom(1);
  EXPECT_NEAR(Step(Bullet(4000, 2.0f, 0.5f, 200)).moveAngle, 0.5f + 1.0f / 3.0f, 1e-6f);
  SeedRandom(8);
  EnemyBullet rising = Bullet(4000, 2.0f, 0.5f, 201);
  rising.displayAngle = 0.0f;
  const EnemyBullet risen = Step(rising);
  EXPECT_EQ(RandomInt(30), draw) << "no draw after age 200";
  EXPECT_FLOAT_EQ(risen.speed, 2.1f);
  EXPECT_FLOAT_EQ(risen.displayAngle, 0.5f);
}

}  // namespace

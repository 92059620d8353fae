// Stage 3's patterns beyond counts and speeds: the crosses' push order, the
// colours by ring parity, the ellipses that run on ahead or turn with the
// angle, the ring of random speeds and its draws, and the movers of the
// ring that turns into stars, the waiting shot, the shot that flies back
// and the fading ellipse.
#include <cmath>
#include <vector>

#include "stages/stage3/stage3_weapons.h"
#include "weapons/weapons_fixture.h"

namespace {

constexpr float kTheta = 0.3f;

class Stage3PatternTest : public WeaponsTest {
 protected:
  static std::vector<EnemyBullet> Fire(int id, float angle = kTheta, float speedParam = 0.0f) {
    gEnemyBullets.Clear();
    const Point at = {0.0f, 0.0f};
    Stage3FireBulletPattern(id, &at, angle, speedParam, nullptr);
    return {gEnemyBullets.begin(), gEnemyBullets.end()};
  }

  static EnemyBullet Bullet(int storedId, float speed, Point at = {0.0f, 0.0f}) {
    EnemyBullet b = {};
    b.type = BULLET_SMALL;
    b.patternId = storedId;
    b.speed = speed;
    b.pos = at;
    b.behaviour = 3;
    return b;
  }

  // Pushes the bullet alone and runs `updates` pool updates; false once it is gone.
  static bool Run(const EnemyBullet& start, int updates, EnemyBullet* now = nullptr) {
    gEnemyBullets.Clear();
    gEnemyBullets.PushBack(start);
    for (int i = 0; i < updates; ++i) UpdateBullets();
    if (gEnemyBullets.Count() != 1) return false;
    if (now != nullptr) *now = gEnemyBullets[0];
    return true;
  }

  static int StarsOfKind(int kind) {
    int count = 0;
    for (const Star& star : gStars) count += star.kind == kind ? 1 : 0;
    return count;
  }
};

// Per direction (k = -2..1): the centre, then each pair from the inside out, plus before minus.
TEST_F(Stage3PatternTest, CrossClustersPushCentreFirstThenPairsFromTheInsideOut) {
  gDifficulty = DIFFICULTY_SUPER;
  const std::vector<EnemyBullet> cross = Fire(100);
  ASSERT_EQ(cross.size(), 20u);
  const float offsets[5] = {0.0f, 0.075f, -0.075f, 0.15f, -0.15f};
  const float speeds[5] = {6.0f, 5.9f, 5.9f, 5.8f, 5.8f};
  for (int k = 0; k < 4; ++k) {
    const float direction = kTheta + static_cast<float>(k - 2) * MATH_PI_F / 2.0f;
    for (int j = 0; j < 5; ++j) {
      const EnemyBullet& b = cross[static_cast<size_t>(5 * k + j)];
      EXPECT_NEAR(b.moveAngle, direction + offsets[j], 1e-5f) << k << " " << j;
      EXPECT_NEAR(b.speed, speeds[j], 1e-5f) << k << " " << j;
    }
  }
}

// Odd ring indices take one colour, even ones (0 included) the other; the
// four fast bullets of 600 on Super count their own ring's indices.
TEST_F(Stage3PatternTest, ParityRingsColourEachBulletByItsRingIndex) {
  gDifficulty = DIFFICULTY_SUPER;
  const std::vector<EnemyBullet> ring = Fire(600);
  ASSERT_EQ(ring.size(), 14u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ring[static_cast<size_t>(i)].color, (i - 5) % 2 != 0 ? COLOR_Y : COLOR_B) << i;
  }
  const int fast[4] = {COLOR_B, COLOR_Y, COLOR_B, COLOR_Y};  // i = -2, -1, 0, 1
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ring[static_cast<size_t>(10 + i)].color, fast[i]) << i;
    EXPECT_FLOAT_EQ(ring[static_cast<size_t>(10 + i)].speed, 8.0f);
  }
  for (const EnemyBullet& b : Fire(390)) {
    const int i = static_cast<int>(std::lround((b.moveAngle - kTheta) * 16.0f / MATH_TWO_PI_F));
    EXPECT_EQ(b.color, i % 2 != 0 ? COLOR_Y : COLOR_G) << i;
  }
}

// One draw per bullet in ring order; its speed is s + d*R. 970 draws nothing.
TEST_F(Stage3PatternTest, TheRandomRingDrawsOneNumberPerBulletInRingOrder) {
  struct Draws {
    int difficulty;
    int n;
    float s;
    float d;
  };
  for (const Draws& c : {Draws{DIFFICULTY_EASY, 8, 4.0f, 0.1f}, Draws{DIFFICULTY_NORMAL, 10, 5.0f, 0.1f},
                         Draws{DIFFICULTY_HARD, 12, 6.0f, 0.15f}, Draws{DIFFICULTY_SUPER, 16, 7.0f, 0.2f}}) {
    gDifficulty = c.difficulty;
    SeedRandom(11);
    std::vector<int> draws;
    for (int i = 0; i < c.n; ++i) draws.push_back(RandomInt(10));
    const int next = RandomInt(999);
    SeedRandom(11);
    const std::vector<EnemyBullet> ring = Fire(390);
    EXPECT_EQ(RandomInt(999), next) << c.difficulty;
    ASSERT_EQ(static_cast<int>(ring.size()), c.n);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(ring[static_cast<size_t>(i)].speed, c.s + c.d * static_cast<float>(draws[static_cast<size_t>(i)]),
                  1e-5f);
    }
  }
  SeedRandom(11);
  const int first = RandomInt(999);
  SeedRandom(11);
  Fire(970);
  EXPECT_EQ(RandomInt(999), first);
}

// The offset ellipse turns with the angle and its centre runs ahead: undo
// the turn and the scale and each velocity lies on (A cos t + 60, B sin t).
TEST_F(Stage3PatternTest, OffsetAndTurnedEllipsesTurnWithTheBaseAngle) {
  gDifficulty = DIFFICULTY_SUPER;
  for (float angle : {0.0f, 1.2f, -2.0f}) {
    const std::vector<EnemyBullet> rings = Fire(380, angle);
    ASSERT_EQ(rings.size(), 32u);
    for (size_t i = 0; i < rings.size(); ++i) {
      const bool first = i < 20;
      const float a = first ? 30.0f : 25.0f, b = first ? 60.0f : 50.0f, d = first ? 10.0f : 12.0f;
      const float back = rings[i].moveAngle - angle;
      const float along = rings[i].speed * d * std::cos(back) - 60.0f;
      const float across = rings[i].speed * d * std::sin(back);
      EXPECT_NEAR((along / a) * (along / a) + (across / b) * (across / b), 1.0f, 1e-3f) << angle << " " << i;
      EXPECT_FLOAT_EQ(rings[i].displayAngle, angle);
    }
    // 1350 on Super: k*(20 cos t, 40 sin t) turned by the angle.
    for (const EnemyBullet& e : Fire(1350, angle)) {
      const float back = e.moveAngle - angle;
      const float along = e.speed * std::cos(back) / (0.2f * 20.0f);
      const float across = e.speed * std::sin(back) / (0.2f * 40.0f);
      EXPECT_NEAR(along * along + across * across, 1.0f, 1e-4f);
    }
  }
  // 1350 on Hard: the field-axis ellipse with the angle as its phase.
  gDifficulty = DIFFICULTY_HARD;
  const std::vector<EnemyBullet> hard = Fire(1350, 0.5f);
  ASSERT_EQ(hard.size(), 24u);
  EXPECT_NEAR(hard[12].moveAngle, std::atan2(20.0f * std::sin(0.5f), 40.0f * std::cos(0.5f)), 1e-5f);
  EXPECT_NEAR(hard[12].speed, 0.15f * std::hypot(40.0f * std::cos(0.5f), 20.0f * std::sin(0.5f)), 1e-4f);
}

// 390 slows every update, is never culled and becomes a star to pick up at age 30.
TEST_F(Stage3PatternTest, TheRandomRingBecomesStarsAtAgeThirtyEvenOffTheField) {
  EnemyBullet now;
  const EnemyBullet off = Bullet(390, 2.0f, {1000.0f, 0.0f});
  ASSERT_TRUE(Run(off, 30, &now));
  EXPECT_NEAR(now.speed, 2.0f * std::pow(0.95f, 30.0f), 1e-4f);
  EXPECT_EQ(StarsOfKind(STAR_SMALL), 0);
  EXPECT_FALSE(Run(off, 31));
  ASSERT_EQ(StarsOfKind(STAR_SMALL), 1);
  EXPECT_GT(gStars.Back().pos.x, 1000.0f) << "the star appears where the bullet went";
}

// 970 rests until its difficulty's age, then accelerates without a cap.
TEST_F(Stage3PatternTest, TheWaitingShotStartsLaterAndSlowerOnTheLowerDifficulties) {
  struct Wait {
    int difficulty;
    int firstAge;
    float rise;
  };
  for (const Wait& w : {Wait{DIFFICULTY_EASY, 80, 0.01f}, Wait{DIFFICULTY_NORMAL, 50, 0.015f},
                        Wait{DIFFICULTY_HARD, 30, 0.03f}, Wait{DIFFICULTY_SUPER, 10, 0.05f}}) {
    gDifficulty = w.difficulty;
    EnemyBullet now;
    ASSERT_TRUE(Run(Bullet(970, 0.0f), w.firstAge, &now));
    EXPECT_FLOAT_EQ(now.speed, 0.0f) << w.difficulty;
    EXPECT_FLOAT_EQ(now.pos.x, 0.0f);
    ASSERT_TRUE(Run(Bullet(970, 0.0f), w.firstAge + 1, &now));
    EXPECT_FLOAT_EQ(now.speed, w.rise);
    EXPECT_FLOAT_EQ(now.pos.x, w.rise) << "the rise comes before the move";
  }
  gDifficulty = DIFFICULTY_SUPER;
  EnemyBullet now;
  EnemyBullet fast = Bullet(970, 0.0f);
  fast.age = 1000;
  ASSERT_TRUE(Run(fast, 1, &now));
  EXPECT_FLOAT_EQ(now.speed, 0.05f);
  fast.speed = 30.0f;
  ASSERT_TRUE(Run(fast, 1, &now));
  EXPECT_FLOAT_EQ(now.speed, 30.05f) << "no cap";
}

// 1105 slows through zero at its 50th update, flies back at a share of its
// speed set by the difficulty, and is gone after its 101st move, wherever it is.
TEST_F(Stage3PatternTest, TheReturningShotFliesBackAndIsGoneAfterItsHundredAndFirstMove) {
  struct Share {
    int difficulty;
    float share;
  };
  for (const Share& c : {Share{DIFFICULTY_EASY, 0.5f}, Share{DIFFICULTY_NORMAL, 0.75f}, Share{DIFFICULTY_HARD, 1.0f},
                         Share{DIFFICULTY_SUPER, 1.0f}}) {
    gDifficulty = c.difficulty;
    EnemyBullet now;
    ASSERT_TRUE(Run(Bullet(1105, 5.0f), 50, &now));
    EXPECT_NEAR(now.speed, 0.0f, 1e-4f);
    EXPECT_NEAR(now.pos.x, c.share * 122.5f, 1e-2f) << c.difficulty;
    ASSERT_TRUE(Run(Bullet(1105, 5.0f), 100, &now));
    EXPECT_NEAR(now.pos.x, c.share * -5.0f, 1e-2f) << "just behind its spawn point";
    EXPECT_FALSE(Run(Bullet(1105, 5.0f), 101));
  }
  EXPECT_TRUE(Run(Bullet(1105, 5.0f, {1000.0f, 0.0f}), 100)) << "no cull";
}

// 1350 moves first, slows only after age 10, and is a decorative star at age 80.
TEST_F(Stage3PatternTest, TheFadingEllipseMovesBeforeItSlowsAndBecomesADecorativeStar) {
  EnemyBullet now;
  ASSERT_TRUE(Run(Bullet(1350, 1.0f), 11, &now));
  EXPECT_FLOAT_EQ(now.speed, 1.0f);
  EXPECT_FLOAT_EQ(now.pos.x, 11.0f);
  ASSERT_TRUE(Run(Bullet(1350, 1.0f), 12, &now));
  EXPECT_FLOAT_EQ(now.speed, 0.9f);
  EXPECT_FLOAT_EQ(now.pos.x, 12.0f) << "the move used the speed from before the rule";
  EXPECT_TRUE(Run(Bullet(1350, 1.0f, {1000.0f, 0.0f}), 80)) << "no cull";
  EXPECT_EQ(StarsOfKind(STAR_DECOR), 0);
  EXPECT_FALSE(Run(Bullet(1350, 1.0f, {1000.0f, 0.0f}), 81));
  EXPECT_EQ(StarsOfKind(STAR_DECOR), 1);
}

}  // namespace

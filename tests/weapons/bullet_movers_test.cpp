// The bullet movers of stages 1 and 2, driven through the pool's update:
// where each stage puts its speed rule, the windows' last ages, the rules of
// the ids a bullet is stored as, the bullets that turn into decorative
// stars, the waiting almond of stage 2, the cull at the field's edge and the
// stored ids without a rule.
#include <cmath>
#include <vector>

#include "../play/play_core_fixture.h"
#include "weapons/bullet_patterns.h"

namespace {

class BulletMoverTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    gStageIndex = 1;
    gCameraX = 0.0f;
  }
  void TearDown() override {
    PlayCoreTest::TearDown();
    gStageIndex = 0;
  }

  static EnemyBullet Bullet(int stage, int storedId, float speed, float angle = 0.0f) {
    EnemyBullet b = {};
    b.type = BULLET_SMALL;
    b.patternId = storedId;
    b.speed = speed;
    b.moveAngle = angle;
    b.behaviour = stage;
    return b;
  }

  // Pushes the bullet and runs `updates` pool updates; the bullet as it is then.
  static EnemyBullet After(const EnemyBullet& start, int updates) {
    gEnemyBullets.Clear();
    gEnemyBullets.PushBack(start);
    for (int i = 0; i < updates; ++i) UpdateBullets();
    return gEnemyBullets.Count() == 1 ? gEnemyBullets[0] : EnemyBullet{};
  }

  static bool Survives(const EnemyBullet& start, int updates) {
    gEnemyBullets.Clear();
    gEnemyBullets.PushBack(start);
    for (int i = 0; i < updates; ++i) UpdateBullets();
    return gEnemyBullets.Count() == 1;
  }

  static int DecorStars() {
    int count = 0;
    for (const Star& star : gStars) count += star.kind == STAR_DECOR ? 1 : 0;
    return count;
  }
};

// Stage 1 moves first and then slows; stage 2 slows first and then moves.
TEST_F(BulletMoverTest, StageOneMovesBeforeItsSpeedRuleAndStageTwoAfter) {
  const EnemyBullet one = After(Bullet(1, 200, 4.0f), 1);
  EXPECT_FLOAT_EQ(one.pos.x, 4.0f);
  EXPECT_FLOAT_EQ(one.speed, 4.0f * 0.95f);
  const EnemyBullet two = After(Bullet(2, 100, 4.0f), 1);
  EXPECT_FLOAT_EQ(two.pos.x, 4.0f * 0.95f);
  EXPECT_FLOAT_EQ(two.speed, 4.0f * 0.95f);
}

// Each rule slows over a window of ages; stage 1's windows include their
// last age, stage 2's end before it.
TEST_F(BulletMoverTest, EachStoredIdSlowsOverItsWindowOfAges) {
  struct Window {
    int stage;
    int storedId;
    int difficulty;
    int slowedUpdates;   // the updates whose speed is multiplied
    float factor;
  };
  const Window kWindows[] = {
      {1, 100, DIFFICULTY_NORMAL, 0, 1.0f},   {1, 400, DIFFICULTY_NORMAL, 0, 1.0f},
      {1, 410, DIFFICULTY_NORMAL, 0, 1.0f},   {1, 200, DIFFICULTY_NORMAL, 21, 0.95f},
      {1, 500, DIFFICULTY_NORMAL, 21, 0.95f}, {1, 1000, DIFFICULTY_NORMAL, 31, 0.95f},
      {1, 2200, DIFFICULTY_NORMAL, 31, 0.975f}, {1, 3000, DIFFICULTY_HARD, 21, 0.9f},
      {1, 3100, DIFFICULTY_NORMAL, 31, 0.95f}, {1, 3200, DIFFICULTY_NORMAL, 21, 0.95f},
      {2, 100, DIFFICULTY_NORMAL, 20, 0.95f}, {2, 200, DIFFICULTY_NORMAL, 10, 0.95f},
      {2, 900, DIFFICULTY_NORMAL, 30, 0.95f}, {2, 550, DIFFICULTY_NORMAL, 0, 1.0f},
      {2, 1100, DIFFICULTY_NORMAL, 0, 1.0f},  {2, 2100, DIFFICULTY_NORMAL, 0, 1.0f},
      {2, 2200, DIFFICULTY_NORMAL, 20, 0.9f}, {2, 3000, DIFFICULTY_NORMAL, 20, 0.95f},
  };
  for (const Window& w : kWindows) {
    gDifficulty = w.difficulty;
    float expected = 1.0f;
    for (int i = 0; i < w.slowedUpdates; ++i) expected *= w.factor;
    // Slow enough to stay on the field for the whole window and a little after.
    const EnemyBullet b = After(Bullet(w.stage, w.storedId, 1.0f, MATH_PI_F / 2.0f), w.slowedUpdates + 5);
    EXPECT_NEAR(b.speed, expected, 1e-5f) << "stage " << w.stage << " id " << w.storedId;
    EXPECT_EQ(b.age, w.slowedUpdates + 5);
  }
}

TEST_F(BulletMoverTest, PatternFiveTenFollowsTheRuleOfFiveHundred) {
  const Point at = {0.0f, 0.0f};
  Enemy owner = {};
  Stage1FireBulletPattern(510, &at, 0.0f, &owner);
  for (int i = 0; i < 21; ++i) UpdateBullets();
  ASSERT_EQ(gEnemyBullets.Count(), 36u) << "no bullet has left yet";
  EXPECT_NEAR(gEnemyBullets[0].speed, 7.5f * std::pow(0.95f, 21.0f), 1e-4f);
  UpdateBullets();
  EXPECT_NEAR(gEnemyBullets[0].speed, 7.5f * std::pow(0.95f, 21.0f), 1e-4f) << "age 21 is past the window";
}

// The giant chick's landing ellipse: on Normal and Hard the whole ring turns
// into decorative stars at one instant; on Super it is held at 0.5 and grows on.
TEST_F(BulletMoverTest, TheLandingEllipseTurnsIntoStarsOrIsHeldAtHalfSpeedByDifficulty) {
  const Point at = {0.0f, 0.0f};
  Enemy owner = {};
  struct Case {
    int difficulty;
    int starAge;
  };
  for (const Case& c : {Case{DIFFICULTY_NORMAL, 150}, Case{DIFFICULTY_HARD, 200}}) {
    gDifficulty = c.difficulty;
    gEnemyBullets.Clear();
    gStars.Clear();
    Stage1FireBulletPattern(2500, &at, 0.0f, &owner);
    const size_t ring = gEnemyBullets.Count();
    for (int i = 0; i < c.starAge; ++i) UpdateBullets();
    EXPECT_EQ(gEnemyBullets.Count(), ring) << "whole until the update at age " << c.starAge;
    EXPECT_EQ(DecorStars(), 0);
    UpdateBullets();
    EXPECT_EQ(gEnemyBullets.Count(), 0u);
    EXPECT_EQ(DecorStars(), static_cast<int>(ring));
  }
  gDifficulty = DIFFICULTY_SUPER;
  gEnemyBullets.Clear();
  Stage1FireBulletPattern(2500, &at, 0.0f, &owner);
  for (int i = 0; i < 150; ++i) UpdateBullets();
  ASSERT_EQ(gEnemyBullets.Count(), 48u);
  for (const EnemyBullet& b : gEnemyBullets) EXPECT_FLOAT_EQ(b.speed, 0.5f);
  const Point before = gEnemyBullets[0].pos;
  UpdateBullets();
  EXPECT_NEAR(std::hypot(gEnemyBullets[0].pos.x - before.x, gEnemyBullets[0].pos.y - before.y), 0.5f, 1e-4f);
}

TEST_F(BulletMoverTest, TheBlocksScatterBecomesStarsOnEasyOnly) {
  gDifficulty = DIFFICULTY_EASY;
  EnemyBullet start = Bullet(1, 3000, 1.0f);
  gEnemyBullets.Clear();
  gEnemyBullets.PushBack(start);
  for (int i = 0; i < 101; ++i) UpdateBullets();
  EXPECT_EQ(gEnemyBullets.Count(), 0u);
  EXPECT_EQ(DecorStars(), 1);
  gDifficulty = DIFFICULTY_NORMAL;
  EXPECT_EQ(After(start, 101).age, 101) << "no star on Normal";
}

// Stage 2's almond 2000 waits 101 updates at its spawn point, then speeds up to 2.0.
TEST_F(BulletMoverTest, TheWaitingAlmondStaysPutThenAcceleratesToTwo) {
  EnemyBullet start = Bullet(2, 2000, 0.0f, 0.7f);
  start.pos = {10.0f, 20.0f};
  const EnemyBullet waited = After(start, 101);
  EXPECT_FLOAT_EQ(waited.pos.x, 10.0f);
  EXPECT_FLOAT_EQ(waited.pos.y, 20.0f);
  EXPECT_FLOAT_EQ(waited.speed, 0.0f);
  EXPECT_NEAR(After(start, 102).speed, 0.1f, 1e-6f);
  EXPECT_NEAR(After(start, 121).speed, 2.0f, 1e-5f);
  EXPECT_NEAR(After(start, 150).speed, 2.0f, 1e-5f) << "no faster than 2";
  start.pos = {500.0f, 0.0f};
  EXPECT_FALSE(Survives(start, 1)) << "culled while waiting off the field";
}

// Bullets leave once outside the field (camera-relative x, margin 0); a
// stored id without a rule leaves the bullet where it is, forever.
TEST_F(BulletMoverTest, BulletsAreCulledAtTheEdgeAndUnknownIdsStayPut) {
  EnemyBullet edge = Bullet(1, 100, 3.0f);
  edge.pos = {298.0f, 0.0f};
  EXPECT_FALSE(Survives(edge, 1)) << "moved to 301";
  edge.pos = {297.0f, 0.0f};
  EXPECT_TRUE(Survives(edge, 1)) << "moved to 300, the edge itself";
  gCameraX = 100.0f;
  edge.pos = {390.0f, 0.0f};
  EXPECT_TRUE(Survives(edge, 1)) << "x is taken relative to the camera";
  gCameraX = 0.0f;
  for (int stage : {1, 2}) {
    EnemyBullet stray = Bullet(stage, 777, 5.0f);
    stray.pos = {1000.0f, 1000.0f};
    const EnemyBullet kept = After(stray, 50);
    EXPECT_EQ(kept.age, 50);
    EXPECT_FLOAT_EQ(kept.pos.x, 1000.0f);
  }
}

}  // namespace

// The bullet movers of stages 1 to 5, driven through the pool's update:
// where each stage puts its speed rule, the windows' last ages, the rules of
// the ids a bullet is stored as, the bullets that turn into decorative
// stars, the waiting almond of stage 2, the cull at the field's edge and the
// stored ids without a rule.
#include <cmath>
#include <vector>

#include "../play/play_core_fixture.h"
#include "stages/stage1/stage1_weapons.h"

namespace {

class BulletMoverTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    gStageIndex = 1;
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

// Stage 1 moves first and then slows; the later stages slow first and then move.
TEST_F(BulletMoverTest, StageOneMovesBeforeItsSpeedRuleAndTheLaterStagesAfter) {
  const EnemyBullet one = After(Bullet(1, 200, 4.0f), 1);
  EXPECT_FLOAT_EQ(one.pos.x, 4.0f);
  EXPECT_FLOAT_EQ(one.speed, 4.0f * 0.95f);
  struct Slowed {
    int stage;
    int storedId;
  };
  for (const Slowed& s : {Slowed{2, 100}, Slowed{3, 201}, Slowed{4, 100}, Slowed{5, 350}}) {
    const EnemyBullet later = After(Bullet(s.stage, s.storedId, 4.0f), 1);
    EXPECT_FLOAT_EQ(later.pos.x, 4.0f * 0.95f) << "stage " << s.stage;
    EXPECT_FLOAT_EQ(later.speed, 4.0f * 0.95f) << "stage " << s.stage;
  }
}

// Each rule slows over a window of ages; stage 1's windows include their
// last age, stage 2's end before it.
TEST_F(BulletMoverTest, EachStoredIdSlowsOverItsWindowOfAges) {
  struct Window {
    int stage;
    int storedId;
    int difficulty;
    int slowedUpdates;  // the updates whose speed is multiplied
    float factor;
  };
  const Window kWindows[] = {
      {1, 100, DIFFICULTY_NORMAL, 0, 1.0f},     {1, 400, DIFFICULTY_NORMAL, 0, 1.0f},
      {1, 410, DIFFICULTY_NORMAL, 0, 1.0f},     {1, 200, DIFFICULTY_NORMAL, 21, 0.95f},
      {1, 500, DIFFICULTY_NORMAL, 21, 0.95f},   {1, 1000, DIFFICULTY_NORMAL, 31, 0.95f},
      {1, 2200, DIFFICULTY_NORMAL, 31, 0.975f}, {1, 3000, DIFFICULTY_HARD, 21, 0.9f},
      {1, 3100, DIFFICULTY_NORMAL, 31, 0.95f},  {1, 3200, DIFFICULTY_NORMAL, 21, 0.95f},
      {2, 100, DIFFICULTY_NORMAL, 20, 0.95f},   {2, 200, DIFFICULTY_NORMAL, 10, 0.95f},
      {2, 900, DIFFICULTY_NORMAL, 30, 0.95f},   {2, 550, DIFFICULTY_NORMAL, 0, 1.0f},
      {2, 1100, DIFFICULTY_NORMAL, 0, 1.0f},    {2, 2100, DIFFICULTY_NORMAL, 0, 1.0f},
      {2, 2200, DIFFICULTY_NORMAL, 20, 0.9f},   {2, 3000, DIFFICULTY_NORMAL, 20, 0.95f},
      {3, 100, DIFFICULTY_NORMAL, 0, 1.0f},     {3, 215, DIFFICULTY_NORMAL, 0, 1.0f},
      {3, 350, DIFFICULTY_NORMAL, 0, 1.0f},     {3, 1200, DIFFICULTY_NORMAL, 0, 1.0f},
      {3, 201, DIFFICULTY_NORMAL, 20, 0.95f},   {3, 380, DIFFICULTY_NORMAL, 20, 0.95f},
      {3, 550, DIFFICULTY_NORMAL, 20, 0.95f},   {3, 555, DIFFICULTY_NORMAL, 20, 0.95f},
      {3, 600, DIFFICULTY_NORMAL, 20, 0.95f},   {3, 650, DIFFICULTY_NORMAL, 20, 0.95f},
      {3, 900, DIFFICULTY_NORMAL, 20, 0.95f},   {3, 960, DIFFICULTY_NORMAL, 20, 0.95f},
      {3, 1100, DIFFICULTY_NORMAL, 20, 0.95f},  {3, 1300, DIFFICULTY_NORMAL, 20, 0.95f},
      {3, 1210, DIFFICULTY_NORMAL, 30, 0.95f},  {3, 1600, DIFFICULTY_NORMAL, 20, 0.9f},
      {4, 100, DIFFICULTY_NORMAL, 30, 0.95f},   {4, 500, DIFFICULTY_NORMAL, 30, 0.95f},
      {4, 650, DIFFICULTY_NORMAL, 30, 0.95f},   {4, 840, DIFFICULTY_NORMAL, 30, 0.95f},
      {4, 2400, DIFFICULTY_NORMAL, 30, 0.95f},  {4, 3500, DIFFICULTY_NORMAL, 30, 0.95f},
      {4, 200, DIFFICULTY_NORMAL, 20, 0.95f},   {4, 400, DIFFICULTY_NORMAL, 20, 0.95f},
      {4, 600, DIFFICULTY_NORMAL, 20, 0.95f},   {4, 660, DIFFICULTY_NORMAL, 20, 0.95f},
      {4, 810, DIFFICULTY_NORMAL, 30, 0.9f},    {4, 2000, DIFFICULTY_NORMAL, 30, 0.9f},
      {4, 2050, DIFFICULTY_NORMAL, 30, 0.9f},   {4, 2500, DIFFICULTY_NORMAL, 0, 1.0f},
      {5, 150, DIFFICULTY_NORMAL, 40, 0.95f},   {5, 350, DIFFICULTY_NORMAL, 20, 0.95f},
      {5, 360, DIFFICULTY_NORMAL, 20, 0.95f},   {5, 410, DIFFICULTY_NORMAL, 20, 0.95f},
      {5, 700, DIFFICULTY_NORMAL, 20, 0.95f},   {5, 710, DIFFICULTY_NORMAL, 20, 0.95f},
      {5, 720, DIFFICULTY_NORMAL, 20, 0.95f},   {5, 730, DIFFICULTY_NORMAL, 20, 0.95f},
      {5, 920, DIFFICULTY_NORMAL, 20, 0.95f},   {5, 990, DIFFICULTY_NORMAL, 30, 0.95f},
      {5, 2450, DIFFICULTY_NORMAL, 30, 0.95f},  {5, 400, DIFFICULTY_NORMAL, 0, 1.0f},
      {5, 3000, DIFFICULTY_NORMAL, 0, 1.0f},    {5, 600, DIFFICULTY_NORMAL, 20, 0.95f},
      {5, 2350, DIFFICULTY_NORMAL, 20, 0.9f},   {5, 2400, DIFFICULTY_NORMAL, 20, 0.9f},
      {5, 2410, DIFFICULTY_NORMAL, 20, 0.9f},   {5, 2800, DIFFICULTY_NORMAL, 20, 0.9f},
      {5, 3100, DIFFICULTY_NORMAL, 20, 0.9f},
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
  for (int stage = 1; stage <= 5; ++stage) {
    EnemyBullet stray = Bullet(stage, 777, 5.0f);
    stray.pos = {1000.0f, 1000.0f};
    const EnemyBullet kept = After(stray, 50);
    EXPECT_EQ(kept.age, 50);
    EXPECT_FLOAT_EQ(kept.pos.x, 1000.0f);
  }
}

}  // namespace

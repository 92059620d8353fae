// Bullet trails: the two kinds by difficulty, the homing head and its ring
// of points, the zones on the points used, the speed over a trail's life,
// the side edge that ends the homing, the cancels, and the fading drawing.
#include <cmath>

#include "weapons/bullet_trails.h"
#include "weapons_fixture.h"

namespace {

class BulletTrailTest : public WeaponsTest {
 protected:
  static BulletTrail& Spawn(int kind, Point at, float angle, int ownerId = 0) {
    Enemy owner = {};
    owner.id = ownerId;
    SpawnBulletTrail(kind, &at, angle, &owner);
    return gBulletTrails.back();
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ClearHitZones();
      UpdateBulletTrails();
    }
  }

  static const TrailPoint& Head(const BulletTrail& t) { return t.points[t.headIndex]; }
};

TEST_F(BulletTrailTest, SpawningSetsSpeedAndTurnRateByKindAndDifficulty) {
  struct Case {
    int kind;
    int difficulty;
    float speed;
    float turnRate;
  };
  const Case kCases[] = {{100, DIFFICULTY_EASY, 6, 0.01f},   {100, DIFFICULTY_NORMAL, 8, 0.0125f},
                         {100, DIFFICULTY_HARD, 9, 0.015f},  {100, DIFFICULTY_SUPER, 10, 0.0175f},
                         {900, DIFFICULTY_EASY, 10, 0.015f}, {900, DIFFICULTY_SUPER, 10, 0.015f}};
  for (const Case& c : kCases) {
    gRun.difficulty = c.difficulty;
    const BulletTrail& t = Spawn(c.kind, {3.0f, 4.0f}, 1.0f, 222);
    EXPECT_FLOAT_EQ(t.speed, c.speed);
    EXPECT_FLOAT_EQ(t.turnRate, c.turnRate);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.ownerId, 222);
    EXPECT_EQ(t.headIndex, 0);
    EXPECT_FLOAT_EQ(t.heading, 1.0f);
    for (const TrailPoint& p : t.points) {
      EXPECT_FLOAT_EQ(p.x, 3.0f);
      EXPECT_FLOAT_EQ(p.angle, 1.0f);
    }
  }
  const BulletTrail& stray = Spawn(500, {0.0f, 0.0f}, 0.0f);
  EXPECT_EQ(stray.active, 0);
  EXPECT_FLOAT_EQ(stray.speed, 0.0f);
}

// The zones lie on the points used, counted back from the head.
TEST_F(BulletTrailTest, EachKindPushesZonesOnItsPointsByDifficulty) {
  struct Case {
    int kind;
    int difficulty;
    int zones;
    int step;
    float radius;
  };
  const Case kCases[] = {{100, DIFFICULTY_EASY, 6, 2, 10}, {100, DIFFICULTY_NORMAL, 6, 2, 10},
                         {100, DIFFICULTY_HARD, 7, 3, 10}, {100, DIFFICULTY_SUPER, 9, 3, 10},
                         {900, DIFFICULTY_EASY, 8, 5, 12}, {900, DIFFICULTY_NORMAL, 10, 5, 12},
                         {900, DIFFICULTY_HARD, 8, 5, 12}, {900, DIFFICULTY_SUPER, 10, 5, 10}};
  for (const Case& c : kCases) {
    gRun.difficulty = c.difficulty;
    gBulletTrails.clear();
    gPlayer.x = 0.0f;
    gPlayer.y = 1000.0f;
    BulletTrail& t = Spawn(c.kind, {0.0f, -300.0f}, MATH_PI_F / 2.0f, 7);
    Step(60);
    std::vector<HitZone> zones(gHitZones.begin(), gHitZones.end());
    ASSERT_EQ(static_cast<int>(zones.size()), c.zones) << c.kind << " " << c.difficulty;
    EXPECT_FLOAT_EQ(zones[0].pos.y, Head(t).y);
    const TrailPoint& back = t.points[(t.headIndex - c.step + BULLET_TRAIL_POINTS) % BULLET_TRAIL_POINTS];
    EXPECT_FLOAT_EQ(zones[1].pos.y, back.y);
    EXPECT_FLOAT_EQ(zones[0].shape.radius, c.radius);
    EXPECT_EQ(zones[0].ownerId, 7);
    EXPECT_EQ(zones[0].value, 1);
  }
}

// Slowed for 20 updates, homing for 200, then speeding up in a straight
// line until the update at age 300 erases it; never culled at the edge.
TEST_F(BulletTrailTest, ATrailSlowsHomesAcceleratesAndEndsAtAgeThreeHundred) {
  gRun.difficulty = DIFFICULTY_NORMAL;
  gPlayer.x = 0.0f;
  gPlayer.y = 200.0f;
  BulletTrail& t = Spawn(100, {0.0f, -300.0f}, MATH_PI_F / 2.0f);
  Step(20);
  EXPECT_NEAR(t.speed, 8.0f * std::pow(0.95f, 20.0f), 1e-4f);
  Step(180);
  const float homingSpeed = t.speed;
  EXPECT_NEAR(homingSpeed, 8.0f * std::pow(0.95f, 20.0f), 1e-4f);
  Step();
  EXPECT_NEAR(t.speed, homingSpeed + 0.1f, 1e-5f);
  Step(99);
  ASSERT_EQ(gBulletTrails.size(), 1u);
  EXPECT_EQ(t.age, 300);
  EXPECT_GT(Head(t).y, 350.0f) << "far past the field's bottom and still alive";
  Step();
  EXPECT_TRUE(gBulletTrails.empty());
  EXPECT_EQ(gHitZones.Count(), 0u) << "no zones in the update that erases it";
}

TEST_F(BulletTrailTest, TheHeadTurnsTowardTheHeroineByAtMostItsStep) {
  gRun.difficulty = DIFFICULTY_HARD;
  gPlayer.x = 200.0f;
  gPlayer.y = -300.0f;  // straight to the right of the spawn
  BulletTrail& snake = Spawn(100, {0.0f, -300.0f}, MATH_PI_F / 2.0f);
  BulletTrail& rainbow = Spawn(900, {0.0f, -300.0f}, MATH_PI_F / 2.0f);
  Step();
  EXPECT_NEAR(snake.heading, MATH_PI_F / 2.0f - 0.015f, 1e-6f);
  EXPECT_NEAR(rainbow.heading, MATH_PI_F / 2.0f - 0.75f * 0.015f, 1e-6f) << "three quarters of the rate";
  // Nearly on target: the heading snaps onto it.
  snake.heading = std::atan2(gPlayer.y - Head(snake).y, gPlayer.x - Head(snake).x) + 0.001f;
  snake.speed = 0.0f;
  Step();
  EXPECT_NEAR(snake.heading, std::atan2(gPlayer.y - Head(snake).y, gPlayer.x - Head(snake).x), 1e-5f);
}

TEST_F(BulletTrailTest, AHeadThatPassesTheSideEdgeNeverTurnsAgain) {
  gRun.difficulty = DIFFICULTY_SUPER;
  gPlayer.x = -200.0f;
  gPlayer.y = 200.0f;
  BulletTrail& t = Spawn(900, {245.0f, 0.0f}, 0.0f);
  Step();
  EXPECT_GT(Head(t).x, 250.0f);
  EXPECT_FLOAT_EQ(t.turnRate, 0.0f);
  const float heading = t.heading;
  t.points[t.headIndex].x = 0.0f;  // back over the field: still no turn
  Step(30);
  EXPECT_FLOAT_EQ(t.heading, heading);
}

// A hyper tests only the head point; the owner's death or a clear of every owner erases trails.
TEST_F(BulletTrailTest, CancelsTestTheHeadAndClearsGoByOwner) {
  BulletTrail& caught = Spawn(100, {0.0f, 0.0f}, 0.0f, 5);
  caught.points[(caught.headIndex + 10) % BULLET_TRAIL_POINTS] = {200.0f, 200.0f, 0.0f};
  BulletTrail& tailOnly = Spawn(100, {100.0f, 100.0f}, 0.0f, 6);
  tailOnly.points[(tailOnly.headIndex + 10) % BULLET_TRAIL_POINTS] = {0.0f, 0.0f, 0.0f};
  Spawn(500, {0.0f, 0.0f}, 0.0f, 7);  // inactive: skipped
  CancelBulletTrailsInCircle({0.0f, 0.0f}, 30.0f);
  ASSERT_EQ(gBulletTrails.size(), 2u);
  EXPECT_EQ(gBulletTrails.front().ownerId, 6);
  EXPECT_EQ(gBulletTrails.back().ownerId, 7);
  EXPECT_EQ(gStars.Count(), 0u);
  ClearBulletTrailsByOwner(6);
  EXPECT_EQ(gBulletTrails.size(), 1u);
  Spawn(100, {0.0f, 0.0f}, 0.0f, 8);
  ClearBulletTrailsByOwner(ENEMY_ID_ALL);
  EXPECT_TRUE(gBulletTrails.empty());
}

TEST_F(BulletTrailTest, AnUnknownKindNeverMovesPushesNoZonesAndDrawsNothing) {
  GiveBlankPictures(&gBulletImages, 7);
  BulletTrail& t = Spawn(500, {10.0f, 10.0f}, 1.0f);
  Step(400);
  ASSERT_EQ(gBulletTrails.size(), 1u);
  EXPECT_FLOAT_EQ(Head(t).x, 10.0f);
  EXPECT_EQ(gHitZones.Count(), 0u);
  EXPECT_TRUE(Sprites(RecordDraws([] { DrawBulletTrail(&gBulletTrails.back()); })).empty());
}

// The snake grows in from 2.4 times its size and fades in over ten frames;
// the rainbow changes colour every five slots of its ring.
TEST_F(BulletTrailTest, TheSnakeFadesInAndTheRainbowChangesColourEveryFiveSlots) {
  GiveBlankPictures(&gBulletImages, 7);
  gRun.difficulty = DIFFICULTY_NORMAL;
  BulletTrail& snake = Spawn(100, {0.0f, 0.0f}, 0.0f);
  snake.age = 1;
  std::vector<RecordedDraw> draws = Sprites(RecordDraws([] { DrawBulletTrail(&gBulletTrails.back()); }));
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(draws[0].state.blendValue, 25);
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gBulletImages[BULLET_SMALL][COLOR_G]));
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);

  gBulletTrails.clear();
  BulletTrail& rainbow = Spawn(900, {0.0f, 0.0f}, 0.0f);
  rainbow.headIndex = 12;
  draws = Sprites(RecordDraws([] { DrawBulletTrail(&gBulletTrails.back()); }));
  ASSERT_EQ(draws.size(), 10u);
  // Slots 12, 7, 2, 47, 42, ...: colours (slot / 5) mod 5.
  const int expected[4] = {2, 1, 0, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(draws[static_cast<size_t>(i)].sprite.texture, TextureOf(gBulletImages[BULLET_LARGE][expected[i]])) << i;
  }
}

}  // namespace

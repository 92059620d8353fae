/*
 * Tests the enemy bullet pool through the shared PoolsTest fixture: hit shapes per type, straight
 * movement, the per-frame update, the cancel calls that turn bullets into stars, the test stage's
 * fire pattern and drawing. Each test fills gEnemyBullets directly, calls one entry point, then
 * inspects gEnemyBullets and gStars. BulletDrawTest adds a picture set in which every picture has
 * its own width. A recorded sprite's texture or drawn width therefore shows which picture and
 * scale DrawBullets chose. Draw tests capture calls between StartRecording and Sprites.
 */
#include <cmath>

#include "play/pools_fixture.h"

namespace {

using EnemyBulletsTest = PoolsTest;

TEST_F(EnemyBulletsTest, EveryBulletTypeHasItsHitShape) {
  struct Case {
    int type;
    HitShape shape;
  };
  // Entries are halfWidth, halfHeight, radius for type indices 0 to 10; type 7 is the only entry
  // with a box shape (8 by 3), and types 0, 8 and 9 have no extent at all.
  const Case cases[] = {{0, {0, 0, 0}},    {1, {0, 0, 3}},    {2, {0, 0, 5}},  {3, {0, 0, 9}},
                        {4, {0, 0, 3.5f}}, {5, {0, 0, 7.5f}}, {6, {0, 0, 12}}, {7, {8, 3, 0}},
                        {8, {0, 0, 0}},    {9, {0, 0, 0}},    {10, {0, 0, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(gBulletHitShapes[c.type].halfWidth, c.shape.halfWidth);
    EXPECT_EQ(gBulletHitShapes[c.type].halfHeight, c.shape.halfHeight);
    EXPECT_EQ(gBulletHitShapes[c.type].radius, c.shape.radius);
  }
  // Behaviour index 0, which the test-stage bullet below is given, must resolve to the straight
  // mover.
  EXPECT_EQ(gBulletBehaviourTable[0], &MoveBulletStraight);
}

TEST_F(EnemyBulletsTest, StraightBulletsLeaveOnlyBeyondTheCullingEdges) {
  struct Case {
    Point start;
    float angle;
    float speed;
    bool kept;
  };
  // One step is taken from each start: 398 + 2 * cos 0 = 400 is kept, 398 + 2.5 = 400.5 is
  // dropped. Likewise y: 358 + 2 = 360 is kept, 361 is dropped, -359 - 1 = -360 is kept, -361 is
  // dropped, so every edge is inclusive.
  const Case cases[] = {
      {{398, 0}, 0, 2, true},      // exactly 400 stays
      {{398, 0}, 0, 2.5f, false},  // 400.5 leaves
      {{-398, 0}, MATH_PI_F, 2, true},
      {{-398, 0}, MATH_PI_F, 2.5f, false},
      {{0, 358}, MATH_PI_F / 2, 2, true},  // y 360 stays
      {{0, 358}, MATH_PI_F / 2, 3, false},
      {{0, -359}, -MATH_PI_F / 2, 1, true},
      {{0, -359}, -MATH_PI_F / 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " speed " << c.speed);
    EnemyBullet bullet = MakeBullet(BULLET_SMALL, COLOR_R, c.start);
    bullet.moveAngle = c.angle;
    bullet.speed = c.speed;
    // The return value says whether the bullet stays; false is the signal to remove it.
    EXPECT_EQ(MoveBulletStraight(&bullet), c.kept);
  }
}

// In one update, staying moves 2 down and leaving reaches 399 + 5 = 404, beyond the x edge, and is
// removed. The mover with behaviour 42 is neither moved nor removed. Both survivors age by one.
TEST_F(EnemyBulletsTest, UpdateMovesAgesAndRemovesInListOrder) {
  EnemyBullet leaving = MakeBullet(BULLET_SMALL, COLOR_R, {399, 0});
  leaving.speed = 5;
  EnemyBullet staying = MakeBullet(BULLET_MEDIUM, COLOR_B, {0, 0});
  staying.moveAngle = MATH_PI_F / 2;
  staying.speed = 2;
  EnemyBullet unknownMover = MakeBullet(BULLET_LARGE, COLOR_G, {50, 50});
  unknownMover.behaviour = 42;  // no such mover: it stays in place
  unknownMover.speed = 3;
  gEnemyBullets.PushBack(staying);
  gEnemyBullets.PushBack(leaving);
  gEnemyBullets.PushBack(unknownMover);

  UpdateBullets();

  // Removal keeps list order: the bullet after the removed one shifts down to index 1 rather than
  // being swapped in from the end.
  ASSERT_EQ(gEnemyBullets.Count(), 2u);
  EXPECT_EQ(gEnemyBullets[0].type, BULLET_MEDIUM);
  EXPECT_NEAR(gEnemyBullets[0].pos.y, 2, 1e-5);
  EXPECT_EQ(gEnemyBullets[0].age, 1);
  EXPECT_EQ(gEnemyBullets[1].type, BULLET_LARGE);
  // x stays at 50 despite speed 3, yet age still rises, so aging does not depend on the mover
  // being found.
  EXPECT_EQ(gEnemyBullets[1].pos.x, 50);
  EXPECT_EQ(gEnemyBullets[1].age, 1);
}

TEST_F(EnemyBulletsTest, OwnerCancelTurnsExactlyThatOwnersBulletsIntoStars) {
  struct Case {
    int owner;
    size_t starsMade;
    size_t bulletsLeft;
  };
  // Owner 101 holds two of the three bullets, 102 one, 103 none; ENEMY_ID_ALL matches all three,
  // turning every bullet into a star.
  const Case cases[] = {{101, 2, 1}, {102, 1, 2}, {103, 0, 3}, {ENEMY_ID_ALL, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    gEnemyBullets.Clear();
    gStars.Clear();
    gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {1, 2}, 101));
    gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {3, 4}, 102));
    gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {5, 6}, 101));
    CancelBulletsOfOwner(&c.owner, STAR_SMALL);
    EXPECT_EQ(gStars.Count(), c.starsMade);
    EXPECT_EQ(gEnemyBullets.Count(), c.bulletsLeft);
    for (const EnemyBullet& bullet : gEnemyBullets) {
      // For ENEMY_ID_ALL the pool is empty and the loop body never runs; for other owners it
      // checks that no survivor belongs to the cancelled owner.
      EXPECT_TRUE(c.owner != ENEMY_ID_ALL && bullet.ownerId != c.owner);
    }
  }
}

TEST_F(EnemyBulletsTest, ACancelledBulletBecomesARisingStarAtItsPlace) {
  gEnemyBullets.PushBack(MakeBullet(BULLET_LARGE, COLOR_Y, {12.5f, -40}, 101));
  gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_Y, {-7, 3}, 101));
  // Each bullet becomes one star at the bullet's position with fixed start motion: facing -pi/2,
  // velocity (0, -5), attractSpeed 7.5, not attracted, age 0.
  CancelAllBullets(STAR_DECOR);
  EXPECT_TRUE(gEnemyBullets.Empty());
  ASSERT_EQ(gStars.Count(), 2u);
  const Star& star = gStars[0];
  EXPECT_EQ(star.kind, STAR_DECOR);
  EXPECT_EQ(star.age, 0);
  EXPECT_EQ(star.pos.x, 12.5f);
  EXPECT_EQ(star.pos.y, -40);
  EXPECT_FLOAT_EQ(star.angle, -MATH_PI_F / 2);
  EXPECT_EQ(star.attracted, 0);
  EXPECT_EQ(star.vel.x, 0);
  EXPECT_EQ(star.vel.y, -5);
  EXPECT_EQ(star.attractSpeed, 7.5f);
  EXPECT_EQ(gStars[1].pos.x, -7);  // appended in bullet order
}

TEST_F(EnemyBulletsTest, HyperCancelTestsBarsUnturnedAndMakesBigStars) {
  // A bar 8 wide each side, turned upright: turned it would miss a circle of
  // radius 2 at distance 9 to its side, unturned its end at x 8 lies 1 away.
  EnemyBullet bar = MakeBullet(BULLET_BAR, COLOR_R, {0, 0});
  bar.displayAngle = MATH_PI_F / 2;
  EnemyBullet far = MakeBullet(BULLET_SMALL, COLOR_R, {100, 0});
  EnemyBullet near = MakeBullet(BULLET_SMALL, COLOR_R, {-12, 0});
  gEnemyBullets.PushBack(bar);
  gEnemyBullets.PushBack(far);
  gEnemyBullets.PushBack(near);
  const Point centre = {9, 0};
  const Point nearCentre = {-9, 0};
  // The circle at x 9 with radius 2 reaches to x 7, which is 1 past the bar's unturned end at x 8,
  // so the bar is cancelled. The circle at -9 with radius 0.5 is 3 from the bullet at -12, yet
  // still catches it, so the bullet's own hit shape adds to the reach.
  CancelBulletsInCircle(&centre, 2);
  CancelBulletsInCircle(&nearCentre, 0.5f);
  ASSERT_EQ(gEnemyBullets.Count(), 1u);
  EXPECT_EQ(gEnemyBullets[0].pos.x, 100);
  // Both cancels here made STAR_BIG stars, whatever the bullet type.
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_BIG, STAR_BIG}));
}

TEST_F(EnemyBulletsTest, TestStageFiresOneMediumRedBulletForPattern100Only) {
  Enemy owner = MakeEnemy(105, {0, 0}, 10);
  const Point at = {10, -20};
  // Pattern 99 fires nothing; only pattern 100 fires, one bullet.
  TestStageFireBulletPattern(99, &at, 1.0f, &owner);
  EXPECT_TRUE(gEnemyBullets.Empty());
  TestStageFireBulletPattern(100, &at, 1.0f, &owner);
  ASSERT_EQ(gEnemyBullets.Count(), 1u);
  const EnemyBullet& bullet = gEnemyBullets[0];
  EXPECT_EQ(bullet.type, BULLET_MEDIUM);
  EXPECT_EQ(bullet.color, COLOR_R);
  // The owner id comes from the firing enemy (105), not from a parameter.
  EXPECT_EQ(bullet.ownerId, 105);
  EXPECT_EQ(bullet.age, 0);
  EXPECT_EQ(bullet.patternId, 0);
  // The firing point sets both origin and pos.
  EXPECT_EQ(bullet.origin.x, 10);
  EXPECT_EQ(bullet.pos.y, -20);
  // The passed angle becomes both displayAngle and moveAngle, with speed fixed at 2 and straight
  // behaviour 0.
  EXPECT_EQ(bullet.displayAngle, 1.0f);
  EXPECT_EQ(bullet.moveAngle, 1.0f);
  EXPECT_EQ(bullet.speed, 2.0f);
  EXPECT_EQ(bullet.behaviour, 0);
}

// ---- drawing -------------------------------------------------------------------

class BulletDrawTest : public PoolsTest {
 protected:
  void SetUp() override {
    PoolsTest::SetUp();
    // Every picture gets its own width so the drawn texture names it.
    int width = 8;
    // Widths run on across arrays in this order with 14 pictures each: array 1 holds 8..21, array
    // 2 22..35, array 3 36..49, array 4 50..63. This gives the widths 8, 36 and 50 used for slot 0
    // of arrays 1, 3 and 4 below.
    for (int array : {1, 2, 3, 4, 5, 7}) {
      for (int i = 0; i < 14; ++i) images_[array].push_back(MakePicture(width++));
    }
  }
  void TearDown() override {
    // The pictures are freed before the base teardown runs.
    FreeBulletImages(&images_);
    PoolsTest::TearDown();
  }
  // Swaps the pool for this one bullet, records a single DrawBullets pass and expects exactly one
  // sprite. It returns an empty draw when none came, so callers fail on values instead of indexing
  // an empty vector.
  RecordedDraw DrawOne(const EnemyBullet& bullet) {
    gEnemyBullets.Clear();
    gEnemyBullets.PushBack(bullet);
    StartRecording();
    DrawBullets(images_);
    std::vector<RecordedDraw> sprites = Sprites();
    EXPECT_EQ(sprites.size(), 1u);
    return sprites.empty() ? RecordedDraw{} : sprites[0];
  }
  BulletImageSet images_;
};

// Type picks the array and colour the slot, with age adjustments. MEDIUM at age 25 blinks to slot
// 2 + (25 / 5) mod 2 = 3. BAR_CYCLE ignores colour and uses (age / 4) mod 4: age 20 gives 1, 28
// gives 3, 32 gives 0.
TEST_F(BulletDrawTest, PicturesFollowTypeColourAndAge) {
  struct Case {
    int type;
    int color;
    int age;
    int array;
    int index;
  };
  const Case cases[] = {
      {BULLET_SMALL, COLOR_G, 20, 1, 2},     {BULLET_MEDIUM, COLOR_B, 20, 2, 2},  // blink frame (20 / 5) mod 2 = 0
      {BULLET_MEDIUM, COLOR_B, 25, 2, 3},                                         // blink frame 1
      {BULLET_LARGE, COLOR_K, 20, 3, 6},  // colour K: the purple file sits in slot 6
      {BULLET_ALMOND, COLOR_M, 20, 4, 5},    {BULLET_BAR, COLOR_K, 20, 7, 6},  // colour K: the small black bullet
      {BULLET_BAR_CYCLE, COLOR_M, 20, 7, 1},                                   // cycles R, B, G, Y every 4 frames
      {BULLET_BAR_CYCLE, COLOR_M, 28, 7, 3}, {BULLET_BAR_CYCLE, COLOR_P, 32, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " age " << c.age);
    EnemyBullet bullet = MakeBullet(c.type, c.color, {0, 0});
    bullet.age = c.age;
    const RecordedDraw draw = DrawOne(bullet);
    EXPECT_EQ(draw.sprite.texture, TextureOf(images_[c.array][c.index]));
  }
}

TEST_F(BulletDrawTest, NewBulletsGrowInFromFourTimesTheirSizeAndFadeIn) {
  struct Case {
    int type;
    int age;
    float scale;
    int alpha;
  };
  const Case cases[] = {
      {BULLET_LARGE, 0, 4.0f, 0},          {BULLET_LARGE, 9, 1.3f, 229},    {BULLET_LARGE, 10, 1.0f, 255},
      {BULLET_SMALL, 9, 1.3f * 0.6f, 229}, {BULLET_ALMOND, 30, 0.75f, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " age " << c.age);
    EnemyBullet bullet = MakeBullet(c.type, COLOR_R, {0, 0});
    bullet.age = c.age;
    const RecordedDraw draw = DrawOne(bullet);
    // R is slot 0, so these are the first widths of arrays 1, 3 and 4 set up above.
    const int pictureWidth = c.type == BULLET_SMALL ? 8 : (c.type == BULLET_LARGE ? 36 : 50);
    EXPECT_NEAR(DrawnWidth(draw), pictureWidth * c.scale, 1e-3);
    EXPECT_EQ(draw.state.blendMode, BLEND_ALPHA);
    EXPECT_EQ(draw.state.blendValue, c.alpha);
  }
  // Drawing leaves the blend state back at BLEND_NONE, even though each sprite was drawn with
  // alpha blending.
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
}

TEST_F(BulletDrawTest, BulletsAreDrawnAtTheirScreenPositionAndAnglesSpin) {
  EnemyBullet bullet = MakeBullet(BULLET_SMALL, COLOR_R, {10.7f, -20.2f});
  bullet.age = 25;  // a quarter turn of the 100-frame spin
  const RecordedDraw draw = DrawOne(bullet);
  // (10.7, -20.2) truncates to (10, -20) before the screen offset of (400, 300), giving (410,
  // 280).
  EXPECT_NEAR(CentreX(draw), 410, 1e-3);
  EXPECT_NEAR(CentreY(draw), 280, 1e-3);
  // Turned a quarter: the top edge now runs downward.
  EXPECT_NEAR(draw.sprite.cornerX[1] - draw.sprite.cornerX[0], 0, 1e-3);
}

TEST_F(BulletDrawTest, UndrawnTypesDrawNothing) {
  // The types are cast to int so the braced list has a single element type alongside the literals.
  for (int type : {int(BULLET_ALMOND_MEDIUM), int(BULLET_HUGE), 8, 9, 0}) {
    EnemyBullet bullet = MakeBullet(type, COLOR_R, {0, 0});
    bullet.age = 20;
    gEnemyBullets.Clear();
    gEnemyBullets.PushBack(bullet);
    StartRecording();
    DrawBullets(images_);
    // None of these types, almond medium, huge, 8, 9 or 0, yields a sprite even at full age.
    EXPECT_TRUE(Sprites().empty()) << type;
  }
}

}  // namespace

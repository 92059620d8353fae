/*
 * Checks the star pool: pickup values by kind, chain and style, and what a pickup adds to the
 * heroine's chain, score, counters, gauge and popups. It also covers the pickup distance and
 * homing step, popup scatter that widens with pickup heat, the ring layouts of bursts and circles,
 * and the rise, fall and homing motion. Side bounces, loss while she is down, decorative star
 * lifetimes and drawn size and opacity follow. The last test runs the heroine's update to show the
 * chain timer breaking the chain.
 */
#include <cmath>

#include "play/pools_fixture.h"

namespace {

using StarsTest = PoolsTest;

TEST_F(StarsTest, PickupValuesFollowKindChainAndStyle) {
  struct Case {
    int style;
    int chain;
    int small;
    int big;
    int burst;
  };
  // The burst rows fit 500 plus twice the chain for the orthodox and aggressive styles (300 gives
  // 1100, 150 gives 800) and plus the chain once for the defensive style (301 gives 801), each
  // held at its own top of 2000, 3000 or 1000.
  const Case cases[] = {
      {STYLE_ORTHODOX, 0, 1, 100, 500},       {STYLE_ORTHODOX, 300, 100, 400, 1100},
      {STYLE_ORTHODOX, 900, 100, 500, 2000},  {STYLE_MANIAC, 900, 100, 500, 2000},
      {STYLE_DEFENSIVE, 301, 100, 250, 801},  {STYLE_DEFENSIVE, 2000, 100, 1000, 1000},
      {STYLE_AGGRESSIVE, 150, 100, 250, 800}, {STYLE_AGGRESSIVE, 1500, 100, 300, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " chain " << c.chain);
    EXPECT_EQ(StarPickupValue(STAR_SMALL, c.chain, c.style), c.small);
    EXPECT_EQ(StarPickupValue(STAR_BIG, c.chain, c.style), c.big);
    EXPECT_EQ(StarPickupValue(STAR_BURST, c.chain, c.style), c.burst);
    EXPECT_EQ(StarPickupValue(STAR_DECOR, c.chain, c.style), 0);
  }
}

// A star one step from the heroine, already homing.
void PutHomingStar(int kind) {
  // Ten above the heroine is inside the pickup distance, so one update collects the star.
  const Point at = {gPlayer.x, gPlayer.y - 10};
  SpawnStar(&at);
  gStars.Back().kind = kind;
  gStars.Back().attracted = 1;
}

TEST_F(StarsTest, PickupsGrowTheChainAndPayIntoTheHeroine) {
  gPlayer.chain = 299;
  gPlayer.maxChain = 310;
  gPlayer.pickupHeat = 199;
  PutHomingStar(STAR_SMALL);
  PutHomingStar(STAR_BIG);
  PutHomingStar(STAR_BURST);
  UpdateStars();
  EXPECT_TRUE(gStars.Empty());
  // The three pickups take the chain from 299 to 302, and maxChain stays at 310 until the chain
  // passes it.
  EXPECT_EQ(gPlayer.chain, 302);
  EXPECT_EQ(gPlayer.maxChain, 310);
  // The burst is valued at chain 301, after the two earlier pickups: 500 + 2 * 301 = 1102.
  EXPECT_EQ(gPlayer.stageScore, 100 + 400 + 1102);
  EXPECT_EQ(gPlayer.smallStars, 1);
  EXPECT_EQ(gPlayer.bigStars, 1);
  EXPECT_EQ(gPlayer.burstStars, 1);
  EXPECT_EQ(gPlayer.starsSinceRbitGain, 3);
  EXPECT_EQ(gPlayer.chainTimer, CHAIN_TIMER_FULL);
  // Three pickups starting at heat 199 leave it at 200, not 202.
  EXPECT_EQ(gPlayer.pickupHeat, 200);
  EXPECT_FLOAT_EQ(gPlayer.hyperGauge, 1.0f);  // only the small star fills it
  ASSERT_EQ(gScorePopups.Count(), 3u);
  EXPECT_EQ(gScorePopups[2].value, 1102);
  EXPECT_EQ(gScorePopups[2].digits, 4);
  PutHomingStar(STAR_SMALL);
  gPlayer.chain = 400;
  UpdateStars();
  // Once the chain passes maxChain, maxChain follows it: 400 plus this pickup gives 401.
  EXPECT_EQ(gPlayer.maxChain, 401);
}

TEST_F(StarsTest, TheGaugeNeverPassesItsTopWhateverTheStyle) {
  for (int style : {STYLE_ORTHODOX, STYLE_AGGRESSIVE, STYLE_DEFENSIVE, STYLE_MANIAC}) {
    gPlayer.style = style;
    gPlayer.hyperGauge = 359.5f;
    PutHomingStar(STAR_SMALL);
    UpdateStars();
    EXPECT_EQ(gPlayer.hyperGauge, HYPER_GAUGE_MAX) << style;
  }
}

TEST_F(StarsTest, AStarIsPickedUpCloserThan21AndHomesInOtherwise) {
  const Point far = {gPlayer.x + 28.6f, gPlayer.y};  // 21.1 after one step of 7.5
  SpawnStar(&far);
  gStars.Back().attracted = 1;
  UpdateStars();
  ASSERT_EQ(gStars.Count(), 1u);
  // One step of 7.5 leaves the star 21.1 away, just outside the pickup distance; its angle of π
  // points left, back at her.
  EXPECT_NEAR(gStars[0].pos.x, gPlayer.x + 21.1f, 1e-4);
  EXPECT_NEAR(gStars[0].angle, MATH_PI_F, 1e-6);
  EXPECT_EQ(gStars[0].age, 1);
  UpdateStars();
  // The next step brings it within 21, and it is collected.
  EXPECT_TRUE(gStars.Empty());
  EXPECT_EQ(gPlayer.chain, 1);
}

TEST_F(StarsTest, ThePopupOfAPickupScattersAroundTheHeroineWithTheHeat) {
  struct Case {
    int heat;
    float half;
  };
  // Heat 0 allows offsets up to 40 each way and heat 200 up to 140; over 200 trials the widest
  // offset must come within 10 of that limit.
  for (const Case& c : {Case{0, 40}, Case{200, 140}}) {
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
      gScorePopups.Clear();
      gPlayer.pickupHeat = c.heat;
      const Point away = {-100, -100};
      SpawnStar(&away);
      gStars.Back().pos = {gPlayer.x, gPlayer.y};
      gStars.Back().attracted = 1;
      UpdateStars();
      ASSERT_EQ(gScorePopups.Count(), 1u);
      const float dx = gScorePopups[0].pos.x - gPlayer.x;
      const float dy = gScorePopups[0].pos.y - gPlayer.y;
      EXPECT_LE(std::fabs(dx), c.half);
      EXPECT_LE(std::fabs(dy), c.half);
      widest = std::max(widest, std::max(std::fabs(dx), std::fabs(dy)));
    }
    EXPECT_GT(widest, c.half - 10) << c.heat;
  }
}

TEST_F(StarsTest, BurstRingsGoToTheFrontWithTheirSpeeds) {
  const Point at = {10, 20};
  SpawnDecorStar(&at);  // an older star stays behind the burst
  SpawnStarBurst(&at, 1, 0);
  ASSERT_EQ(gStars.Count(), 2u);
  EXPECT_EQ(gStars[0].kind, STAR_BURST);
  EXPECT_EQ(gStars[0].vel.x, 0);
  EXPECT_EQ(gStars[0].vel.y, -4);
  EXPECT_EQ(gStars[0].attractSpeed, 5.5f);

  gStars.Clear();
  SpawnStarBurst(&at, 1, 1);  // in hyper one ring more: 1 + 5 stars
  ASSERT_EQ(gStars.Count(), 6u);
  gStars.Clear();
  SpawnStarBurst(&at, 4, 0);
  // Ring r holds 4r - 3 stars: 1 + 5 + 9 + 13 = 28 for four rings.
  ASSERT_EQ(gStars.Count(), 1u + 5 + 9 + 13);
  // The last ring spawned stands first: ring 4 (13 stars at 18.432), then 3, 2, 1.
  const float speeds[] = {18.432f, 15.36f, 9.6f, 0};
  const size_t firstOfRing[] = {0, 13, 22, 27};
  for (int r = 0; r < 4; ++r) {
    const Star& star = gStars[firstOfRing[r]];
    EXPECT_NEAR(std::hypot(star.vel.x, star.vel.y), speeds[r], 1e-3) << r;
  }
  // Odd rings start half a turn round: the last star of ring 3 (j = 0) points left.
  EXPECT_NEAR(gStars[21].vel.x, -15.36f, 1e-3);
  // Ring 4's last star, index 12, points right at full speed.
  EXPECT_NEAR(gStars[12].vel.x, 18.432f, 1e-3);
}

TEST_F(StarsTest, StarCirclesByCountAndFlag) {
  struct Case {
    int count;
    uint8_t flag;
    size_t stars;
    int kind;
    float radius;
  };
  // Counts of zero or below spawn nothing, a count of 1 puts one star on the spot, 2 to 5 stars
  // lie on a circle of radius 20 and 6 on radius 30; with the flag set the stars are big, and a
  // count of 3 spawns 6.
  const Case cases[] = {{0, 0, 0, 0, 0},           {-2, 1, 0, 0, 0},        {1, 0, 1, STAR_SMALL, 0},
                        {2, 0, 2, STAR_SMALL, 20}, {3, 1, 6, STAR_BIG, 30}, {5, 0, 5, STAR_SMALL, 20},
                        {6, 0, 6, STAR_SMALL, 30}};
  const Point at = {-50, 70};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    gStars.Clear();
    SpawnStarCircle(&at, c.count, c.flag);
    ASSERT_EQ(gStars.Count(), c.stars);
    for (const Star& star : gStars) {
      EXPECT_EQ(star.kind, c.kind);
      EXPECT_NEAR(std::hypot(star.pos.x - at.x, star.pos.y - at.y), c.radius, 1e-3);
      EXPECT_NEAR(star.vel.y, -5, 1e-6);
      EXPECT_EQ(star.attractSpeed, 7.5f);
    }
    if (c.stars > 0) {
      EXPECT_NEAR(gStars[0].pos.y, at.y - c.radius, 1e-3);  // the first sits on top
    }
  }
}

TEST_F(StarsTest, SpawnStarIsBigInHyper) {
  const Point at = {0, 0};
  SpawnStar(&at);
  gPlayer.hyper = 1;
  SpawnStar(&at);
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_SMALL, STAR_BIG}));
}

TEST_F(StarsTest, FreeStarsRiseFallBackAndThenHomeIn) {
  const Point at = {0, 0};
  SpawnStarCircle(&at, 1, 0);
  int frames = 0;
  while (!gStars[0].attracted && frames < 100) {
    UpdateStars();
    ++frames;
  }
  // It rises at 5, slowed by 0.25 a frame, and turns on the 21st update.
  EXPECT_EQ(frames, 21);
  // The rises 5, 4.75, ... over 21 updates sum to 21 * 5 - 0.25 * (0 + 1 + ... + 20) = 105 - 52.5
  // = 52.5 upward.
  EXPECT_NEAR(gStars[0].pos.y, -52.5f, 1e-3);
  EXPECT_EQ(gStars[0].age, 21);
}

TEST_F(StarsTest, BurstStarsSlowDownAndHomeInFromAge30) {
  const Point at = {0, 0};
  SpawnStarBurst(&at, 2, 0);
  // None of the stars homes during 30 updates; the 31st update turns every burst star.
  for (int i = 0; i < 30; ++i) UpdateStars();
  for (const Star& star : gStars) EXPECT_EQ(star.attracted, 0);
  UpdateStars();
  for (const Star& star : gStars) EXPECT_EQ(star.attracted, 1);
}

TEST_F(StarsTest, OnlyFreeStarsBounceOffTheSides) {
  const Point at = {299, 0};
  SpawnStarCircle(&at, 1, 0);
  gStars[0].vel = {3, -5};
  SpawnStarCircle(&at, 1, 0);
  gStars[1].vel = {3, -5};
  gStars[1].attracted = 1;
  gPlayer.x = 400;  // homing pulls it further right
  UpdateStars();
  // The free star at 299 moving right at 3 reaches the side and its x speed becomes -3, while the
  // homing star passes 300.
  EXPECT_EQ(gStars[0].vel.x, -3);
  EXPECT_GT(gStars[1].pos.x, 300);
}

TEST_F(StarsTest, WhileTheHeroineIsDownStarsFallAndAreLost) {
  gPlayer.state = PLAYER_DOWN;
  const Point at = {0, 355};
  SpawnStar(&at);
  gStars.Back().attracted = 1;
  UpdateStars();
  ASSERT_EQ(gStars.Count(), 1u);
  // While she is down the homing star falls instead, from 355 to 357 in one update, and two more
  // updates remove it without touching the chain.
  EXPECT_EQ(gStars[0].pos.y, 357);
  UpdateStars();
  UpdateStars();
  EXPECT_TRUE(gStars.Empty());
  EXPECT_EQ(gPlayer.chain, 0);
}

TEST_F(StarsTest, DecorativeStarsRiseHoldAndVanishAtAge50) {
  const Point at = {0, 0};
  SpawnDecorStar(&at);
  int frames = 0;
  while (!gStars.Empty() && frames < 200) {
    UpdateStars();
    ++frames;
  }
  // The decorative star is removed on the 51st update and pays nothing.
  EXPECT_EQ(frames, 51);
  EXPECT_EQ(gPlayer.chain, 0);
}

TEST_F(StarsTest, DrawnWithFrameScaleAndOpacityByKind) {
  for (int array = 1; array <= 3; ++array) {
    for (int frame = 0; frame < 6; ++frame) gStarImages[array].push_back(MakePicture(10 * array + frame));
  }
  struct Case {
    int kind;
    int age;
    uint8_t attracted;
    int width;
    float scale;
    int alpha;
  };
  // Widths are 10 * array + frame: decor uses picture 11, small 20, big 35 and burst 32; homing
  // stars draw at opacity 96 and free ones at 255.
  const Case cases[] = {
      {STAR_DECOR, 3, 0, 11, 0.4f, 255}, {STAR_DECOR, 40, 1, 11, 0.2f, 96},  {STAR_SMALL, 0, 0, 20, 0.4f, 255},
      {STAR_BIG, 17, 1, 35, 0.5f, 96},   {STAR_BURST, 6, 0, 32, 0.75f, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " age " << c.age);
    gStars.Clear();
    const Point at = {0, 0};
    SpawnStar(&at);
    gStars.Back().kind = c.kind;
    gStars.Back().age = c.age;
    gStars.Back().attracted = c.attracted;
    StartRecording();
    DrawStars(gStarImages);
    const std::vector<RecordedDraw> sprites = Sprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_NEAR(DrawnWidth(sprites[0]), c.width * c.scale, 1e-3);
    EXPECT_EQ(sprites[0].state.blendValue, c.alpha);
  }
  for (std::vector<int>& pictures : gStarImages) {
    // The handles are deleted so later tests start with empty picture sets.
    for (int handle : pictures) DeleteHandle(handle);
    pictures.clear();
  }
}

}  // namespace

namespace {

// The chain lives as long as its timer: pickups refill it, the heroine's
// update runs it down and breaks the chain at 0 outside hyper.
TEST_F(StarsTest, TheChainBreaksWhenItsTimerRunsOutOutsideHyper) {
  // The pickup refills the timer to CHAIN_TIMER_FULL; with the timer running and an interval of 1,
  // FULL - 1 heroine updates leave the chain at 1, and the next update takes the timer to 0 and
  // breaks the chain.
  gStage.chainTimerRunning = 1;
  gStage.chainInterval = 1;
  PutHomingStar(STAR_SMALL);
  UpdateStars();
  ASSERT_EQ(gPlayer.chain, 1);
  for (int i = 0; i < CHAIN_TIMER_FULL - 1; ++i) UpdatePlayer();
  EXPECT_EQ(gPlayer.chain, 1);
  UpdatePlayer();
  EXPECT_EQ(gPlayer.chainTimer, 0);
  EXPECT_EQ(gPlayer.chain, 0);
}

}  // namespace

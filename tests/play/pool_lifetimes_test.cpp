/*
 * Fills every play pool with 200 rounds of varied records, runs the pool updates in their
 * per-frame order for 1000 frames, and expects every pool to drain. It does this once with the
 * heroine active, where collected stars grow her chain, and once with her down, where the chain
 * stays at zero. The fixture starts with empty pools, so any record left behind is one that never
 * expires.
 */
#include "play/pools_fixture.h"

namespace {

// Every record that the pools take in leaves them again by its own rule: a
// field full of everything drains to nothing.
class PoolLifetimesTest : public PoolsTest {
 protected:
  static void FillTheField() {
    for (int i = 0; i < 200; ++i) {
      // i % 40 and i / 40 lay the 200 points on a 40 by 5 grid, 10 apart across and 30 apart down,
      // starting at (-200, -200); for example, i = 41 gives (-190, -170).
      const Point at = {static_cast<float>(i % 40) * 10 - 200, static_cast<float>(i / 40) * 30 - 200};
      EnemyBullet bullet = MakeBullet(1 + i % 7, i % 7, at);
      bullet.moveAngle = static_cast<float>(i) * 0.37f;
      bullet.speed = 1 + static_cast<float>(i % 3);
      gEnemyBullets.PushBack(bullet);
      SpawnPlayerShot(1 + i % 13, &at, static_cast<float>(i) * 0.1f, 0);
      SpawnStarCircle(&at, 1 + i % 3, static_cast<uint8_t>(i % 2));
      SpawnDecorStar(&at);
      if (i % 20 == 0) SpawnStarBurst(&at, 3, 1);
      const int type = 1 + i % 68;
      // Five effect types in 1..68 are left out of the fill.
      if (type != 38 && type != 39 && type != 3 && type != 7 && type != 17) {
        SpawnEffect(type, i % 5, 0, &at, -(i % 7), i % 3);
      }
      SpawnScorePopup(&at, i * 37, i % 200);
      SpawnBalloon(i % BALLOON_KIND_COUNT, &at, static_cast<uint8_t>(i % 2));
    }
  }
  static void RunPoolSteps(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      ClearHitZones();
      UpdatePlayerShots();
      UpdateBullets();
      UpdateStars();
      UpdateEffects();
      UpdateScorePopups();
      UpdateBalloons();
    }
  }
  static void ExpectEveryPoolEmpty() {
    EXPECT_TRUE(gEnemyBullets.Empty()) << gEnemyBullets.Count();
    EXPECT_TRUE(gPlayerShots.Empty()) << gPlayerShots.Count();
    EXPECT_TRUE(gStars.Empty()) << gStars.Count();
    EXPECT_TRUE(gEffects.Empty()) << gEffects.Count();
    EXPECT_TRUE(gScorePopups.Empty()) << gScorePopups.Count();
    EXPECT_TRUE(gBalloons.Empty()) << gBalloons.Count();
  }
};

TEST_F(PoolLifetimesTest, AFullFieldDrainsWhileTheHeroineCollectsTheStars) {
  FillTheField();
  RunPoolSteps(1000);
  ClearHitZones();
  ExpectEveryPoolEmpty();
  EXPECT_GT(gPlayer.chain, 0);
}

TEST_F(PoolLifetimesTest, AFullFieldDrainsWhileTheHeroineIsDown) {
  gPlayer.state = PLAYER_DOWN;
  FillTheField();
  RunPoolSteps(1000);
  ClearHitZones();
  ExpectEveryPoolEmpty();
  EXPECT_EQ(gPlayer.chain, 0);
}

}  // namespace

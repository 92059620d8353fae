/*
 * Checks that the play pools' content hash depends only on what the pools hold and in what order.
 * Emptying, reseeding and refilling with the same records gives back both the pool hash and the
 * whole-run hash. A one-step nudge to a star's position, a timer or age step, a changed balloon
 * side or a swapped spawn order each changes the hash.
 */
#include "play/pool_hash.h"
#include "play/pools_fixture.h"
#include "play/run_hash.h"

namespace {

using PoolHashTest = PoolsTest;

uint64_t PoolHash() {
  RunHasher hasher;
  HashPlayPoolContents(&hasher);
  return hasher.Value();
}

void FillPools() {
  const Point at = {1, 2};
  gEnemyBullets.PushBack(EnemyBullet{BULLET_SMALL, COLOR_R, 101, 3, 0, at, at, 0, 0, 0, 2, 0});
  SpawnStarCircle(&at, 2, 0);
  SpawnEffect(EFFECT_SMOKE, 0, 0, &at, 0, 1);
  SpawnPlayerShot(SHOT_MAIN, &at, 0, 0);
  SpawnScorePopup(&at, 100, 0);
  SpawnBalloon(BALLOON_HYPER, &at, 1);
  const HitShape shape = {0, 0, 5};
  const int owner = 101;
  SpawnHitZone(&at, &shape, 0, &owner, 1);
}

TEST_F(PoolHashTest, TheSameContentsHashAlikeAndAnyChangeShows) {
  FillPools();
  const uint64_t first = PoolHash();
  const uint64_t whole = HashRunState();
  EmptyEverything();
  SeedRandom(0);
  FillPools();
  EXPECT_EQ(PoolHash(), first);
  EXPECT_EQ(HashRunState(), whole);

  // std::nextafter moves x by the smallest float step, so even that change must reach the hash;
  // stepping back restores the first value exactly.
  gStars[1].pos.x = std::nextafter(gStars[1].pos.x, 10.0f);
  EXPECT_NE(PoolHash(), first);
  EXPECT_NE(HashRunState(), whole);
  gStars[1].pos.x = std::nextafter(gStars[1].pos.x, -10.0f);
  EXPECT_EQ(PoolHash(), first);

  gEffects[0].timer += 1;
  EXPECT_NE(PoolHash(), first);
  gEffects[0].timer -= 1;
  gEnemyBullets[0].age += 1;
  EXPECT_NE(PoolHash(), first);
  gEnemyBullets[0].age -= 1;
  gBalloons[0].side = 0;
  EXPECT_NE(PoolHash(), first);
}

TEST_F(PoolHashTest, TheOrderOfThePoolShows) {
  const Point a = {1, 2}, b = {3, 4};
  SpawnDecorStar(&a);
  SpawnDecorStar(&b);
  const uint64_t forward = PoolHash();
  gStars.Clear();
  SpawnDecorStar(&b);
  SpawnDecorStar(&a);
  EXPECT_NE(PoolHash(), forward);
}

}  // namespace

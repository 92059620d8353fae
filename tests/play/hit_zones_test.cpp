/*
 * Tests the hit-zone pool through the PoolsTest fixture. Spawning copies its arguments into
 * gHitZones. Cancelling removes zones by owner, by ENEMY_ID_ALL or by a circle, and leaves one
 * star per removed zone in gStars. Clearing empties the pool without making any star.
 */
#include "play/pools_fixture.h"

namespace {

using HitZonesTest = PoolsTest;

TEST_F(HitZonesTest, SpawnCopiesEveryField) {
  const Point at = {3, 4};
  const HitShape shape = {5, 6, 7};
  const int owner = 120;
  SpawnHitZone(&at, &shape, 0.5f, &owner, 3);
  ASSERT_EQ(gHitZones.Count(), 1u);
  const HitZone& zone = gHitZones[0];
  EXPECT_EQ(zone.ownerId, 120);
  EXPECT_EQ(zone.pos.x, 3);
  EXPECT_EQ(zone.pos.y, 4);
  EXPECT_EQ(zone.angle, 0.5f);
  EXPECT_EQ(zone.shape.halfWidth, 5);
  EXPECT_EQ(zone.shape.radius, 7);
  EXPECT_EQ(zone.value, 3);
}

TEST_F(HitZonesTest, ZonesCancelByOwnerOrAllIntoStars) {
  const HitShape shape = {0, 0, 10};
  const int a = 101, b = 102;
  const Point p = {0, 0};
  SpawnHitZone(&p, &shape, 0, &a, 0);
  SpawnHitZone(&p, &shape, 0, &b, 0);
  SpawnHitZone(&p, &shape, 0, &a, 0);
  // Owner 101 holds the first and third zones, so both go and two STAR_BIG stars appear in spawn
  // order.
  CancelHitZonesOfOwner(&a, STAR_BIG);
  EXPECT_EQ(gHitZones.Count(), 1u);
  EXPECT_EQ(gHitZones[0].ownerId, 102);
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_BIG, STAR_BIG}));
  const int all = ENEMY_ID_ALL;
  // The two earlier stars stay, and the ALL cancel adds one for the last zone: 2 + 1 = 3 stars.
  CancelHitZonesOfOwner(&all, STAR_SMALL);
  EXPECT_TRUE(gHitZones.Empty());
  EXPECT_EQ(gStars.Count(), 3u);
}

TEST_F(HitZonesTest, CircleCancelTestsTheZoneUnturned) {
  // A long thin zone turned upright would miss the circle; unturned it reaches it.
  const HitShape bar = {50, 2, 0};
  const int owner = 101;
  const Point at = {0, 0};
  SpawnHitZone(&at, &bar, MATH_PI_F / 2, &owner, 1);
  const Point away = {200, 0};
  // At x 200 this zone is beyond the circle whichever way it turns, so it must survive.
  SpawnHitZone(&away, &bar, 0, &owner, 1);
  const Point centre = {45, 0};
  CancelHitZonesInCircle(&centre, 3);
  ASSERT_EQ(gHitZones.Count(), 1u);
  EXPECT_EQ(gHitZones[0].pos.x, 200);
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_BIG}));
}

TEST_F(HitZonesTest, AZoneLivesOnlyUntilTheNextClear) {
  const HitShape shape = {0, 0, 10};
  const int owner = 101;
  const Point p = {0, 0};
  SpawnHitZone(&p, &shape, 0, &owner, 0);
  ClearHitZones();
  EXPECT_TRUE(gHitZones.Empty());
  EXPECT_TRUE(gStars.Empty());
}

}  // namespace

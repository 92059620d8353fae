/*
 * Checks the player shot pool. It covers the per-kind table of piercing, speed and radius, and the
 * damage each kind gets at spawn from the heroine's style, turning input, unit count and
 * formation. It checks how spawning remaps Bringer kinds, sets the sword's turn and the catapult's
 * radius, and spawns nothing for kinds 0 and 14. It then follows flight and removal at the field
 * edges, the timing of contact boxes, catapult trails and glow, and a contact box's fading draw.
 */
#include <cmath>

#include "play/pools_fixture.h"

namespace {

class ShotsTest : public PoolsTest {
 protected:
  // Spawns one upward shot of the given kind from the origin into an emptied pool and returns its
  // damage, or -1 when nothing was spawned, so that a rejected kind fails the comparison instead
  // of reading from an empty pool.
  int SpawnedDamage(int kind) {
    gPlayerShots.Clear();
    const Point at = {0, 0};
    SpawnPlayerShot(kind, &at, -MATH_PI_F / 2, 0);
    EXPECT_EQ(gPlayerShots.Count(), 1u);
    return gPlayerShots.Empty() ? -1 : gPlayerShots[0].damage;
  }
};

TEST_F(ShotsTest, TheKindTableSetsPiercingSpeedAndSize) {
  struct Case {
    int kind;
    uint8_t piercing;
    float speed;
    float radius;
  };
  // Kind 0 is all zeros; kinds 5 to 10 pierce, and of those, kinds 5 to 8 have speed 0.
  const Case cases[] = {{0, 0, 0, 0},    {1, 0, 15, 10},  {2, 0, 15, 12},  {3, 0, 15, 10}, {4, 0, 15, 12},
                        {5, 1, 0, 10},   {6, 1, 0, 12},   {7, 1, 0, 10},   {8, 1, 0, 15},  {9, 1, 20, 10},
                        {10, 1, 20, 10}, {11, 0, 15, 10}, {12, 0, 15, 12}, {13, 0, 15, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(gShotKinds[c.kind].piercing, c.piercing);
    EXPECT_EQ(gShotKinds[c.kind].speed, c.speed);
    EXPECT_EQ(gShotKinds[c.kind].shape.radius, c.radius);
    EXPECT_EQ(gShotKinds[c.kind].shape.halfWidth, 0);
  }
}

TEST_F(ShotsTest, DamageFollowsKindTurningFalloffAndStyle) {
  struct Case {
    int kind;
    int style;
    bool turning;
    int rbits;
    int formation;
    int damage;
  };
  const Case cases[] = {
      {SHOT_MAIN, STYLE_AGGRESSIVE, false, 6, FORMATION_FRONT, 8},
      {SHOT_MAIN_HYPER, STYLE_ORTHODOX, false, 6, FORMATION_FRONT, 12},
      {SHOT_RBIT, STYLE_ORTHODOX, false, 10, FORMATION_FRONT, 13},  // 16 - trunc(10 * 0.02 * 16)
      {SHOT_RBIT, STYLE_ORTHODOX, false, 10, FORMATION_RIA, 16},    // no falloff
      {SHOT_RBIT_HYPER, STYLE_ORTHODOX, false, 0, FORMATION_FRONT, 22},
      {SHOT_RBIT_HYPER, STYLE_AGGRESSIVE, false, 0, FORMATION_FRONT, 28},
      {SHOT_RBIT_HYPER, STYLE_DEFENSIVE, false, 10, FORMATION_FRONT, 15},  // (22 - 4) * 0.85
      {SHOT_CONTACT, STYLE_AGGRESSIVE, false, 6, FORMATION_FRONT, 16},
      {SHOT_CONTACT_HYPER, STYLE_AGGRESSIVE, false, 6, FORMATION_FRONT, 31},
      {SHOT_CONTACT_HYPER, STYLE_DEFENSIVE, false, 6, FORMATION_FRONT, 20},
      {SHOT_SWORD, STYLE_ORTHODOX, true, 6, FORMATION_FRONT, 24},
      {SHOT_SWORD, STYLE_ORTHODOX, false, 6, FORMATION_FRONT, 12},
      {SHOT_SWORD_HYPER, STYLE_AGGRESSIVE, true, 6, FORMATION_FRONT, 39},
      {SHOT_SWORD_HYPER, STYLE_DEFENSIVE, false, 6, FORMATION_FRONT, 13},
      {SHOT_CATAPULT, STYLE_MANIAC, false, 6, FORMATION_FRONT, 16},
      {SHOT_CATAPULT_HYPER, STYLE_AGGRESSIVE, false, 6, FORMATION_FRONT, 26},
      {SHOT_CATAPULT_HYPER, STYLE_DEFENSIVE, false, 6, FORMATION_FRONT, 17},
      // 20 - trunc(10 * 0.06f * 20): the float falloff 0.06 makes the product 11.99..., so 20 - 11.
      {SHOT_BRINGER, STYLE_ORTHODOX, true, 10, FORMATION_BRINGER, 9},
      {SHOT_BRINGER, STYLE_ORTHODOX, false, 10, FORMATION_BRINGER, 4},
      {SHOT_BRINGER_HYPER, STYLE_AGGRESSIVE, true, 0, FORMATION_BRINGER, 36},
      {SHOT_BRINGER_HYPER, STYLE_ORTHODOX, false, 0, FORMATION_BRINGER, 20},
      {SHOT_FINAL, STYLE_ORTHODOX, false, 12, FORMATION_FINAL, 16},
  };
  // Each case sets the style, unit count, formation and left-key state, so no case depends on the
  // one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " style " << c.style << " turning " << c.turning);
    gPlayer.style = c.style;
    gPlayer.rbitCount = c.rbits;
    gPlayer.currentFormation = c.formation;
    gPlayInput[INPUT_LEFT] = c.turning ? KEY_HELD : KEY_RELEASED;
    EXPECT_EQ(SpawnedDamage(c.kind), c.damage);
  }
}

TEST_F(ShotsTest, SpawnStoresBringerKindsAsRbitShotsAndShapesCatapults) {
  gPlayer.rbitCount = 6;
  gStage.stageFrame = 112;  // 12 frames into the sword's 50-frame turn
  const Point at = {5, 6};
  SpawnPlayerShot(SHOT_BRINGER, &at, 1.0f, 0);
  SpawnPlayerShot(SHOT_BRINGER_HYPER, &at, 1.0f, 0);
  SpawnPlayerShot(SHOT_SWORD, &at, 1.0f, 0);
  SpawnPlayerShot(SHOT_CATAPULT, &at, 1.0f, 0);
  SpawnPlayerShot(SHOT_CATAPULT_HYPER, &at, 1.0f, 0);
  // Kinds 0 and 14 spawn nothing, so five of the seven calls land.
  SpawnPlayerShot(0, &at, 1.0f, 0);
  SpawnPlayerShot(14, &at, 1.0f, 0);
  ASSERT_EQ(gPlayerShots.Count(), 5u);
  EXPECT_EQ(gPlayerShots[0].kind, SHOT_RBIT);
  EXPECT_EQ(gPlayerShots[1].kind, SHOT_RBIT_HYPER);
  // 112 is 2 * 50 + 12, so the sword starts 12/50 of a full turn round, regardless of the angle it
  // was given.
  EXPECT_NEAR(gPlayerShots[2].angle, 12.0f / 50.0f * MATH_TWO_PI_F, 1e-6);
  // At six units the catapult spawns with radius 24 and its hyper kind with radius 29.
  EXPECT_EQ(gPlayerShots[3].shape.radius, 24);
  EXPECT_EQ(gPlayerShots[4].shape.radius, 29);
  for (const PlayerShot& shot : gPlayerShots) {
    EXPECT_EQ(shot.alive, 1);
    EXPECT_EQ(shot.age, 0);
    EXPECT_EQ(shot.pos.x, 5);
  }
}

TEST_F(ShotsTest, ShotsFlyAtTheirSpeedAndLeaveTheFieldEdges) {
  const Point at = {0, -340};
  SpawnPlayerShot(SHOT_MAIN, &at, -MATH_PI_F / 2, 0);  // up at 15: -355, then gone
  const Point side = {290, 0};
  SpawnPlayerShot(SHOT_FINAL, &side, 0, 0);
  gStage.cameraX = 10;  // the sides follow the camera: 305 - 10 stays
  UpdatePlayerShots();
  ASSERT_EQ(gPlayerShots.Count(), 2u);
  EXPECT_NEAR(gPlayerShots[0].pos.y, -355, 1e-4);
  EXPECT_EQ(gPlayerShots[0].age, 1);
  EXPECT_NEAR(gPlayerShots[1].pos.x, 305, 1e-4);
  // The second update carries both shots past their edges and removes them.
  UpdatePlayerShots();
  EXPECT_TRUE(gPlayerShots.Empty());
}

TEST_F(ShotsTest, ContactBoxesHitInTheirFirstFrameAndLastTen) {
  const Point at = {0, 0};
  SpawnPlayerShot(SHOT_CONTACT, &at, 0, 0);
  UpdatePlayerShots();
  EXPECT_EQ(gPlayerShots[0].alive, 1);  // the collision passes of the spawn frame still see it
  UpdatePlayerShots();
  EXPECT_EQ(gPlayerShots[0].alive, 0);
  int frames = 2;
  while (!gPlayerShots.Empty() && frames < 50) {
    UpdatePlayerShots();
    ++frames;
  }
  // alive drops to 0 on the second update, and the shot leaves the pool on the 11th update,
  // counting the two updates before the loop.
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(gPlayerShots.Count(), 0u);
}

TEST_F(ShotsTest, CatapultShotsLeaveTrailsAndTheHyperOneAGlow) {
  gPlayer.rbitCount = 5;
  const Point at = {0, 0};
  SpawnPlayerShot(SHOT_CATAPULT, &at, -MATH_PI_F / 2, 0);
  SpawnPlayerShot(SHOT_CATAPULT_HYPER, &at, -MATH_PI_F / 2, 0);
  UpdatePlayerShots();
  EXPECT_EQ(EffectTypes(),
            (std::vector<int>{EFFECT_CATAPULT_TRAIL, EFFECT_CATAPULT_TRAIL_HYPER, EFFECT_CATAPULT_GLOW}));
  // The trail's size comes from the shot's radius through the start timer argument.
  EXPECT_NEAR(gEffects[0].scale, 20.0f / 40 + 0.45f, 1e-6);
  // At five units the radii are 20 and 25, so the plain trail's scale is 20/40 + 0.45 = 0.95 and
  // the hyper trail's is 25/40 + 0.55 = 1.175.
  EXPECT_NEAR(gEffects[1].scale, 25.0f / 40 + 0.55f, 1e-6);
  // The glow lies across the flight, within the radius.
  EXPECT_NEAR(gEffects[2].pos.y, 0, 1e-4);
  EXPECT_LE(std::fabs(gEffects[2].pos.x), 25);
  // The plain catapult flies up 20 in one update, from y 0 to -20.
  EXPECT_NEAR(gPlayerShots[0].pos.y, -20, 1e-4);
}

TEST_F(ShotsTest, ContactBoxesFadeAsTheyAge) {
  // Kind 7's picture set gets two pictures, 30 and 31 wide; the first is drawn at scale 0.75.
  for (int i = 0; i < 2; ++i) gShotImages[7].push_back(MakePicture(30 + i));
  const Point at = {0, 0};
  SpawnPlayerShot(SHOT_CONTACT, &at, 0, 0);
  gPlayerShots[0].age = 4;
  StartRecording();
  DrawPlayerShots(gShotImages);
  const std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].state.blendValue, 155);
  EXPECT_EQ(sprites[0].sprite.texture, TextureOf(gShotImages[7][0]));
  EXPECT_NEAR(DrawnWidth(sprites[0]), 30 * 0.75f, 1e-3);
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  // Frees the shot pictures so later tests start with none.
  FreeShotImages(&gShotImages);
}

}  // namespace

// The laser pool and the beams of the test stage to stage 3: the warning
// before any harm, the zones along the beam, owner following and the end
// with the owner or at the life limit, the sparks, stage 3's sweeping beams
// stopped at the field's edge with their impact and debris, the tether, the
// pictures per stage and the drawing.
#include <cmath>

#include "weapons/lasers.h"
#include "weapons_fixture.h"

namespace {

class LaserTest : public WeaponsTest {
 protected:
  static Laser& Fire(int stage, int code, Point at, float angle, int ownerId) {
    gStageIndex = stage;
    gLaserSpawnTable[stage](code, at, angle, Owner(ownerId));
    return gLasers.back();
  }

  // One game step of the weapon: the zones of the last step are dropped first.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ClearHitZones();
      UpdateLasers();
    }
  }

  static std::vector<HitZone> Zones() { return {gHitZones.begin(), gHitZones.end()}; }
};

TEST_F(LaserTest, TheTestBeamWarnsForFiftyFramesThenHarmsAlongSixHundredPixels) {
  const int owner = AddOwner({10.0f, -200.0f});
  Fire(0, 10, {0.0f, 0.0f}, MATH_PI_F / 2.0f, owner);
  Step(50);
  EXPECT_EQ(gHitZones.Count(), 0u) << "ages 0..49 only warn";
  Step();
  const std::vector<HitZone> zones = Zones();
  ASSERT_EQ(zones.size(), 30u);
  EXPECT_FLOAT_EQ(zones[0].pos.x, 10.0f) << "the beam starts at its owner";
  EXPECT_NEAR(zones[29].pos.y, -200.0f + 580.0f, 1e-3f);
  EXPECT_EQ(zones[5].ownerId, owner);
  EXPECT_FLOAT_EQ(zones[5].shape.radius, 10.0f);
  EXPECT_EQ(zones[5].value, 1);
  FindEnemyById(owner)->pos.x = 60.0f;
  Step();
  EXPECT_FLOAT_EQ(Zones()[0].pos.x, 60.0f) << "follows its owner";
  Step(148);
  ASSERT_EQ(gLasers.size(), 1u);
  EXPECT_EQ(gLasers.back().age, 200);
  Step();
  EXPECT_TRUE(gLasers.empty()) << "removed at age 200";
  EXPECT_EQ(gHitZones.Count(), 0u);
}

TEST_F(LaserTest, ABeamVanishesOnTheUpdateAfterItsOwnerIsGone) {
  const int owner = AddOwner({0.0f, 0.0f});
  Fire(2, 2200, {0.0f, 0.0f}, MATH_PI_F / 2.0f, owner);
  Step(80);
  ASSERT_EQ(gLasers.size(), 1u);
  EraseEnemyAt(FindEnemyIndexById(owner));
  Step();
  EXPECT_TRUE(gLasers.empty());
  EXPECT_EQ(gHitZones.Count(), 0u);
}

// Stage 1 fires no laser and shares the test stage's callbacks; each
// stage's callbacks keep the codes of other stages unchanged.
TEST_F(LaserTest, CallbacksKeepOtherStagesCodesAndStageOneSharesTheTestStages) {
  EXPECT_EQ(gLaserUpdateTable[1], gLaserUpdateTable[0]);
  EXPECT_EQ(gLaserDrawTable[1], gLaserDrawTable[0]);
  const int owner = AddOwner({0.0f, 0.0f});
  for (int stage : {0, 2, 3}) {
    gLasers.clear();
    Laser& stray = Fire(stage, 4321, {5.0f, 6.0f}, 1.0f, owner);
    stray.age = 500;
    Step(3);
    ASSERT_EQ(gLasers.size(), 1u) << stage;
    EXPECT_FLOAT_EQ(gLasers.back().pos.x, 5.0f);
    EXPECT_EQ(gHitZones.Count(), 0u);
  }
}

TEST_F(LaserTest, StageTwosBeamSparksOnEvenFramesWhileItBurns) {
  const int owner = AddOwner({0.0f, -250.0f});
  Fire(2, 2200, {0.0f, 0.0f}, MATH_PI_F / 2.0f, owner);
  Step(50);
  EXPECT_EQ(CountEffects(EFFECT_EMIT), 0);
  Step(8);   // ages 50..57: (age / 2) mod 2 = 0 at 52, 53, 56 and 57
  EXPECT_EQ(CountEffects(EFFECT_EMIT), 4);
  EXPECT_EQ(gHitZones.Count(), 30u);
}

// Stage 3's pair sweeps toward each other from where they were fired;
// zones stop at the first point past the field's edge, which also takes
// the impact zone.
TEST_F(LaserTest, StageThreesBeamSweepsAndStopsAtTheFieldsEdgeWithAnImpact) {
  const int owner = AddOwner({0.0f, -300.0f});
  gDifficulty = DIFFICULTY_NORMAL;
  Laser& right = Fire(3, 2000, {0.0f, -300.0f}, MATH_PI_F / 2.0f - 0.5f, owner);
  Laser& left = Fire(3, 2005, {0.0f, -300.0f}, MATH_PI_F / 2.0f + 0.5f, owner);
  FindEnemyById(owner)->pos = {100.0f, 100.0f};
  Step(51);
  EXPECT_FLOAT_EQ(right.pos.y, -300.0f) << "stays where it was fired";
  EXPECT_NEAR(right.angle, MATH_PI_F / 2.0f - 0.5f + 0.005f, 1e-6f);
  EXPECT_NEAR(left.angle, MATH_PI_F / 2.0f + 0.5f - 0.005f, 1e-6f);
  std::vector<HitZone> zones = Zones();
  std::vector<HitZone> rightZones;
  for (const HitZone& z : zones) {
    if (z.angle == right.angle) rightZones.push_back(z);
  }
  ASSERT_GE(rightZones.size(), 3u);
  const HitZone& impact = rightZones.back();
  EXPECT_FLOAT_EQ(impact.shape.radius, 50.0f);
  EXPECT_EQ(impact.value, 5);
  const HitZone& last = rightZones[rightZones.size() - 2];
  EXPECT_FLOAT_EQ(last.pos.x, impact.pos.x);
  EXPECT_TRUE(last.pos.x > 260.0f || last.pos.y > 310.0f) << "the first point past the edge";
  const HitZone& before = rightZones[rightZones.size() - 3];
  EXPECT_TRUE(before.pos.x <= 260.0f && before.pos.y <= 310.0f);
  // Easy sweeps faster than Normal.
  gDifficulty = DIFFICULTY_EASY;
  const float angle = right.angle;
  Step();
  EXPECT_NEAR(right.angle - angle, 0.0075f, 1e-6f);
}

// Every tenth frame of the burn a piece of floor is knocked loose where the
// beam strikes and the field shakes; the random draws are taken even when
// the stage spawns nothing for it.
TEST_F(LaserTest, StageThreesBeamKnocksDebrisLooseEveryTenthFrame) {
  const int owner = AddOwner({0.0f, 0.0f});
  Fire(3, 2000, {0.0f, -300.0f}, MATH_PI_F / 2.0f, owner);
  Step(50);
  EXPECT_EQ(gScreenShake.active, 0);
  Step();   // age 50
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(gScreenShake.amplitude, 5);
  // Age 60, an even frame: a spark (its angle, then the glow's own two
  // draws), then the debris' x, state, lift and drift.
  SeedRandom(9);
  for (int range : {360, 20, 25, 60, 100, 20, 60}) RandomInt(range);
  const int next = RandomInt(99);
  SeedRandom(9);
  gLasers.back().age = 60;
  Step();
  EXPECT_EQ(RandomInt(99), next);
}

// The tether hurts from its first frame along 30 zones from its origin to
// 50 px behind its owner, and lives exactly as long as the owner.
TEST_F(LaserTest, TheTetherHurtsFromItsFirstFrameAndLivesAsLongAsItsOwner) {
  const int owner = AddOwner({0.0f, 0.0f});
  FindEnemyById(owner)->angle = 0.0f;
  Fire(3, 1300, {-200.0f, 0.0f}, MATH_PI_F / 2.0f, owner);
  Step();
  std::vector<HitZone> zones = Zones();
  ASSERT_EQ(zones.size(), 30u);
  EXPECT_FLOAT_EQ(zones[0].pos.x, -200.0f);
  EXPECT_NEAR(zones[15].pos.x, -200.0f + 150.0f * 15.0f / 30.0f, 1e-3f) << "toward the tail at x = -50";
  Step(1000);
  EXPECT_EQ(gLasers.size(), 1u) << "no life limit";
  EraseEnemyAt(FindEnemyIndexById(owner));
  Step();
  EXPECT_TRUE(gLasers.empty());
}

TEST_F(LaserTest, EachStageLoadsItsPictureVectors) {
  struct Expect {
    int stage;
    VectorSizes vectors;
  };
  const Expect kStages[] = {{0, {{2, 5}, {3, 7}}},
                            {3, {{2, 5}, {3, 7}}},
                            {4, {{2, 5}, {4, 5}}},
                            {5, {{2, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}}};
  for (const Expect& e : kStages) {
    LoadLaserImages(&gLaserImages, e.stage);
    ExpectVectorSizes(gLaserImages, e.vectors, e.stage);
    FreeLaserImages(&gLaserImages);
  }
}

// Warning: 33 faint pieces; burning: a muzzle of two pictures and 33 pieces
// of two; the draw leaves plain drawing behind.
TEST_F(LaserTest, StageTwosBeamDrawsAFaintWarningThenAMuzzleAndTheBeam) {
  GiveBlankPictures(&gLaserImages, 7);
  const int owner = AddOwner({0.0f, -250.0f});
  Laser& beam = Fire(2, 2200, {0.0f, -250.0f}, MATH_PI_F / 2.0f, owner);
  beam.age = 25;
  std::vector<RecordedDraw> draws = Sprites(RecordDraws([] { Stage2DrawLaser(&gLasers.back()); }));
  ASSERT_EQ(draws.size(), 66u);
  EXPECT_EQ(draws[0].state.blendValue, 64) << "trunc(25 / 50 x 128)";
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gLaserImages[2][1]));
  EXPECT_EQ(draws[1].state.blendMode, BLEND_ADD);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 300.0f - 250.0f + 32.0f);
  beam.age = 60;
  draws = Sprites(RecordDraws([] { Stage2DrawLaser(&gLasers.back()); }));
  ASSERT_EQ(draws.size(), 68u);
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gLaserImages[2][4]));
  EXPECT_EQ(draws[1].sprite.texture, TextureOf(gLaserImages[2][3]));
  EXPECT_EQ(draws[3].sprite.texture, TextureOf(gLaserImages[2][0]));
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  EXPECT_EQ(CurrentDrawState().blendValue, 255);
}

}  // namespace

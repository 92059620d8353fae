// The laser pool and the beams of every stage: the warning before any harm,
// the zones along the beam, owner following and the end with the owner or at
// the life limit, the sparks, stage 3's sweeping beams stopped at the field's
// edge with their impact and debris, the tether, stage 4's rings of zones,
// stage 5's growing, flashing and swinging beams, the pictures per stage and
// the drawing.
#include <algorithm>
#include <cmath>
#include <utility>

#include "play/stage_definition.h"
#include "stages/stage2/stage2_weapons.h"
#include "support/saved_stage_definitions.h"
#include "weapons/lasers.h"
#include "weapons_fixture.h"

namespace {

class LaserTest : public WeaponsTest {
 protected:
  static Laser& Fire(int stage, int code, Point at, float angle, int ownerId) {
    gStageIndex = stage;
    EditStageDefinition(stage)->spawnLaser(code, at, angle, Owner(ownerId));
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

  static float Distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

  static std::vector<Effect> Sparks() {
    std::vector<Effect> sparks;
    for (const Effect& effect : gEffects) {
      if (effect.type == EFFECT_EMIT) sparks.push_back(effect);
    }
    return sparks;
  }

  // The draws of the current stage's laser callback for the last laser.
  static std::vector<RecordedDraw> DrawLast() {
    return Sprites(RecordDraws([] { EditStageDefinition(gStageIndex)->drawLaser(&gLasers.back()); }));
  }

  static float SpriteTurn(const RecordedDraw& d) {
    return std::atan2(d.sprite.cornerY[1] - d.sprite.cornerY[0], d.sprite.cornerX[1] - d.sprite.cornerX[0]);
  }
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
  EXPECT_EQ(EditStageDefinition(1)->updateLaser, EditStageDefinition(0)->updateLaser);
  EXPECT_EQ(EditStageDefinition(1)->drawLaser, EditStageDefinition(0)->drawLaser);
  const int owner = AddOwner({0.0f, 0.0f});
  for (int stage : {0, 2, 3, 4, 5}) {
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
  Step(8);  // ages 50..57: (age / 2) mod 2 = 0 at 52, 53, 56 and 57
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
  Step();  // age 50
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(gScreenShake.amplitude, 5);
  // Age 60, an even frame: a spark (its angle, then the glow's own two
  // draws), then the debris' x, state, lift and drift.
  SeedRandom(9);
  for (int range : {360, 20, 25, 60, 100, 20, 60}) RandomInt(range);
  const int next = RandomInt(99);
  // The same draws whether the stage builds the debris' record or, with no
  // room for it, builds none.
  SavedStageDefinitions saved;
  for (bool builds : {true, false}) {
    if (!builds) EditStageDefinition(3)->spawnEnemy = [](int) { return ENEMY_SPAWN_NONE; };
    const size_t enemiesBefore = gEnemies.size();
    SeedRandom(9);
    gLasers.back().age = 60;
    Step();
    EXPECT_EQ(gEnemies.size(), enemiesBefore + (builds ? 1u : 0u));
    EXPECT_EQ(RandomInt(99), next) << (builds ? "with" : "without") << " the record";
  }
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

// Stage 4's beams warn for 50 frames, burn 30 zones with sparks on even
// frames and end at age 200; 200 stays where it was fired, 3000 is held
// 40 px in front of its owner along its own angle.
TEST_F(LaserTest, StageFoursBeamsWarnThenBurnFixedOrHeldInFrontOfTheirOwner) {
  struct Case {
    int code;
    bool held;
  };
  for (const Case& c : {Case{200, false}, Case{3000, true}}) {
    gLasers.clear();
    gEffects.Clear();
    const int owner = AddOwner({30.0f, -200.0f});
    Fire(4, c.code, {0.0f, -250.0f}, MATH_PI_F / 2.0f, owner);
    Step(50);
    EXPECT_EQ(gHitZones.Count(), 0u) << c.code;
    Step(4);  // ages 50..53: sparks at 52 and 53
    std::vector<HitZone> zones = Zones();
    ASSERT_EQ(zones.size(), 30u) << c.code;
    EXPECT_EQ(Sparks().size(), 2u) << c.code;
    const Point start = c.held ? Point{30.0f, -160.0f} : Point{0.0f, -250.0f};
    EXPECT_NEAR(zones[0].pos.x, start.x, 1e-3f) << c.code;
    EXPECT_NEAR(zones[0].pos.y, start.y, 1e-3f) << c.code;
    EXPECT_NEAR(zones[29].pos.y, start.y + 580.0f, 1e-2f) << c.code;
    FindEnemyById(owner)->pos = {-70.0f, -200.0f};
    Step();
    EXPECT_NEAR(Zones()[0].pos.x, c.held ? -70.0f : 0.0f, 1e-3f) << c.code;
    gLasers.back().age = 199;
    Step();
    EXPECT_EQ(gLasers.size(), 1u) << c.code;
    Step();
    EXPECT_TRUE(gLasers.empty()) << c.code << " removed at age 200";
    EraseEnemyAt(FindEnemyIndexById(owner));
  }
}

// Two broken rings: slots 6 and 7 of every eight empty, spokes by difficulty
// (none on Easy, inward and outward on Hard), zone radius 12 on Super.
TEST_F(LaserTest, StageFoursRingsHaveTheZonesOfTheirDifficulty) {
  struct Case {
    int difficulty;
    size_t zones;
    size_t innerZones;
    float innerMin, innerMax, outerMin, outerMax;
    float zoneRadius;
  };
  const Case kCases[] = {{DIFFICULTY_EASY, 96, 36, 160, 160, 280, 280, 10},
                         {DIFFICULTY_NORMAL, 128, 48, 160, 208, 232, 280, 10},
                         {DIFFICULTY_HARD, 192, 72, 108, 252, 248, 392, 10},
                         {DIFFICULTY_SUPER, 144, 54, 175, 247, 228, 300, 12}};
  const int owner = AddOwner({0.0f, -300.0f});
  const Point centre = {20.0f, 10.0f};
  for (const Case& c : kCases) {
    gDifficulty = c.difficulty;
    gLasers.clear();
    Fire(4, 2300, centre, 0.0f, owner).age = 200;
    Step();
    const std::vector<HitZone> zones = Zones();
    ASSERT_EQ(zones.size(), c.zones) << c.difficulty;
    float innerMin = 1e9f, innerMax = 0, outerMin = 1e9f, outerMax = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
      const float d = Distance(zones[i].pos, centre);
      if (i < c.innerZones) {
        innerMin = std::min(innerMin, d);
        innerMax = std::max(innerMax, d);
      } else {
        outerMin = std::min(outerMin, d);
        outerMax = std::max(outerMax, d);
      }
      EXPECT_FLOAT_EQ(zones[i].shape.radius, c.zoneRadius);
      EXPECT_EQ(zones[i].value, 1);
    }
    EXPECT_NEAR(innerMin, c.innerMin, 1e-2f) << c.difficulty;
    EXPECT_NEAR(innerMax, c.innerMax, 1e-2f) << c.difficulty;
    EXPECT_NEAR(outerMin, c.outerMin, 1e-2f) << c.difficulty;
    EXPECT_NEAR(outerMax, c.outerMax, 1e-2f) << c.difficulty;
  }
}

// Harmless while growing (to age 100) and fading (from 400), gone at 450;
// 2301 turns both rings the other way; the rings go with their owner.
TEST_F(LaserTest, StageFoursRingsBurnFromAge101To399AndTurnOppositeWays) {
  gDifficulty = DIFFICULTY_NORMAL;
  const int owner = AddOwner({0.0f, -300.0f});
  Laser& ring = Fire(4, 2300, {0.0f, 0.0f}, 0.0f, owner);
  Step(101);
  EXPECT_EQ(gHitZones.Count(), 0u) << "age 100";
  Step();
  EXPECT_EQ(gHitZones.Count(), 128u) << "age 101";
  const float turned = std::atan2(Zones()[0].pos.y, Zones()[0].pos.x);
  EXPECT_NEAR(turned, 101 * 0.004f, 1e-4f);
  ring.age = 399;
  Step();
  EXPECT_EQ(gHitZones.Count(), 128u);
  Step();
  EXPECT_EQ(gHitZones.Count(), 0u) << "age 400";
  ring.age = 449;
  Step();
  EXPECT_EQ(gLasers.size(), 1u);
  Step();
  EXPECT_TRUE(gLasers.empty()) << "removed at age 450";

  Fire(4, 2301, {0.0f, 0.0f}, 0.0f, owner).age = 101;
  Step();
  EXPECT_NEAR(std::atan2(Zones()[0].pos.y, Zones()[0].pos.x), -101 * 0.004f, 1e-4f);
  std::vector<HitZone> zones = Zones();
  const HitZone outer = zones[48];
  EXPECT_NEAR(std::atan2(outer.pos.y, outer.pos.x), 101 * 0.0025f, 1e-4f) << "the outer ring turns the other way";
  EraseEnemyAt(FindEnemyIndexById(owner));
  Step();
  EXPECT_TRUE(gLasers.empty());
}

// The rings grow out of the centre and fade in over 100 frames, red bullets
// in even groups of eight slots and black in odd, turned with their ring;
// they fade out from age 400.
TEST_F(LaserTest, StageFoursRingsDrawGrowingFadingBulletPictures) {
  GiveBlankPictures(&gBulletImages, 13);
  gDifficulty = DIFFICULTY_NORMAL;
  const int owner = AddOwner({0.0f, -300.0f});
  Laser& ring = Fire(4, 2300, {0.0f, 0.0f}, 0.0f, owner);
  ring.age = 50;
  std::vector<RecordedDraw> draws = DrawLast();
  ASSERT_EQ(draws.size(), 128u) << "one picture on every zone position";
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(draws[0].state.blendValue, 127);
  EXPECT_NEAR(SpriteCentreX(draws[0]), 400.0f + 80.0f * std::cos(0.2f), 1.0f) << "radius 160 at half growth";
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gBulletImages[BULLET_MEDIUM][0]));
  EXPECT_EQ(draws[8].sprite.texture, TextureOf(gBulletImages[BULLET_MEDIUM][12])) << "slot 8";
  EXPECT_NEAR(SpriteWidth(draws[0]), 8.0f * 0.75f, 1e-3f);
  EXPECT_NEAR(SpriteTurn(draws[0]), 0.2f, 1e-3f);
  EXPECT_NEAR(SpriteTurn(draws[48]), -50 * 0.0025f, 1e-3f) << "the outer ring's own turn";
  ring.age = 420;
  draws = DrawLast();
  EXPECT_EQ(draws[0].state.blendValue, 255 - 102);
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  gDifficulty = DIFFICULTY_SUPER;
  EXPECT_NEAR(SpriteWidth(DrawLast()[0]), 8.0f * 0.85f, 1e-3f);
}

// Stage 5's 2000 and 400 take their owner's angle and grow without a
// warning: 2000 from the owner, a zone every 20 px, up to 30; 400 from 50 px
// in front, every 16 px, up to 36, faster on harder levels, gone at 150.
TEST_F(LaserTest, StageFivesGrowingBeamsFollowTheirOwnersAngleAndLengthen) {
  struct Case {
    int code;
    int difficulty;
    int age;
    size_t zones;
    float spacing;
    float ahead;
  };
  const Case kCases[] = {{2000, DIFFICULTY_NORMAL, 0, 2, 20, 0},   {2000, DIFFICULTY_NORMAL, 95, 11, 20, 0},
                         {2000, DIFFICULTY_EASY, 5000, 30, 20, 0}, {400, DIFFICULTY_SUPER, 33, 35, 16, 50},
                         {400, DIFFICULTY_SUPER, 34, 36, 16, 50},  {400, DIFFICULTY_EASY, 40, 12, 16, 50},
                         {400, DIFFICULTY_EASY, 136, 36, 16, 50},  {400, DIFFICULTY_HARD, 20, 12, 16, 50}};
  const int owner = AddOwner({10.0f, -200.0f});
  FindEnemyById(owner)->angle = 1.2f;
  for (const Case& c : kCases) {
    gDifficulty = c.difficulty;
    gLasers.clear();
    Fire(5, c.code, {0.0f, 0.0f}, 0.0f, owner).age = c.age;
    Step();
    const std::vector<HitZone> zones = Zones();
    ASSERT_EQ(zones.size(), c.zones) << c.code << " age " << c.age;
    EXPECT_FLOAT_EQ(gLasers.back().angle, 1.2f);
    EXPECT_NEAR(zones[0].pos.x, 10.0f + c.ahead * std::cos(1.2f), 1e-3f) << c.code;
    EXPECT_NEAR(zones[0].pos.y, -200.0f + c.ahead * std::sin(1.2f), 1e-3f) << c.code;
    EXPECT_NEAR(Distance(zones[1].pos, zones[0].pos), c.spacing, 1e-3f) << c.code;
  }
  gLasers.clear();
  Fire(5, 400, {0.0f, 0.0f}, 0.0f, owner).age = 149;
  Step();
  EXPECT_EQ(gLasers.size(), 1u);
  Step();
  EXPECT_TRUE(gLasers.empty()) << "400 is removed at age 150";
}

// The flash warns, burns for ages 50 to 60 only, and is gone at 100.
TEST_F(LaserTest, StageFivesFlashHarmsOnlyFromAge50To60) {
  const int owner = AddOwner({90.0f, 90.0f});
  Laser& flash = Fire(5, 2800, {0.0f, -300.0f}, MATH_PI_F / 2.0f, owner);
  struct Expect {
    int age;
    size_t zones;
    size_t sparks;
  };
  for (const Expect& e : {Expect{49, 0, 0}, Expect{50, 30, 0}, Expect{53, 30, 1}, Expect{58, 30, 0}, Expect{60, 30, 1},
                          Expect{61, 0, 0}}) {
    gEffects.Clear();
    flash.age = e.age;
    Step();
    EXPECT_EQ(gHitZones.Count(), e.zones) << e.age;
    EXPECT_EQ(Sparks().size(), e.sparks) << e.age;
  }
  EXPECT_FLOAT_EQ(flash.pos.x, 0.0f) << "stays where fired";
  flash.age = 99;
  Step();
  EXPECT_EQ(gLasers.size(), 1u);
  Step();
  EXPECT_TRUE(gLasers.empty());
}

// Swinging beams: from their owner along its angle, one more zone every 3
// frames up to 36; the bend per point swings with a period of 200 frames,
// the 2400 codes the other way; the zones stop past x +-280 or y 350.
TEST_F(LaserTest, StageFivesSwingingBeamsGrowBendAndStopAtTheEdge) {
  gDifficulty = DIFFICULTY_HARD;
  const int owner = AddOwner({0.0f, -340.0f});
  FindEnemyById(owner)->angle = MATH_PI_F / 2.0f;
  struct Case {
    int age;
    size_t zones;
  };
  for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{107, 35}, Case{108, 36}, Case{300, 36}}) {
    gLasers.clear();
    Fire(5, 2301, {0.0f, 0.0f}, 0.0f, owner).age = c.age;
    Step();
    EXPECT_EQ(gHitZones.Count(), c.zones) << c.age;
  }
  // Straight at ages 200 and 300 of the swing; bent by 0.01 per point at 50, mirrored by 2400.
  for (int age : {200, 300}) {
    gLasers.clear();
    Fire(5, 2300, {0.0f, 0.0f}, 0.0f, owner).age = age;
    Step();
    EXPECT_NEAR(Zones()[35].pos.x, 0.0f, 1e-3f) << age;
  }
  gLasers.clear();
  Fire(5, 2302, {0.0f, 0.0f}, 0.0f, owner).age = 250;
  Fire(5, 2402, {0.0f, 0.0f}, 0.0f, owner).age = 250;
  Step();
  std::vector<HitZone> zones = Zones();
  ASSERT_EQ(zones.size(), 72u);
  const float a1 = std::atan2(zones[1].pos.y + 340.0f, zones[1].pos.x);
  const float a2 = std::atan2(zones[2].pos.y + 340.0f, zones[2].pos.x);
  EXPECT_NEAR(a2 - a1, 0.01f, 1e-4f) << "point i lies along its own angle, 0.01 more per point";
  EXPECT_NEAR(zones[20].pos.x, -zones[36 + 20].pos.x, 1e-3f) << "mirrored";
  EXPECT_LT(zones[20].pos.x, 0.0f) << "2300 bends toward larger angles";
  // Across the field: the point past x 280 (16 x 18 = 288) is the last.
  FindEnemyById(owner)->pos = {0.0f, 0.0f};
  FindEnemyById(owner)->angle = 0.0f;
  gLasers.clear();
  Fire(5, 2300, {0.0f, 0.0f}, 0.0f, owner).age = 200;
  Step();
  ASSERT_EQ(gHitZones.Count(), 19u);
  EXPECT_NEAR(Zones().back().pos.x, 288.0f, 1e-3f);
  gLasers.back().age = 400;
  Step();
  EXPECT_EQ(gLasers.size(), 1u);
  Step();
  EXPECT_TRUE(gLasers.empty()) << "removed past age 400";
}

// The swing's colour n picks the spark variant and the picture vector.
TEST_F(LaserTest, StageFivesSwingingBeamColoursPickSparksAndPictures) {
  GiveBlankPictures(&gLaserImages, 7);
  const int owner = AddOwner({0.0f, -340.0f});
  FindEnemyById(owner)->angle = MATH_PI_F / 2.0f;
  const int kVariants[4] = {1, 0, 3, 2};
  for (int n = 0; n < 4; ++n) {
    for (int code : {2300 + n, 2400 + n}) {
      gLasers.clear();
      gEffects.Clear();
      Fire(5, code, {0.0f, 0.0f}, 0.0f, owner).age = 28;  // shown after the update at age 29
      Step();
      ASSERT_EQ(Sparks().size(), 1u) << code;
      EXPECT_EQ(Sparks()[0].variant, kVariants[n]) << code;
      // Points 0..min(29 / 3 + 2, 36) - 1 = 0..10, drawn from 3: 8 pieces of two pictures after the muzzle.
      const std::vector<RecordedDraw> draws = DrawLast();
      ASSERT_EQ(draws.size(), 2u + 16u) << code;
      const std::vector<int>& pictures = gLaserImages[static_cast<size_t>(6 + n)];
      EXPECT_EQ(draws[0].sprite.texture, TextureOf(pictures[4])) << code;
      EXPECT_EQ(draws[2].sprite.texture, TextureOf(pictures[1])) << code;
      EXPECT_EQ(draws[3].sprite.texture, TextureOf(pictures[0])) << code;
      EXPECT_EQ(draws[2].state.blendValue, 225) << "no warning";
      EXPECT_FLOAT_EQ(SpriteCentreY(draws[2]), 300.0f - 340.0f + 48.0f) << code;
      EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    }
  }
}

// 2000 and 400 draw their muzzle and n - 2 burning pieces from the start;
// the flash warns, then burns with a smaller muzzle, then drifts apart and
// fades, its pieces ending at the field's edge.
TEST_F(LaserTest, StageFivesGrowingBeamsAndFlashDrawTheirPieces) {
  GiveBlankPictures(&gLaserImages, 7);
  gDifficulty = DIFFICULTY_NORMAL;
  const int owner = AddOwner({0.0f, -300.0f});
  FindEnemyById(owner)->angle = MATH_PI_F / 2.0f;
  struct Case {
    int code;
    int age;
    size_t sprites;
    int set;
  };
  for (const Case& c : {Case{2000, 4, 2, 2}, Case{2000, 95, 2 + 18, 2}, Case{400, 30, 2 + 20, 5}}) {
    gLasers.clear();
    Laser& beam = Fire(5, c.code, {0.0f, -300.0f}, MATH_PI_F / 2.0f, owner);
    beam.age = c.age;
    const std::vector<RecordedDraw> draws = DrawLast();
    ASSERT_EQ(draws.size(), c.sprites) << c.code << " age " << c.age;
    EXPECT_EQ(draws[0].sprite.texture, TextureOf(gLaserImages[static_cast<size_t>(c.set)][4])) << c.code;
    if (draws.size() > 2) {
      EXPECT_EQ(draws[2].state.blendValue, 225) << c.code;
      EXPECT_FLOAT_EQ(SpriteCentreY(draws[2]), 300.0f - 300.0f + 32.0f) << c.code;
    }
  }
  struct Flash {
    int age;
    size_t sprites;
    int alphaValue;
    float width;
    float spacing;
  };
  // Age 30: 33 warning pieces; 55: muzzle and 33 pieces at width 1.0 (odd);
  // 80: spacing 36, strength and width halved, the pieces ending past y 350.
  for (const Flash& f : {Flash{30, 66, 76, 8.0f, 16}, Flash{55, 68, 225, 8.0f, 16}, Flash{80, 2 + 34, 112, 3.0f, 36}}) {
    gLasers.clear();
    Fire(5, 2800, {0.0f, -300.0f}, MATH_PI_F / 2.0f, owner).age = f.age;
    const std::vector<RecordedDraw> draws = DrawLast();
    ASSERT_EQ(draws.size(), f.sprites) << f.age;
    const RecordedDraw& piece = draws[f.age >= 50 ? 2 : 0];
    EXPECT_EQ(piece.state.blendValue, f.alphaValue) << f.age;
    EXPECT_NEAR(SpriteWidth(piece), f.width, 1e-3f) << f.age;
    EXPECT_FLOAT_EQ(SpriteCentreY(piece), 300.0f - 300.0f + 2.0f * f.spacing) << f.age;
  }
  gLasers.back().age = 55;
  const std::vector<RecordedDraw> draws = DrawLast();
  EXPECT_NEAR(SpriteWidth(draws[1]), 8.0f * 1.25f, 1e-3f) << "the flash's smaller muzzle";
}

}  // namespace

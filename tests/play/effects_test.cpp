/*
 * Checks the effect pool's behaviour from outside. Each case spawns through SpawnEffect, steps the
 * pool with UpdateEffects and looks at the records, the hit zones and the draws that DrawEffects
 * records. Stage 0's enemy spawner is swapped for TestSpawn, so the enemy spawners' requests can
 * be read back from gSpawnedCodes and gEnemies. EffectDrawTest fills every picture array with
 * pictures of distinct widths, so each draw shows which array and frame it used. A closing case
 * loads the picture files from a temporary working folder.
 */
#include <cmath>
#include <string>

#include "platform/paths.h"
#include "play/pools_fixture.h"
#include "play/stage_definition.h"
#include "support/bmp_writer.h"
#include "support/temp_folder.h"

namespace {

// The codes the effect spawners asked the stage for, in order.
std::vector<int> gSpawnedCodes;

// Logs the requested code and appends an enemy with id 200 plus the number of requests so far, so
// the first request gets id 201. It returns the new record's index, which is always the last
// index. hittable and alpha start at 1, so a 0 seen later must have been written by the effect
// itself.
int TestSpawn(int code) {
  gSpawnedCodes.push_back(code);
  Enemy enemy = {};
  enemy.id = 200 + static_cast<int>(gSpawnedCodes.size());
  enemy.code = code;
  enemy.hittable = 1;
  enemy.alpha = 1;
  gEnemies.push_back(enemy);
  return static_cast<int>(gEnemies.size()) - 1;
}

// Each case runs with stage 0's spawnEnemy set to TestSpawn and an empty log. TearDown puts the
// saved spawner back before the pool fixture tears down, so later tests see the real spawner.
class EffectsTest : public PoolsTest {
 protected:
  void SetUp() override {
    PoolsTest::SetUp();
    savedSpawn_ = EditStageDefinition(0)->spawnEnemy;
    EditStageDefinition(0)->spawnEnemy = TestSpawn;
    gSpawnedCodes.clear();
  }
  void TearDown() override {
    EditStageDefinition(0)->spawnEnemy = savedSpawn_;
    PoolsTest::TearDown();
  }
  // Wraps SpawnEffect with its arguments reordered. `at` is a by-value copy, so the effect gets
  // the address of this local. Layer -1 lets each type pick its own default layer, and variant 7
  // only shows through where a type keeps it.
  static void Spawn(int type, Point at = {0, 0}, int timer = 0, int layer = -1, float angle = 0, int variant = 7) {
    SpawnEffect(type, variant, angle, &at, timer, layer);
  }
  // Game steps until the only effect is gone (at most `limit`).
  static int LifeInSteps(int limit = 1000) {
    // Each step clears the hit zones before updating, as a frame does, so zones added by blasts
    // don't pile up. An effect that never ends stops at `limit`, so the result equals the limit.
    int steps = 0;
    while (!gEffects.Empty() && steps < limit) {
      ClearHitZones();
      UpdateEffects();
      ++steps;
    }
    return steps;
  }
  EnemySpawnFunction savedSpawn_ = nullptr;
};

TEST_F(EffectsTest, EveryTypeLivesItsLength) {
  struct Case {
    int first;
    int last;
    int life;
  };
  // Each row gives a type range and the life shared by every type in it. For example {10, 12, 41}
  // covers types 10, 11 and 12.
  const Case cases[] = {
      {1, 2, 31},    {4, 4, 20},   {5, 5, 10},    {6, 6, 20},   {8, 8, 41},   {9, 9, 31},   {10, 12, 41}, {13, 14, 20},
      {15, 15, 121}, {16, 16, 71}, {18, 23, 40},  {24, 26, 9},  {27, 28, 10}, {29, 29, 40}, {30, 32, 20}, {33, 35, 40},
      {36, 36, 20},  {37, 37, 40}, {38, 38, 101}, {40, 40, 40}, {41, 44, 20}, {45, 45, 50}, {46, 46, 34}, {47, 48, 60},
      {49, 50, 10},  {51, 51, 25}, {52, 52, 34},  {53, 53, 60}, {54, 54, 50}, {55, 55, 70}, {56, 56, 40}, {57, 57, 70},
      {58, 58, 25},  {59, 59, 60}, {60, 60, 100}, {61, 64, 12}, {65, 65, 25}, {66, 66, 89}, {67, 67, 60}, {68, 68, 40},
  };
  // The pool is cleared before each type, so LifeInSteps times that one effect alone.
  for (const Case& c : cases) {
    for (int type = c.first; type <= c.last; ++type) {
      SCOPED_TRACE(type);
      gEffects.Clear();
      Spawn(type);
      const int steps = LifeInSteps();
      // The life counts the frames it is kept; the step that removes it may come one later.
      EXPECT_GE(steps, c.life);
      EXPECT_LE(steps, c.life + 1);
      EXPECT_TRUE(gEffects.Empty());
    }
  }
}

TEST_F(EffectsTest, TheScatterSpawnerLivesByDifficulty) {
  // The last step at each difficulty. LifeInSteps is one more, because the removing step comes
  // after it, e.g. 241 at difficulty 1.
  const int ends[] = {200, 240, 260, 300};
  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    gDifficulty = difficulty;
    gEffects.Clear();
    Spawn(EFFECT_SPAWN_SCATTER, {0, 100});
    EXPECT_EQ(LifeInSteps(), ends[difficulty] + 1) << difficulty;
  }
}

TEST_F(EffectsTest, UnknownTypesLeaveABlankRecordThatOnlyCountsItsTimer) {
  // The list includes 0, a negative type and one past the table. Each of them gives an EFFECT_NONE
  // record whose timer counts to 300 without ever ending, and which draws nothing on layers 0 to
  // 2.
  for (int type : {3, 7, 17, 0, 69, -4}) {
    gEffects.Clear();
    Spawn(type, {5, 5}, 0, 2);
    ASSERT_EQ(gEffects.Count(), 1u);
    EXPECT_EQ(gEffects[0].type, EFFECT_NONE);
    EXPECT_EQ(LifeInSteps(300), 300) << type;
    EXPECT_EQ(gEffects[0].timer, 300);
    StartRecording();
    for (int layer = 0; layer < 3; ++layer) DrawEffects(layer);
    EXPECT_TRUE(Headless().Recorded().empty());
  }
}

TEST_F(EffectsTest, ADelayedEffectWaitsUndrawnAndThenLivesItsFullLife) {
  // A negative timer delays the start: after 20 updates the timer reaches 0.
  Spawn(EFFECT_SHOT_HIT, {0, 0}, -20);
  for (int i = 0; i < 20; ++i) {
    StartRecording();
    DrawEffects(2);
    EXPECT_TRUE(Sprites().empty() && Headless().Recorded().empty()) << i;
    // Alpha stays at 1 while waiting, so no fading has begun.
    EXPECT_EQ(gEffects[0].alpha, 1.0f);
    UpdateEffects();
  }
  EXPECT_EQ(gEffects[0].timer, 0);
  // Three pictures are given to array 24 only now, so the first sprite drawn belongs to the
  // started effect. FreeEffectImages below releases them.
  gEffectImages[24].assign(3, MakePicture(12));
  StartRecording();
  DrawEffects(2);
  EXPECT_EQ(Sprites().size(), 1u);
  // Once started, the effect lives its full 10 steps; the wait does not shorten it.
  EXPECT_EQ(LifeInSteps(), 10);
  FreeEffectImages();
}

TEST_F(EffectsTest, StartValuesByType) {
  // Spawned at (10, 10) facing a quarter turn, the emitter starts 30 further along its heading: y
  // 40, and x stays 10 because the cosine is near 0.
  Spawn(EFFECT_EMIT, {10, 10}, 0, 1, MATH_PI_F / 2, 2);
  const Effect emit = gEffects.Back();
  EXPECT_NEAR(emit.pos.x, 10, 1e-4);
  EXPECT_NEAR(emit.pos.y, 40, 1e-4);
  EXPECT_EQ(emit.layer, 0);  // fixed layer: the argument is ignored
  EXPECT_EQ(emit.scale, 0.5f);
  EXPECT_EQ(emit.rate, 5);
  EXPECT_EQ(emit.variant, 2);
  EXPECT_EQ(emit.heading, MATH_PI_F / 2);

  Spawn(EFFECT_EMIT_FAR, {0, 0}, 0, -1, 0);
  EXPECT_NEAR(gEffects.Back().pos.x, -250, 1e-4);
  EXPECT_EQ(gEffects.Back().layer, 2);

  // The timer passed in sets the scale instead of a delay: 18 / 40 + 0.55 = 1.0, and the timer
  // resets to 0.
  Spawn(EFFECT_CATAPULT_TRAIL_HYPER, {0, 0}, 18);
  EXPECT_EQ(gEffects.Back().timer, 0);
  EXPECT_NEAR(gEffects.Back().scale, 18.0f / 40 + 0.55f, 1e-6);

  Spawn(EFFECT_RING, {0, 0}, 0, 1, 1.0f, 5);
  EXPECT_EQ(gEffects.Back().layer, 1);
  EXPECT_EQ(gEffects.Back().variant, 0);
  EXPECT_EQ(gEffects.Back().heading, 0);
  EXPECT_EQ(gEffects.Back().angle, 1.0f);
  Spawn(EFFECT_SMOKE_LARGE, {0, 0}, 0, -1);
  EXPECT_EQ(gEffects.Back().layer, 0);
  EXPECT_EQ(gEffects.Back().scale, 1.5f);

  Spawn(EFFECT_CAUTION);
  EXPECT_EQ(gEffects.Back().mode, EFFECT_COORD_SCREEN);
  EXPECT_EQ(gEffects.Back().scale, 0);
  Spawn(EFFECT_ICE);
  EXPECT_EQ(gEffects.Back().alpha, 0);

  // Both draws are taken after seeding 0 and in the order the spawn makes them. The seed is then
  // reset, so the sparkle sees the same two values.
  SeedRandom(0);
  const int rateDraw = RandomInt(20);
  const int scaleDraw = RandomInt(25);
  SeedRandom(0);
  Spawn(EFFECT_SPARKLE_FIRST + 3);
  EXPECT_NEAR(gEffects.Back().rate, 3 + 0.1f * rateDraw, 1e-6);
  EXPECT_NEAR(gEffects.Back().scale, 1 - 0.01f * scaleDraw, 1e-6);
  EXPECT_EQ(gEffects.Back().variant, 0);
}

TEST_F(EffectsTest, WingsGoToTheFrontOthersToTheBack) {
  // Wings are inserted at the front and other types appended. So the later wing, RIGHT_B, ends up
  // ahead of WING_LEFT.
  Spawn(EFFECT_EXPLOSION);
  Spawn(EFFECT_WING_LEFT);
  Spawn(EFFECT_SMOKE);
  Spawn(EFFECT_WING_RIGHT_B);
  EXPECT_EQ(EffectTypes(), (std::vector<int>{EFFECT_WING_RIGHT_B, EFFECT_WING_LEFT, EFFECT_EXPLOSION, EFFECT_SMOKE}));
}

TEST_F(EffectsTest, BlastsHurtOnEveryFrameTheyLive) {
  struct Case {
    int type;
    float radius;
    int value;
  };
  const Case cases[] = {{EFFECT_BLAST_LARGE, 60, 9},   {EFFECT_BLAST, 30, 3}, {EFFECT_BOMBER, 72, 5},
                        {EFFECT_BOMBER_LARGE, 120, 5}, {EFFECT_TANK, 30, 3},  {EFFECT_BLAST_5, 30, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    gEffects.Clear();
    // The angle 0.25 must reach the zone unchanged.
    Spawn(c.type, {7, 8}, 0, -1, 0.25f);
    int framesWithZone = 0;
    // The zones are cleared before each update, so exactly one zone per frame means each update
    // adds a fresh one. The loop stops when the update removes the blast.
    while (!gEffects.Empty()) {
      ClearHitZones();
      UpdateEffects();
      if (gEffects.Empty()) break;
      ASSERT_EQ(gHitZones.Count(), 1u);
      const HitZone& zone = gHitZones[0];
      EXPECT_EQ(zone.shape.radius, c.radius);
      EXPECT_EQ(zone.value, c.value);
      EXPECT_EQ(zone.ownerId, 0);
      EXPECT_EQ(zone.pos.x, 7);
      EXPECT_EQ(zone.angle, 0.25f);
      ++framesWithZone;
    }
    EXPECT_GE(framesWithZone, 59);  // fading frames included
  }
}

TEST_F(EffectsTest, RemoveEffectsOfTypeErasesStartedAndWaitingOnes) {
  // Removal matches by type alone, whether the timer has started (0) or is still waiting (-5). The
  // scatter spawner of another type survives.
  Spawn(EFFECT_SPAWN_COLUMNS);
  Spawn(EFFECT_SPAWN_SCATTER, {0, 0}, -30);
  Spawn(EFFECT_SPAWN_COLUMNS, {0, 0}, -5);
  RemoveEffectsOfType(EFFECT_SPAWN_COLUMNS);
  EXPECT_EQ(EffectTypes(), (std::vector<int>{EFFECT_SPAWN_SCATTER}));
}

TEST_F(EffectsTest, TheColumnSpawnerPlacesItsWholeColumnAtTimer50) {
  gDifficulty = DIFFICULTY_NORMAL;
  Spawn(EFFECT_SPAWN_COLUMNS, {30, 0});
  // No LifeInSteps here, so hit zones are not cleared; the spawner adds none before timer 50.
  for (int i = 0; i < 50; ++i) UpdateEffects();
  EXPECT_TRUE(gEnemies.empty());
  UpdateEffects();
  ASSERT_EQ(gEnemies.size(), 25u);
  for (size_t i = 0; i < gEnemies.size(); ++i) {
    const Enemy& enemy = gEnemies[i];
    // TestSpawn saw code 2100, but the record holds 2200: the spawner rewrites the code after
    // spawning, as it does hittable.
    EXPECT_EQ(gSpawnedCodes[i], 2100);
    EXPECT_EQ(enemy.code, 2200);
    // Rows stand 36 apart from -1250: the first at -1250 and the 25th at 24 * 36 - 1250 = -386.
    EXPECT_EQ(enemy.pos.y, static_cast<float>(i * 36) - 1250);
    EXPECT_GE(enemy.pos.x, 30 - 70);
    EXPECT_LE(enemy.pos.x, 30 + 70);
    EXPECT_EQ(enemy.hittable, 0);
    EXPECT_FLOAT_EQ(enemy.baseAngle, MATH_PI_F / 2);
    EXPECT_EQ(enemy.speed, 4);
    EXPECT_GE(enemy.type, 11);
    EXPECT_LE(enemy.type, 14);
  }
}

TEST_F(EffectsTest, TheScatterSpawnerKeepsItsEnemiesOnTheFieldAndSplitsByHalf) {
  gDifficulty = DIFFICULTY_HARD;
  const Point at = {200, 100};  // many points of its circle lie beyond x 250 and are drawn again
  Spawn(EFFECT_SPAWN_SCATTER, at);
  LifeInSteps();
  // With 26 enemies, one every 10 frames from timer 1: (251 - 1) / 10 + 1 = 26.
  ASSERT_EQ(gEnemies.size(), 26u);  // timers 1, 11, ..., 251
  for (size_t i = 0; i < gEnemies.size(); ++i) {
    const Enemy& enemy = gEnemies[i];
    EXPECT_GE(enemy.pos.x, -250);
    EXPECT_LE(enemy.pos.x, 250);
    EXPECT_EQ(enemy.code, 2300);
    EXPECT_EQ(enemy.alpha, 0);
    EXPECT_EQ(enemy.hittable, 0);
    // The circle's middle row is 270 above the spawn point, here y -170. Enemies above it were
    // requested as 2101 and those below as 2100; one exactly on the line is not checked.
    const float middle = at.y - 270;
    if (enemy.pos.y < middle - 1e-3f) {
      EXPECT_EQ(gSpawnedCodes[i], 2101);
    }
    if (enemy.pos.y > middle + 1e-3f) {
      EXPECT_EQ(gSpawnedCodes[i], 2100);
    }
  }
}

TEST_F(EffectsTest, AScatterSpawnerThatCanNeverReachTheFieldSpawnsNothing) {
  // x 600 is beyond reach, yet the spawner still lives the 241 steps seen at DIFFICULTY_NORMAL.
  Spawn(EFFECT_SPAWN_SCATTER, {600, 0});
  EXPECT_EQ(LifeInSteps(), 241);
  EXPECT_TRUE(gEnemies.empty());
}

// From x = ±410 only the point of the circle nearest the middle reaches the
// field, on its edge at ±250; from further out no point does, and drawing
// again could never end: such a spawner spawns nothing.
TEST_F(EffectsTest, AScatterSpawnerAtTheLimitOfReachSpawnsOnTheFieldsEdgeOnly) {
  struct Case {
    float x;
    size_t enemies;
    float placedX;
  };
  // 24 enemies are spawned at timers 1, 11, ..., 231. 410.5 and -411 lie past the reach described
  // above.
  const Case kCases[] = {{410.0f, 24, 250.0f}, {-410.0f, 24, -250.0f}, {410.5f, 0, 0.0f}, {-411.0f, 0, 0.0f}};
  gDifficulty = DIFFICULTY_NORMAL;  // every 10 frames from timer 1 to 231
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEffects.Clear();
    Spawn(EFFECT_SPAWN_SCATTER, {c.x, 100.0f});
    EXPECT_EQ(LifeInSteps(), 241) << c.x;
    ASSERT_EQ(gEnemies.size(), c.enemies) << c.x;
    for (size_t i = 0; i < gEnemies.size(); ++i) {
      EXPECT_EQ(gEnemies[i].pos.x, c.placedX) << c.x;
      EXPECT_NEAR(gEnemies[i].pos.y, 100.0f - 270.0f, 1e-3f) << c.x;
    }
  }
}

// ---- drawing -------------------------------------------------------------------

class EffectDrawTest : public EffectsTest {
 protected:
  // Widths run upward across all arrays, 8 per array, so array k, frame f has width 10 + 8k + f.
  // Array 1, frame 2, for example, is 20 wide.
  void SetUp() override {
    EffectsTest::SetUp();
    int width = 10;
    for (std::vector<int>& pictures : gEffectImages) {
      for (int i = 0; i < 8; ++i) pictures.push_back(MakePicture(width++));
    }
  }
  void TearDown() override {
    // The pictures are freed before the base teardown, so none outlive the case.
    FreeEffectImages();
    EffectsTest::TearDown();
  }
  static std::vector<RecordedDraw> DrawLayer(int layer) {
    StartRecording();
    DrawEffects(layer);
    return Headless().Recorded();
  }
};

TEST_F(EffectDrawTest, EachLayerDrawsOnlyItsOwnEffects) {
  Spawn(EFFECT_SMOKE, {0, 0}, 0, 0);
  Spawn(EFFECT_SMOKE, {0, 0}, 0, 1);
  // With layer -1, the shot hit takes its default layer 2, so each layer draws exactly one effect.
  Spawn(EFFECT_SHOT_HIT);
  EXPECT_EQ(DrawLayer(0).size(), 1u);
  EXPECT_EQ(DrawLayer(1).size(), 1u);
  EXPECT_EQ(DrawLayer(2).size(), 1u);
}

TEST_F(EffectDrawTest, CautionSignsBlinkInScreenCoordinates) {
  gCameraX = 40;
  gScreenShake.offsetX = 5;
  gScreenShake.offsetY = -3;
  Spawn(EFFECT_CAUTION, {-100, 50});
  // Caution signs spawn with scale 0, so it is raised here to give a visible draw.
  gEffects[0].scale = 1;
  for (int timer : {0, 4, 5, 9, 10}) {
    gEffects[0].timer = timer;
    const std::vector<RecordedDraw> draws = DrawLayer(2);
    ASSERT_EQ(draws.size(), 1u);
    // Screen coordinates ignore the camera and the shake: -100 + 400 = 300 and 50 + 300 = 350.
    EXPECT_EQ(CentreX(draws[0]), 300);
    EXPECT_EQ(CentreY(draws[0]), 350);
    // The sign's timer runs in blocks of 5: timers 0 to 4 and 10 are opaque, 5 to 9 half.
    EXPECT_EQ(draws[0].state.blendValue, (timer / 5) % 2 == 0 ? 255 : 128) << timer;
  }
}

TEST_F(EffectDrawTest, FieldEffectsFollowTheCameraAndTheShake) {
  gCameraX = 40;
  gScreenShake.offsetX = 5;
  gScreenShake.offsetY = -3;
  Spawn(EFFECT_SHOT_HIT, {-100, 50});
  const std::vector<RecordedDraw> draws = DrawLayer(2);
  ASSERT_EQ(draws.size(), 1u);
  // A field effect is moved by the camera and the shake: -100 - 40 + 400 + 5 = 265, and y is 50 +
  // 300 - 3 = 347.
  EXPECT_EQ(CentreX(draws[0]), -100 - 40 + 400 + 5);
  EXPECT_EQ(CentreY(draws[0]), 50 + 300 - 3);
}

TEST_F(EffectDrawTest, ExplosionsBlendTwoFramesAndResetTheBlendAfterwards) {
  Spawn(EFFECT_EXPLOSION_LARGE);
  gEffects[0].timer = 9;  // frame 2
  const std::vector<RecordedDraw> draws = DrawLayer(0);
  ASSERT_EQ(draws.size(), 2u);
  // The first draw comes from array 3 at half alpha, the second from array 1 added on top, both at
  // frame 2.
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gEffectImages[3][2]));
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(draws[0].state.blendValue, 128);
  EXPECT_EQ(draws[1].sprite.texture, TextureOf(gEffectImages[1][2]));
  EXPECT_EQ(draws[1].state.blendMode, BLEND_ADD);
  // Array 1, frame 2 is 20 wide, drawn at scale 1.5, so 30.
  EXPECT_NEAR(DrawnWidth(draws[1]), (10 + 8 + 2) * 1.5f, 1e-3);
  // After drawing, the shared draw state is back to no blending at 255, so later draws are not
  // blended.
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  EXPECT_EQ(CurrentDrawState().blendValue, 255);
}

TEST_F(EffectDrawTest, FlamesTintAndTheTintIsResetAfterEachEffect) {
  Spawn(EFFECT_FLAME);
  Spawn(EFFECT_SMOKE_MEDIUM);
  gEffects[0].alpha = 0.5f;
  const std::vector<RecordedDraw> draws = DrawLayer(0);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ADD);
  // An alpha of 0.5 tints green and blue to 127 (255 * 0.5 truncated) while red stays 255.
  EXPECT_EQ(draws[0].state.brightR, 255);
  EXPECT_EQ(draws[0].state.brightG, 127);
  // The smoke drawn next has full green again, so the tint was reset after the flame.
  EXPECT_EQ(draws[1].state.brightG, 255);
  EXPECT_EQ(draws[1].state.blendMode, BLEND_ALPHA);
}

TEST_F(EffectDrawTest, BossWingsFollowTheBossAndVanishWithoutOne) {
  Spawn(EFFECT_WING_LEFT_B, {10, 20});
  // Without a boss record the boss wing draws nothing.
  EXPECT_TRUE(DrawLayer(1).empty());
  Enemy boss = MakeEnemy(ENEMY_ID_BOSS, {-50, -100}, 100);
  gEnemies.push_back(boss);
  const std::vector<RecordedDraw> draws = DrawLayer(1);
  ASSERT_EQ(draws.size(), 1u);
  // The boss wing is drawn at the boss's position plus the spawn offset: -50 + 10 and -100 + 20,
  // moved to the screen by 400 and 300.
  EXPECT_EQ(CentreX(draws[0]), -40 + 400);
  EXPECT_EQ(CentreY(draws[0]), -80 + 300);
  Spawn(EFFECT_WING_RIGHT, {10, 20});  // the heroine's wing
  const std::vector<RecordedDraw> heroine = DrawLayer(2);
  ASSERT_EQ(heroine.size(), 1u);
  // WING_RIGHT follows the player instead and draws on layer 2 from array 61, frame 1.
  EXPECT_EQ(CentreX(heroine[0]), gPlayer.x + 10 + 400);
  EXPECT_EQ(heroine[0].sprite.texture, TextureOf(gEffectImages[61][1]));
}

TEST_F(EffectDrawTest, TheWhiteOutCoversTheScreen) {
  Spawn(EFFECT_WHITE_OUT);
  const std::vector<RecordedDraw> draws = DrawLayer(2);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, RecordedDraw::Kind::Shape);
  // The white-out is one additive shape reaching x 800.
  EXPECT_EQ(draws[0].shape.x2, 800);
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ADD);
}

// ---- picture files ---------------------------------------------------------------

TEST_F(EffectsTest, PicturesLoadIntoTheirArraysAndFollowThePlayStyle) {
  // A temporary folder with add and model/EFFECT subfolders serves as the working folder. The
  // previous folder and style are restored at the end.
  TempFolder folder;
  const std::wstring previous = GetWorkingFolder();
  ASSERT_EQ(std::system(("mkdir -p '" + folder.Path() + "/add' '" + folder.Path() + "/model/EFFECT'").c_str()), 0);
  WriteFileBytes(folder.Path() + "/add/sphere0M.bmp", MakeBmp(4, 4, 24, 0x808080, 0x808080));
  WriteFileBytes(folder.Path() + "/model/EFFECT/sphere0A.bmp", MakeBmp(4, 4, 24, 0x808080, 0x808080));
  WriteFileBytes(folder.Path() + "/add/shothit04M.bmp", MakeBmp(4, 4, 24, 0x808080, 0x808080));
  SetWorkingFolder(folder.WidePath());
  const int savedStyle = gRunSettings.style;
  gRunSettings.style = STYLE_MANIAC;
  LoadEffectImages();
  // Each pair gives an array index and its entry count. Their sum must equal everything loaded, so
  // no array outside the table gains entries.
  const size_t counts[][2] = {{1, 8},  {3, 8},  {4, 2},  {11, 4}, {17, 6}, {31, 5}, {13, 2}, {33, 2}, {24, 6},
                              {26, 3}, {15, 1}, {40, 2}, {45, 1}, {46, 6}, {51, 2}, {58, 2}, {52, 6}, {54, 1},
                              {53, 2}, {59, 2}, {55, 2}, {60, 2}, {61, 2}, {65, 2}, {67, 2}, {68, 1}};
  size_t total = 0;
  for (const auto& count : counts) {
    EXPECT_EQ(gEffectImages[count[0]].size(), count[1]) << count[0];
    total += count[1];
  }
  size_t loaded = 0;
  for (const std::vector<int>& pictures : gEffectImages) loaded += pictures.size();
  EXPECT_EQ(loaded, total);
  // Only three files exist, so most entries are -1. The filled ones show that Maniac style picked
  // its own sphere and hyper-hit pictures.
  EXPECT_NE(gEffectImages[33][0], -1);  // the Maniac sphere
  EXPECT_EQ(gEffectImages[33][1], -1);
  EXPECT_EQ(gEffectImages[24][3], -1);
  EXPECT_NE(gEffectImages[24][4], -1);  // the Maniac hyper hit, frame 4
  FreeEffectImages();
  // FreeEffectImages empties every array, not just the loaded entries.
  for (const std::vector<int>& pictures : gEffectImages) EXPECT_TRUE(pictures.empty());
  gRunSettings.style = savedStyle;
  SetWorkingFolder(previous);
}

}  // namespace

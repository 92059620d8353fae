// The missile pool: the type rows, the spawners and flights of the test
// stage to stage 2, the kill reward with its boss link damage, the field
// clear, the per-stage picture sets and the drawing.
#include <cmath>

#include "play/collisions.h"
#include "play/formations.h"
#include "weapons/missiles.h"
#include "weapons_fixture.h"

namespace {

class MissileTest : public WeaponsTest {
 protected:
  static Missile& Spawn(int stage, int pattern, Point at, float angle, int ownerId) {
    gStageIndex = stage;
    gMissileSpawnTable[stage](pattern, at, angle, Owner(ownerId));
    return gMissiles.back();
  }

  static void Update(int frames) {
    for (int i = 0; i < frames; ++i) UpdateMissiles();
  }

  static int StarsOfKind(int kind) {
    int count = 0;
    for (const Star& star : gStars) count += star.kind == kind ? 1 : 0;
    return count;
  }

  // The circle a kill pays: the formation's and the style's extra stars and the type's own.
  static int KillStars(int type) {
    return FormationRow(gPlayer.currentFormation).extraKillStars + PlayStyleRow(gPlayer.style).extraKillStars +
           gMissileTypes[type].stars;
  }
};

TEST_F(MissileTest, TheTypeRowsHoldHitPointsStarsAndCircleShapes) {
  struct Row {
    int type;
    int hp;
    int stars;
    float playerRadius;
    float shotRadius;
  };
  const Row kRows[] = {{1, 50, 1, 10, 10},  {2, 25, 1, 10, 10},   {3, 40, 1, 10, 10}, {4, 25, 1, 10, 10},
                       {5, 40, 3, 10, 10},  {6, 30, 1, 10, 10},   {7, 20, 1, 8, 10},  {8, 40, 5, 16, 20},
                       {9, 40, 1, 10, 16},  {10, 25, 1, 10, 10},  {11, 25, 1, 10, 10}, {12, 9999, 0, 0, 0},
                       {13, 70, 1, 12, 20}, {14, 20, 1, 8, 10},   {15, 150, 3, 10, 10}};
  for (const Row& r : kRows) {
    const MissileType& t = gMissileTypes[r.type];
    EXPECT_EQ(t.hp, r.hp) << r.type;
    EXPECT_EQ(t.stars, r.stars) << r.type;
    EXPECT_FLOAT_EQ(t.playerShape.radius, r.playerRadius) << r.type;
    EXPECT_FLOAT_EQ(t.shotShape.radius, r.shotRadius) << r.type;
    EXPECT_FLOAT_EQ(t.playerShape.halfWidth + t.shotShape.halfHeight, 0.0f) << "circles only";
  }
  EXPECT_FLOAT_EQ(gMissileTypes[8].reserved, 15.0f);
  EXPECT_FLOAT_EQ(gMissileTypes[15].reserved, 10.0f);
  EXPECT_EQ(gMissileTypes[0].hp, 0);
}

TEST_F(MissileTest, SpawnersBuildTheRecordFromTheTypeRowAndIgnoreForeignPatterns) {
  const int owner = AddOwner({5.0f, 6.0f});
  const Missile& m = Spawn(1, 200, {10.0f, 20.0f}, 2.0f, owner);
  EXPECT_EQ(m.type, 3);
  EXPECT_EQ(m.patternId, 200);
  EXPECT_EQ(m.ownerId, owner);
  EXPECT_EQ(m.hp, 40);
  EXPECT_EQ(m.hittable, 1);
  EXPECT_EQ(m.phase + m.age + m.phaseFrames, 0);
  EXPECT_FLOAT_EQ(m.origin.x, 10.0f);
  EXPECT_FLOAT_EQ(m.pos.y, 20.0f);
  EXPECT_FLOAT_EQ(m.displayAngle, 2.0f);
  EXPECT_FLOAT_EQ(m.moveAngle, 2.0f);
  EXPECT_FLOAT_EQ(m.speed, 6.0f);
  EXPECT_FLOAT_EQ(m.shotShape.radius, 10.0f);
  EXPECT_EQ(Spawn(0, 100, {}, 0.0f, owner).type, 1);
  EXPECT_EQ(Spawn(1, 100, {}, 0.0f, owner).type, 2);
  EXPECT_EQ(Spawn(1, 210, {}, 0.0f, owner).type, 3);
  const size_t count = gMissiles.size();
  gStageIndex = 1;
  Stage1SpawnMissile(300, {}, 0.0f, Owner(owner));
  TestStageSpawnMissile(200, {}, 0.0f, Owner(owner));
  Stage2SpawnMissile(150, {}, 0.0f, Owner(owner));
  EXPECT_EQ(gMissiles.size(), count);
}

// The test stage's feather flies on beyond the field forever.
TEST_F(MissileTest, TheTestStageFeatherIsNeverRemovedByItsUpdate) {
  Spawn(0, 100, {0.0f, 0.0f}, MATH_PI_F / 2.0f, AddOwner({}));
  Update(1000);
  ASSERT_EQ(gMissiles.size(), 1u);
  EXPECT_NEAR(gMissiles.back().pos.y, 2000.0f, 0.1f);
  EXPECT_EQ(gMissiles.back().age, 1000);
}

TEST_F(MissileTest, TheChickensFeatherSlowsUntilBelowTwoAndKeepsItsDisplayAngle) {
  Spawn(1, 100, {0.0f, -300.0f}, 1.4f, AddOwner({}));
  float expected = 6.0f;
  for (int i = 0; i < 60; ++i) {
    if (expected >= 2.0f) expected *= 0.975f;
    UpdateMissiles();
  }
  ASSERT_EQ(gMissiles.size(), 1u);
  EXPECT_FLOAT_EQ(gMissiles.back().speed, expected);
  EXPECT_LT(expected, 2.0f);
  EXPECT_FLOAT_EQ(gMissiles.back().displayAngle, 1.4f);
  gMissiles.back().pos = {0.0f, 349.0f};
  gMissiles.back().moveAngle = MATH_PI_F / 2.0f;
  UpdateMissiles();
  EXPECT_TRUE(gMissiles.empty()) << "off the field";
}

// 200 curves one way and 210 the other while young, then flies straight;
// both leave past x +-265 whatever the camera.
TEST_F(MissileTest, TheBigChickensFeathersCurveMirroredThenFlyStraight) {
  const int owner = AddOwner({});
  Spawn(1, 200, {-20.0f, -200.0f}, 2.3f, owner);
  Spawn(1, 210, {20.0f, -200.0f}, MATH_PI_F - 2.3f, owner);
  Update(99);
  const Missile left = gMissiles.front();
  const Missile right = gMissiles.back();
  EXPECT_LT(left.moveAngle, 2.3f);
  EXPECT_NEAR(left.moveAngle + right.moveAngle, MATH_PI_F, 1e-4f) << "mirror images";
  EXPECT_NEAR(left.pos.x, -right.pos.x, 1e-2f);
  EXPECT_FLOAT_EQ(left.displayAngle, left.moveAngle);
  Update(1);
  const float settled = gMissiles.front().moveAngle;
  Update(10);
  if (!gMissiles.empty()) {
    EXPECT_FLOAT_EQ(gMissiles.front().moveAngle, settled) << "no curve from age 100";
  }

  gMissiles.clear();
  gCameraX = 100.0f;
  Missile& edge = Spawn(1, 200, {264.0f, 0.0f}, 0.0f, owner);
  edge.age = 200;
  edge.speed = 1.5f;
  UpdateMissiles();
  EXPECT_TRUE(gMissiles.empty()) << "removed at x > 265 although the camera keeps it on the field";
}

TEST_F(MissileTest, TheBlackFeatherAimsOnceAtTheHeroineAndSlowsBySpeedsOfItsDifficulty) {
  struct Speeds {
    int difficulty;
    float launch;
    float aimed;
    float slowest;
  };
  for (const Speeds& s : {Speeds{DIFFICULTY_EASY, 3, 8, 2}, Speeds{DIFFICULTY_NORMAL, 4, 10, 3},
                          Speeds{DIFFICULTY_HARD, 5, 12, 4}, Speeds{DIFFICULTY_SUPER, 6, 14, 5}}) {
    gDifficulty = s.difficulty;
    gMissiles.clear();
    gPlayer.x = 100.0f;
    gPlayer.y = 200.0f;
    Missile& m = Spawn(2, 100, {0.0f, -300.0f}, MATH_PI_F / 2.0f, AddOwner({}));
    EXPECT_FLOAT_EQ(m.speed, s.launch);
    Update(20);
    EXPECT_EQ(m.phase, 0);
    EXPECT_FLOAT_EQ(m.speed, s.launch) << "no slowing before the aim";
    const float aimAngle = std::atan2(gPlayer.y - m.pos.y, gPlayer.x - m.pos.x);
    UpdateMissiles();
    EXPECT_EQ(m.phase, 10);
    EXPECT_NEAR(m.moveAngle, aimAngle, 1e-5f);
    EXPECT_FLOAT_EQ(m.displayAngle, m.moveAngle);
    EXPECT_FLOAT_EQ(m.speed, s.aimed);
    gPlayer.x = -200.0f;
    UpdateMissiles();
    EXPECT_NEAR(m.moveAngle, aimAngle, 1e-5f) << "never turns again";
    EXPECT_FLOAT_EQ(m.speed, s.aimed * 0.975f);
  }
}

// The apple drifts toward the centre line by R(20)/10 - 0.5 and falls back.
TEST_F(MissileTest, TheAppleIsThrownUpAndDriftsTowardTheCentreLine) {
  SeedRandom(3);
  const float drift = static_cast<float>(RandomInt(20)) / 10.0f;
  SeedRandom(3);
  Missile& apple = Spawn(2, 200, {100.0f, 0.0f}, 0.0f, AddOwner({}));
  EXPECT_EQ(apple.type, 5);
  EXPECT_FLOAT_EQ(apple.speed, 0.5f - drift);
  EXPECT_FLOAT_EQ(apple.auxValue, -3.0f);
  UpdateMissiles();
  EXPECT_FLOAT_EQ(apple.pos.y, -2.95f);
  EXPECT_FLOAT_EQ(apple.pos.x, 100.0f + 0.5f - drift);
  EXPECT_FLOAT_EQ(apple.displayAngle, 0.1f);
  SeedRandom(3);
  EXPECT_FLOAT_EQ(Spawn(2, 200, {-100.0f, 0.0f}, 0.0f, apple.ownerId).speed, drift - 0.5f);
}

// Each stage's callbacks leave the missiles of other stages alone.
TEST_F(MissileTest, ACallbackKeepsForeignMissilesUnmovedUndrawnAndOnlyPaysForThem) {
  // Pattern ids are per stage: a missile of stage 2 with an id stage 1 does not use.
  gMissiles.push_back(MakeMissile(4, 999, {0.0f, 0.0f}, 0.0f, 5.0f, Owner(AddOwner({}))));
  gStageIndex = 1;
  Update(5);
  EXPECT_FLOAT_EQ(gMissiles.back().pos.x, 0.0f);
  EXPECT_EQ(gMissiles.back().age, 5);
  GiveBlankPictures(&gMissileImages, 9);
  EXPECT_TRUE(Sprites(RecordDraws([] { Stage1DrawMissile(&gMissiles.back()); })).empty());
  gStars.Clear();
  EXPECT_TRUE(Stage1DestroyMissile(&gMissiles.back(), 0));
  EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 0);
  EXPECT_EQ(static_cast<int>(gStars.Count()), KillStars(4));
}

TEST_F(MissileTest, AShotDownMissileRingsAndPaysItsStars) {
  gPlayer.hyper = 0;
  Missile& m = Spawn(1, 100, {30.0f, 40.0f}, 0.0f, AddOwner({}));
  EXPECT_TRUE(gMissileDestroyTable[1](&m, 0));
  EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 1);
  EXPECT_EQ(StarsOfKind(STAR_SMALL), KillStars(2));
  gStars.Clear();
  gPlayer.hyper = 1;
  EXPECT_TRUE(gMissileDestroyTable[1](&m, 0));
  EXPECT_EQ(StarsOfKind(STAR_BIG), 2 * KillStars(2)) << "twice as many, big, in hyper";
  gPlayer.hyper = 0;
}

// During a boss link a missile kill takes the type's full hit points times
// the link factor off the boss, armoured or not, hittable or not.
TEST_F(MissileTest, AKillDuringABossLinkTakesTheTypesFullHitPointsTimesTheFactor) {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, 8, 1000, 1);
  boss.hp = 5000;
  boss.armoured = 1;
  boss.hittable = 0;
  InsertEnemyAtFront(boss);
  Missile m = MakeMissile(3, 200, {0.0f, 0.0f}, 0.0f, 6.0f, nullptr);
  gBossLinkActive = 1;
  gLinkDamageFactor = 0.75f;
  RewardMissileKill(0, &m);
  EXPECT_EQ(gEnemies[0].hp, 5000 - 30);
  m.type = 2;
  gLinkDamageFactor = 0.5f;
  m.hp = 1;   // what the shots dealt does not count
  RewardMissileKill(0, &m);
  EXPECT_EQ(gEnemies[0].hp, 4970 - 12) << "25 x 0.5 truncated";
  gBossLinkActive = 0;
  RewardMissileKill(0, &m);
  EXPECT_EQ(gEnemies[0].hp, 4958) << "no link, no damage";
}

TEST_F(MissileTest, AFieldClearPaysOnlyTheHittableMissilesThenEmptiesThePool) {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, 8, 1000, 1);
  boss.hp = 1000;
  InsertEnemyAtFront(boss);
  const int owner = AddOwner({});
  Spawn(1, 100, {0.0f, 0.0f}, 0.0f, owner);
  Spawn(1, 200, {0.0f, 0.0f}, 0.0f, owner);
  Spawn(1, 210, {0.0f, 0.0f}, 0.0f, owner).hittable = 0;
  gBossLinkActive = 1;
  gLinkDamageFactor = 1.0f;
  gStars.Clear();
  ClearMissiles();
  EXPECT_TRUE(gMissiles.empty());
  EXPECT_EQ(gEnemies[0].hp, 1000 - 25 - 40);
  EXPECT_EQ(static_cast<int>(gStars.Count()), KillStars(2) + KillStars(3));
  EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 0) << "no effect, no sound";
  gBossLinkActive = 0;
}

// Shots take hit points; below 1 the stage's destroy callback erases the missile.
TEST_F(MissileTest, PlayerShotsWearAMissileDownUntilItIsDestroyed) {
  gStageIndex = 1;
  Spawn(1, 200, {0.0f, -100.0f}, 0.0f, AddOwner({}));
  int shots = 0;
  while (!gMissiles.empty() && shots < 100) {
    const Point at = {0.0f, -100.0f};
    SpawnPlayerShot(SHOT_MAIN, &at, -MATH_PI_F / 2.0f, 0);
    CollideShotsWithMissiles();
    gPlayerShots.Clear();
    ++shots;
  }
  EXPECT_TRUE(gMissiles.empty());
  EXPECT_GT(shots, 1) << "40 hit points take more than one shot";
  EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 1);
}

TEST_F(MissileTest, EachStageLoadsOnlyItsOwnPictureVectors) {
  struct Expect {
    int stage;
    VectorSizes vectors;
  };
  const Expect kStages[] = {{0, {{1, 2}}},
                            {1, {{2, 2}, {3, 2}}},
                            {2, {{4, 2}, {5, 9}}},
                            {3, {{6, 2}, {8, 4}, {9, 5}, {10, 2}}},
                            {4, {{11, 7}, {13, 5}}},
                            {5, {{15, 2}}},
                            {6, {}}};
  for (const Expect& e : kStages) {
    LoadMissileImages(&gMissileImages, e.stage);
    ExpectVectorSizes(gMissileImages, e.vectors, e.stage);
    FreeMissileImages(&gMissileImages);
  }
}

TEST_F(MissileTest, FeathersFlapInTwoFramesAndTheAppleBlinksAHaloAsItGrows) {
  GiveBlankPictures(&gMissileImages, 9);
  Missile& feather = Spawn(1, 100, {10.0f, 20.0f}, 0.5f, AddOwner({}));
  feather.age = 5;
  std::vector<RecordedDraw> draws = Sprites(RecordDraws([] { Stage1DrawMissile(&gMissiles.back()); }));
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gMissileImages[2][1])) << "frame (age / 4) mod 2";
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), 410.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 320.0f);

  Missile& apple = Spawn(2, 200, {0.0f, 0.0f}, 0.0f, feather.ownerId);
  apple.age = 24;   // (24 / 2) mod 2 = 0: the halo shows; picture (24 / 10) mod 8 = 2
  draws = Sprites(RecordDraws([] { Stage2DrawMissile(&gMissiles.back()); }));
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gMissileImages[5][8]));
  EXPECT_EQ(draws[1].sprite.texture, TextureOf(gMissileImages[5][2]));
  apple.age = 26;
  EXPECT_EQ(Sprites(RecordDraws([] { Stage2DrawMissile(&gMissiles.back()); })).size(), 1u) << "halo off";
}

}  // namespace

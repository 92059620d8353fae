// The missile pool: the type rows, the spawners and flights of every stage,
// the kill reward with its boss link damage, the field clear, the per-stage
// picture sets and the drawing.
#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "ingame/collisions.h"
#include "play/formations.h"
#include "play/stage_definition.h"
#include "stages/stage1/stage1_weapons.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/test_stage/test_stage_weapons.h"
#include "weapons/missiles.h"
#include "weapons_fixture.h"

namespace {

class MissileTest : public WeaponsTest {
 protected:
  static Missile& Spawn(int stage, int pattern, Point at, float angle, int ownerId) {
    gStageIndex = stage;
    EditStageDefinition(stage)->spawnMissile(pattern, at, angle, Owner(ownerId));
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

  static std::vector<Effect> EffectsOf(int type) {
    std::vector<Effect> found;
    for (const Effect& effect : gEffects) {
      if (effect.type == type) found.push_back(effect);
    }
    return found;
  }

  // A boss of 100000 hit points under an active link with factor 1.
  static void LinkBoss() {
    Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, 8, 1000, 1);
    boss.hp = 100000;
    InsertEnemyAtFront(boss);
    gBossLinkActive = 1;
    gLinkDamageFactor = 1.0f;
  }

  static int BossHp() { return FindEnemyById(ENEMY_ID_BOSS)->hp; }

  // The sprites the current stage's draw callback puts down for the last missile.
  static std::vector<RecordedDraw> DrawLast() {
    return Sprites(RecordDraws([] { EditStageDefinition(gStageIndex)->drawMissile(&gMissiles.back()); }));
  }

  static int MissileTexture(int vector, int picture) {
    return TextureOf(gMissileImages[static_cast<size_t>(vector)][static_cast<size_t>(picture)]);
  }

  // The bomb sounds get a stand-in handle (it plays nothing) so their cooldowns can be seen.
  static void ArmBombSounds() {
    for (int id : {SE_S3_BOMB, SE_S4_BOMB}) {
      gSeHandles[id] = 1000 + id;
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
  }

  void TearDown() override {
    for (int id : {SE_S3_BOMB, SE_S4_BOMB}) {
      gSeHandles[id] = -1;
      gSeCooldown[id] = 0;
    }
    WeaponsTest::TearDown();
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
  const Row kRows[] = {{1, 50, 1, 10, 10},  {2, 25, 1, 10, 10},  {3, 40, 1, 10, 10},  {4, 25, 1, 10, 10},
                       {5, 40, 3, 10, 10},  {6, 30, 1, 10, 10},  {7, 20, 1, 8, 10},   {8, 40, 5, 16, 20},
                       {9, 40, 1, 10, 16},  {10, 25, 1, 10, 10}, {11, 25, 1, 10, 10}, {12, 9999, 0, 0, 0},
                       {13, 70, 1, 12, 20}, {14, 20, 1, 8, 10},  {15, 150, 3, 10, 10}};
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
  // Seed 1 draws 17: the drift is 1.7 (tenths kept, not a whole step), so 1.2 to the right.
  SeedRandom(1);
  EXPECT_FLOAT_EQ(Spawn(2, 200, {-100.0f, 0.0f}, 0.0f, apple.ownerId).speed, 1.2f);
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
  EXPECT_TRUE(EditStageDefinition(1)->destroyMissile(&m, 0));
  EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 1);
  EXPECT_EQ(StarsOfKind(STAR_SMALL), KillStars(2));
  gStars.Clear();
  gPlayer.hyper = 1;
  EXPECT_TRUE(EditStageDefinition(1)->destroyMissile(&m, 0));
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
  m.hp = 1;  // what the shots dealt does not count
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
  apple.age = 24;  // (24 / 2) mod 2 = 0: the halo shows; picture (24 / 10) mod 8 = 2
  draws = Sprites(RecordDraws([] { Stage2DrawMissile(&gMissiles.back()); }));
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sprite.texture, TextureOf(gMissileImages[5][8]));
  EXPECT_EQ(draws[1].sprite.texture, TextureOf(gMissileImages[5][2]));
  apple.age = 26;
  EXPECT_EQ(Sprites(RecordDraws([] { Stage2DrawMissile(&gMissiles.back()); })).size(), 1u) << "halo off";
}

// The apple's size is min(age / 10, 1) in whole numbers: nothing shows for
// ten frames, then the apple is whole (8 px) and its halo 1.5 times that.
TEST_F(MissileTest, TheAppleShowsWholeFromItsTenthFrame) {
  GiveBlankPictures(&gMissileImages, 9);
  struct Case {
    int age;
    std::vector<std::pair<int, float>> shown;  // picture, drawn width
  };
  const Case kCases[] = {
      {0, {}}, {9, {}}, {10, {{1, 8.0f}}}, {12, {{8, 12.0f}, {1, 8.0f}}}, {99, {{1, 8.0f}}},
  };
  Missile& apple = Spawn(2, 200, {0.0f, 0.0f}, 0.0f, AddOwner({}));
  for (const Case& c : kCases) {
    apple.age = c.age;
    std::vector<std::pair<int, float>> shown;
    for (const RecordedDraw& draw : Sprites(RecordDraws([] { Stage2DrawMissile(&gMissiles.back()); }))) {
      if (SpriteWidth(draw) < 0.5f) continue;  // drawn at size 0: nothing shows
      for (int picture = 0; picture < 9; ++picture) {
        if (draw.sprite.texture == MissileTexture(5, picture)) shown.push_back({picture, SpriteWidth(draw)});
      }
    }
    EXPECT_EQ(shown, c.shown) << "age " << c.age;
  }
}

TEST_F(MissileTest, LaterStagesSpawnTheirRowsAndIgnoreOtherPatterns) {
  struct Row {
    int stage;
    int pattern;
    int type;
    float speed;
    float alpha;
    float scale;
  };
  const Row kRows[] = {{3, 200, 6, 7.5f, 0, 0},  {3, 300, 8, 2.0f, 0, 0},  {3, 310, 9, 0.0f, 0, 0},
                       {3, 600, 10, 5.0f, 0, 0}, {3, 2000, 7, 2.0f, 1, 1}, {4, 100, 11, 5.0f, 0, 0},
                       {4, 500, 12, 6.0f, 0, 0}, {5, 700, 14, 2.0f, 1, 1}};
  const int owner = AddOwner({});
  for (const Row& r : kRows) {
    const Missile& m = Spawn(r.stage, r.pattern, {7.0f, 8.0f}, 0.3f, owner);
    EXPECT_EQ(m.type, r.type) << r.pattern;
    EXPECT_EQ(m.hp, gMissileTypes[r.type].hp) << r.pattern;
    EXPECT_EQ(m.hittable, 1) << r.pattern;
    EXPECT_FLOAT_EQ(m.speed, r.speed) << r.pattern;
    EXPECT_FLOAT_EQ(m.alpha, r.alpha) << r.pattern;
    EXPECT_FLOAT_EQ(m.scale, r.scale) << r.pattern;
    EXPECT_FLOAT_EQ(m.moveAngle, 0.3f) << r.pattern;
  }
  // The homing missile's launch speed is 8 + R(10) / 2; it starts invisible.
  SeedRandom(11);
  const float launch = 8.0f + static_cast<float>(RandomInt(10)) * 0.5f;
  SeedRandom(11);
  const Missile& homing = Spawn(4, 2000, {}, 0.0f, owner);
  EXPECT_EQ(homing.type, 13);
  EXPECT_FLOAT_EQ(homing.speed, launch);
  EXPECT_FLOAT_EQ(homing.alpha, 0.0f);
  EXPECT_FLOAT_EQ(homing.scale, 1.0f);
  const size_t count = gMissiles.size();
  Stage3SpawnMissile(100, {}, 0.0f, Owner(owner));
  Stage4SpawnMissile(700, {}, 0.0f, Owner(owner));
  Stage5SpawnMissile(2000, {}, 0.0f, Owner(owner));
  EXPECT_EQ(gMissiles.size(), count);
}

// Each stage's update leaves the patterns of the other stages unmoved, and
// its draw and destroy treat their types as foreign.
TEST_F(MissileTest, LaterStagesKeepForeignMissilesUnmovedUndrawnAndOnlyPayForThem) {
  GiveBlankPictures(&gMissileImages, 9);
  GiveBlankPictures(&gEffectImages, 6);
  const int owner = AddOwner({});
  for (int stage : {3, 4, 5}) {
    gMissiles.clear();
    gEffects.Clear();
    gStars.Clear();
    gMissiles.push_back(MakeMissile(4, 999, {0.0f, 0.0f}, 0.0f, 5.0f, Owner(owner)));
    gStageIndex = stage;
    Update(3);
    ASSERT_EQ(gMissiles.size(), 1u) << stage;
    EXPECT_FLOAT_EQ(gMissiles.back().pos.x, 0.0f) << stage;
    EXPECT_TRUE(DrawLast().empty()) << stage;
    EXPECT_TRUE(EditStageDefinition(stage)->destroyMissile(&gMissiles.back(), 0));
    EXPECT_EQ(gEffects.Count(), 0u) << stage;
    EXPECT_EQ(static_cast<int>(gStars.Count()), KillStars(4)) << stage;
  }
}

TEST_F(MissileTest, TheKnifeBrakesForTwentyFramesThenFliesOn) {
  Missile& knife = Spawn(3, 200, {0.0f, -300.0f}, MATH_PI_F / 2.0f, AddOwner({}));
  float expected = 7.5f;
  for (int i = 0; i < 20; ++i) expected *= 0.95f;
  Update(25);
  EXPECT_FLOAT_EQ(knife.speed, expected);
  EXPECT_FLOAT_EQ(knife.displayAngle, MATH_PI_F / 2.0f);
  knife.pos.y = 349.0f;
  UpdateMissiles();
  EXPECT_TRUE(gMissiles.empty()) << "off the field";
}

// Rockets blow up at the field's edge, past x +-250 (camera or not) or below
// y 300: a ring, the bomb sound and the blast, and no reward.
TEST_F(MissileTest, RocketsBlowUpAtTheBlastLinesWithoutPaying) {
  struct Case {
    int pattern;
    Point at;
    float angle;
    int blast;
  };
  const Case kCases[] = {{300, {0.0f, 295.0f}, MATH_PI_F / 2.0f, EFFECT_BLAST_LARGE},
                         {300, {245.0f, 0.0f}, 0.0f, EFFECT_BLAST_LARGE},
                         {310, {-249.95f, 0.0f}, MATH_PI_F, EFFECT_BLAST},
                         {310, {0.0f, 299.95f}, MATH_PI_F / 2.0f, EFFECT_BLAST}};
  const int owner = AddOwner({});
  gCameraX = 200.0f;  // keeps x 250 on the field
  for (const Case& c : kCases) {
    gMissiles.clear();
    gEffects.Clear();
    gStars.Clear();
    LinkBoss();
    ArmBombSounds();
    Spawn(3, c.pattern, c.at, c.angle, owner);
    int updates = 0;
    while (!gMissiles.empty() && updates < 10) {
      UpdateMissiles();
      ++updates;
    }
    EXPECT_TRUE(gMissiles.empty()) << c.pattern << " at " << c.at.x << ", " << c.at.y;
    EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 1) << c.pattern;
    ASSERT_EQ(EffectsOf(c.blast).size(), 1u) << c.pattern;
    EXPECT_FLOAT_EQ(EffectsOf(c.blast)[0].angle, c.angle) << "turned like the rocket";
    EXPECT_EQ(gSeCooldown[SE_S3_BOMB], 3);
    EXPECT_EQ(gStars.Count(), 0u) << "an explosion on the way pays nothing";
    EXPECT_EQ(BossHp(), 100000);
    gEnemies.clear();
  }
}

// The rocket speeds up by 0.1 and smokes every fourth frame 32 px behind;
// the large rocket starts at rest, speeds up by 0.075 and leaves no smoke.
TEST_F(MissileTest, RocketsSpeedUpAlongTheirLaunchAngleAndOnlyTheSmallOneSmokes) {
  const int owner = AddOwner({});
  Missile& rocket = Spawn(3, 300, {0.0f, -300.0f}, MATH_PI_F / 2.0f, owner);
  Update(9);  // ages 0..8 puff at 0, 4 and 8
  EXPECT_NEAR(rocket.speed, 2.9f, 1e-5f);
  const std::vector<Effect> puffs = EffectsOf(EFFECT_SMOKE_SMALL);
  ASSERT_EQ(puffs.size(), 3u);
  EXPECT_NEAR(puffs[0].pos.y, -300.0f + 2.1f - 32.0f, 1e-3f);
  EXPECT_FLOAT_EQ(puffs[0].angle, MATH_PI_F / 2.0f);

  gMissiles.clear();
  gEffects.Clear();
  Missile& large = Spawn(3, 310, {10.0f, 0.0f}, 0.0f, owner);
  UpdateMissiles();
  EXPECT_FLOAT_EQ(large.speed, 0.075f);
  EXPECT_FLOAT_EQ(large.pos.x, 10.075f);
  Update(20);
  EXPECT_EQ(gEffects.Count(), 0u);
}

// Shot down, a rocket throws five explosions 5 frames apart about the wreck
// (each x offset drawn before its y offset), rings, blasts and pays its 5 stars.
TEST_F(MissileTest, AShotDownRocketScattersFiveDelayedExplosionsAndPays) {
  ArmBombSounds();
  gStars.Clear();
  Missile& rocket = Spawn(3, 300, {40.0f, 50.0f}, 0.7f, AddOwner({}));
  SeedRandom(21);
  std::vector<Point> expected;
  for (int i = 0; i < 5; ++i) {
    const float dx = static_cast<float>(RandomInt(60) - 30);
    const float dy = static_cast<float>(RandomInt(60) - 30);
    expected.push_back({40.0f + dx, 50.0f + dy});
  }
  SeedRandom(21);
  EXPECT_TRUE(EditStageDefinition(3)->destroyMissile(&rocket, 0));
  const std::vector<Effect> explosions = EffectsOf(EFFECT_EXPLOSION);
  ASSERT_EQ(explosions.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(explosions[i].pos.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(explosions[i].pos.y, expected[i].y) << i;
    EXPECT_EQ(explosions[i].timer, -5 * static_cast<int>(i)) << i;
  }
  EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), 1);
  ASSERT_EQ(EffectsOf(EFFECT_BLAST_LARGE).size(), 1u);
  EXPECT_FLOAT_EQ(EffectsOf(EFFECT_BLAST_LARGE)[0].angle, 0.7f);
  EXPECT_EQ(gSeCooldown[SE_S3_BOMB], 3);
  EXPECT_EQ(static_cast<int>(gStars.Count()), KillStars(8));
  EXPECT_EQ(gMissileTypes[8].stars, 5);
}

// What each type leaves when shot down: rings, blasts, explosions; every one pays.
TEST_F(MissileTest, ShotDownMissilesOfLaterStagesLeaveTheirOwnRemains) {
  struct Case {
    int stage;
    int pattern;
    int rings;
    int blast;  // 0: none
  };
  const Case kCases[] = {{3, 200, 1, 0},
                         {3, 2000, 1, 0},
                         {3, 600, 1, 0},
                         {3, 310, 1, EFFECT_BLAST},
                         {4, 100, 1, 0},
                         {4, 500, 0, 0},
                         {4, 2000, 1, EFFECT_BLAST_4},
                         {5, 700, 1, 0}};
  const int owner = AddOwner({});
  for (const Case& c : kCases) {
    gMissiles.clear();
    gEffects.Clear();
    gStars.Clear();
    ArmBombSounds();
    Missile& m = Spawn(c.stage, c.pattern, {0.0f, 0.0f}, 0.4f, owner);
    EXPECT_TRUE(EditStageDefinition(c.stage)->destroyMissile(&m, 0));
    EXPECT_EQ(CountEffects(EFFECT_RING_SMALL), c.rings) << c.pattern;
    EXPECT_EQ(static_cast<int>(gEffects.Count()), c.rings + (c.blast != 0 ? 1 : 0)) << c.pattern;
    if (c.blast != 0) {
      ASSERT_EQ(EffectsOf(c.blast).size(), 1u) << c.pattern;
      EXPECT_FLOAT_EQ(EffectsOf(c.blast)[0].angle, 0.4f);
      EXPECT_EQ(gSeCooldown[c.stage == 3 ? SE_S3_BOMB : SE_S4_BOMB], 3) << c.pattern;
    }
    EXPECT_EQ(static_cast<int>(gStars.Count()), KillStars(m.type)) << c.pattern;
  }
}

// The bomb sound plays at most once in 3 frames however many blow up.
TEST_F(MissileTest, ManyBlastsInOneFrameStartTheBombSoundOnce) {
  ArmBombSounds();
  const int owner = AddOwner({});
  for (int i = 0; i < 4; ++i) Spawn(4, 2000, {0.0f, 0.0f}, 0.0f, owner);
  for (Missile& m : gMissiles) EditStageDefinition(4)->destroyMissile(&m, 0);
  EXPECT_EQ(gSeCooldown[SE_S4_BOMB], 3);
  OpenSeGates();
  Spawn(4, 2000, {0.0f, 0.0f}, 0.0f, owner);
  EditStageDefinition(4)->destroyMissile(&gMissiles.back(), 0);
  EXPECT_EQ(gSeCooldown[SE_S4_BOMB], 2) << "still cooling down: not started again";
}

// The homing feather turns at most 0.01 per frame toward the heroine for
// 200 frames, then flies straight; it brakes near 2 px per frame for 30
// frames, then speeds up to 5 and leaves tiny smoke 16 px behind.
TEST_F(MissileTest, TheHomingFeatherTurnsForTwoHundredFramesThenFliesStraight) {
  gPlayer.x = 0.0f;
  gPlayer.y = -340.0f;  // behind it: it keeps turning
  Missile& feather = Spawn(3, 600, {0.0f, -340.0f}, 0.0f, AddOwner({}));
  float largestTurn = 0.0f;
  for (int i = 0; i < 200; ++i) {
    const float before = feather.moveAngle;
    feather.pos = {0.0f, 0.0f};  // hold it on the field
    UpdateMissiles();
    largestTurn = std::max(largestTurn, std::fabs(feather.moveAngle - before));
    if (i == 29) {
      EXPECT_NEAR(feather.speed, 2.0f, 0.1f) << "braked to about 2";
    }
  }
  EXPECT_NEAR(largestTurn, 0.01f, 1e-6f);
  EXPECT_FLOAT_EQ(feather.displayAngle, feather.moveAngle);
  EXPECT_GE(feather.speed, 5.0f);
  EXPECT_LT(feather.speed, 5.025f);
  EXPECT_EQ(CountEffects(EFFECT_SMOKE_TINY), 50);
  const float settled = feather.moveAngle;
  feather.pos = {0.0f, 0.0f};
  gPlayer.y = 340.0f;
  Update(5);
  EXPECT_FLOAT_EQ(feather.moveAngle, settled) << "no turning from age 200";
}

// Stage 3's and stage 5's flames fade by 0.03 and swell by 0.02 per frame;
// from the sixth update shots pass through and the heroine is safe; the
// 34th update puts them out.
TEST_F(MissileTest, FlamesTurnHarmlessAtTheirSixthUpdateAndGoOutAtTheThirtyFourth) {
  for (const auto& [stage, pattern] : {std::pair{3, 2000}, std::pair{5, 700}}) {
    gMissiles.clear();
    Missile& flame = Spawn(stage, pattern, {0.0f, 0.0f}, 0.0f, AddOwner({}));
    UpdateMissiles();
    EXPECT_FLOAT_EQ(flame.alpha, 0.97f);
    EXPECT_FLOAT_EQ(flame.scale, 1.02f);
    EXPECT_FLOAT_EQ(flame.pos.x, 2.0f);
    Update(4);
    EXPECT_EQ(flame.hittable, 1) << stage;
    UpdateMissiles();
    EXPECT_EQ(flame.hittable, 0) << stage;
    gStars.Clear();
    ClearMissiles();
    EXPECT_EQ(gStars.Count(), 0u) << "a clear pays nothing for a harmless flame";
    Spawn(stage, pattern, {0.0f, 0.0f}, 0.0f, AddOwner({}));
    Update(33);
    EXPECT_EQ(gMissiles.size(), 1u) << stage;
    UpdateMissiles();
    EXPECT_TRUE(gMissiles.empty()) << stage;
  }
}

// The arm brakes by 0.9 for ten frames, homes at 0.015 per frame from age 10
// to 100 and then flies straight.
TEST_F(MissileTest, TheArmBrakesThenHomesFromAgeTenToAHundred) {
  gPlayer.x = -200.0f;
  gPlayer.y = 0.0f;
  Missile& arm = Spawn(4, 100, {0.0f, 0.0f}, 0.0f, AddOwner({}));
  Update(10);
  EXPECT_FLOAT_EQ(arm.moveAngle, 0.0f) << "no turn while braking";
  float expected = 5.0f;
  for (int i = 0; i < 10; ++i) expected *= 0.9f;
  EXPECT_FLOAT_EQ(arm.speed, expected);
  for (int age = 10; age <= 100; ++age) {
    const float before = arm.moveAngle;
    arm.pos = {0.0f, 0.0f};
    UpdateMissiles();
    EXPECT_NEAR(std::fabs(arm.moveAngle - before), 0.015f, 1e-5f) << age;
  }
  EXPECT_FLOAT_EQ(arm.displayAngle, arm.moveAngle);
  const float settled = arm.moveAngle;
  Update(5);
  EXPECT_FLOAT_EQ(arm.moveAngle, settled);
}

// The carrier's speed, bomb period and scatter depend on the difficulty; it
// bombs on its first update at distance 0, then wider as it flies. One
// random draw per bomb.
TEST_F(MissileTest, TheCarrierDropsBombsScatteredWiderAsItFlies) {
  struct Pace {
    int difficulty;
    float speed;
    int period;
    int framesPerPixel;
  };
  const Pace kPaces[] = {{DIFFICULTY_EASY, 4.0f, 10, 10},
                         {DIFFICULTY_NORMAL, 5.0f, 8, 4},
                         {DIFFICULTY_HARD, 6.0f, 5, 2},
                         {DIFFICULTY_SUPER, 7.5f, 5, 2}};
  const int owner = AddOwner({});
  for (const Pace& p : kPaces) {
    gDifficulty = p.difficulty;
    gMissiles.clear();
    gEffects.Clear();
    Missile& carrier = Spawn(4, 500, {0.0f, -300.0f}, MATH_PI_F / 2.0f, owner);
    UpdateMissiles();
    EXPECT_FLOAT_EQ(carrier.speed, p.speed) << p.difficulty;
    ASSERT_EQ(CountEffects(EFFECT_TANK), 1) << p.difficulty;
    EXPECT_FLOAT_EQ(EffectsOf(EFFECT_TANK)[0].pos.y, -300.0f) << "distance 0";
    Update(2 * p.period - 1);
    EXPECT_EQ(CountEffects(EFFECT_TANK), 2) << p.difficulty;
    const Point before = carrier.pos;
    SeedRandom(5);
    const double a = static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F;
    const int next = RandomInt(99);
    SeedRandom(5);
    UpdateMissiles();
    const float r = static_cast<float>(2 * p.period / p.framesPerPixel);
    const Effect bomb = EffectsOf(EFFECT_TANK).back();
    EXPECT_NEAR(bomb.pos.x, before.x + static_cast<float>(std::cos(a)) * r, 1e-3f) << p.difficulty;
    EXPECT_NEAR(bomb.pos.y, before.y + static_cast<float>(std::sin(a)) * r, 1e-3f) << p.difficulty;
    EXPECT_FLOAT_EQ(bomb.angle, MATH_PI_F / 2.0f);
    EXPECT_EQ(RandomInt(99), next) << "one draw per bomb";
  }
}

// Invisible and unshootable, the carrier still pays in a field clear,
// boss damage from its 9999 hit points included.
TEST_F(MissileTest, AFieldClearPaysTheCarrierWithItsFullHitPointsOfLinkDamage) {
  LinkBoss();
  gLinkDamageFactor = 0.5f;
  const Missile& carrier = Spawn(4, 500, {0.0f, 0.0f}, 0.0f, AddOwner({}));
  EXPECT_FLOAT_EQ(carrier.shotShape.radius + carrier.playerShape.radius, 0.0f);
  gStars.Clear();
  ClearMissiles();
  EXPECT_EQ(BossHp(), 100000 - 4999);
  EXPECT_EQ(static_cast<int>(gStars.Count()), KillStars(12));
}

// The homing missile fades in while braking and turning ever more sharply;
// after phase frame 50 it switches to speeding up with a turn that dies
// away; only then does leaving the field blow it up.
TEST_F(MissileTest, TheHomingMissileStaysOffTheFieldUntilItsSecondPhaseThenBlowsUp) {
  ArmBombSounds();
  gPlayer.x = 0.0f;
  gPlayer.y = 200.0f;
  Missile& m = Spawn(4, 2000, {0.0f, 0.0f}, 0.0f, AddOwner({}));
  m.speed = 8.0f;
  UpdateMissiles();
  EXPECT_FLOAT_EQ(m.alpha, 0.05f);
  EXPECT_FLOAT_EQ(m.speed, 7.6f);
  EXPECT_NEAR(m.moveAngle, 0.0f, 1e-6f) << "step 0.1 - 7.6 x 0.025 is below zero";
  m.pos = {400.0f, 0.0f};  // off the field in phase 0
  Update(49);
  ASSERT_EQ(gMissiles.size(), 1u) << "never removed while fading in";
  EXPECT_FLOAT_EQ(m.alpha, 1.0f);
  EXPECT_EQ(m.phase, 0);
  EXPECT_EQ(m.phaseFrames, 50);
  m.pos = {0.0f, 0.0f};
  UpdateMissiles();  // phase frames 50: not yet
  EXPECT_EQ(m.phase, 0);
  const float speed = m.speed;
  UpdateMissiles();  // 51: switches
  EXPECT_EQ(m.phase, 100);
  EXPECT_EQ(m.phaseFrames, 1);
  EXPECT_FLOAT_EQ(m.speed, speed * 0.95f);
  const float before = m.moveAngle;
  UpdateMissiles();  // the second phase: step 0.15 - 1 / 200
  EXPECT_NEAR(std::fabs(m.moveAngle - before), 0.145f, 1e-5f);
  EXPECT_FLOAT_EQ(m.speed, speed * 0.95f + 0.1f);
  m.pos = {0.0f, 299.9f};
  m.moveAngle = MATH_PI_F / 2.0f;
  UpdateMissiles();
  EXPECT_TRUE(gMissiles.empty()) << "past y 300";
  EXPECT_EQ(CountEffects(EFFECT_BLAST_4), 1);
  EXPECT_EQ(gSeCooldown[SE_S4_BOMB], 3);
}

// The picture sequence of each type at a chosen age: (vector, picture) pairs
// in draw order, one scale, and whether the pictures turn with the missile.
TEST_F(MissileTest, LaterStagesDrawTheirTypesFrameByFrame) {
  struct Case {
    int stage;
    int pattern;
    int age;
    std::vector<std::pair<int, int>> pictures;
    float scale;
    bool turned;
  };
  const Case kCases[] = {
      {3, 200, 4, {{6, 1}, {6, 0}}, 0.5f, true},  // knife, even frame: the glint first
      {3, 200, 2, {{6, 0}}, 0.5f, true},
      {3, 300, 12, {{8, 3}, {8, 2}}, 1.0f, true},  // rocket: frame (age / 6) mod 3
      {3, 300, 6, {{8, 1}}, 1.0f, true},
      {3, 310, 48, {{9, 4}, {9, 3}}, 1.0f, false},  // large rocket: frame min(age / 12, 3), upright
      {3, 310, 14, {{9, 1}}, 1.0f, false},
      {3, 600, 5, {{10, 1}}, 1.0f, true},            // feather: two frames
      {4, 100, 8, {{11, 4}, {11, 2}}, 0.85f, true},  // arm: frame (age / 4) mod 4
      {4, 100, 6, {{11, 1}}, 0.85f, true},
      {4, 500, 4, {}, 1.0f, true},  // the carrier is never drawn
  };
  GiveBlankPictures(&gMissileImages, 9);
  const int owner = AddOwner({});
  for (const Case& c : kCases) {
    gMissiles.clear();
    Missile& m = Spawn(c.stage, c.pattern, {10.0f, 20.0f}, 0.5f, owner);
    m.age = c.age;
    const std::vector<RecordedDraw> draws = DrawLast();
    ASSERT_EQ(draws.size(), c.pictures.size()) << c.pattern << " age " << c.age;
    for (size_t i = 0; i < draws.size(); ++i) {
      const auto [vector, picture] = c.pictures[i];
      EXPECT_EQ(draws[i].sprite.texture, MissileTexture(vector, picture))
          << c.pattern << " age " << c.age << " draw " << i;
      EXPECT_NEAR(SpriteWidth(draws[i]), 8.0f * c.scale, 1e-3f) << c.pattern;
      const float turn = std::atan2(draws[i].sprite.cornerY[1] - draws[i].sprite.cornerY[0],
                                    draws[i].sprite.cornerX[1] - draws[i].sprite.cornerX[0]);
      EXPECT_NEAR(turn, c.turned ? 0.5f : 0.0f, 1e-3f) << c.pattern;
      EXPECT_FLOAT_EQ(SpriteCentreX(draws[i]), 410.0f) << c.pattern;
      EXPECT_EQ(draws[i].state.blendMode, BLEND_NONE) << c.pattern;
    }
  }
}

// A flame is drawn additively from the flame effect's pictures, reddening and
// fading with its alpha, at half its scale; the draw restores plain drawing.
TEST_F(MissileTest, FlamesDrawTheFlameEffectsPicturesFadingToRed) {
  GiveBlankPictures(&gEffectImages, 6);
  for (const auto& [stage, pattern] : {std::pair{3, 2000}, std::pair{5, 700}}) {
    gMissiles.clear();
    Missile& flame = Spawn(stage, pattern, {0.0f, 0.0f}, 0.0f, AddOwner({}));
    flame.age = 40;  // picture min(40 / 6, 5) = 5
    flame.alpha = 0.5f;
    flame.scale = 1.4f;
    const std::vector<RecordedDraw> draws = DrawLast();
    ASSERT_EQ(draws.size(), 1u) << stage;
    EXPECT_EQ(draws[0].sprite.texture, TextureOf(gEffectImages[EFFECT_FLAME][5]));
    EXPECT_NEAR(SpriteWidth(draws[0]), 8.0f * 0.7f, 1e-3f);
    EXPECT_EQ(draws[0].state.blendMode, BLEND_ADD);
    EXPECT_EQ(draws[0].state.blendValue, 127);
    EXPECT_EQ(draws[0].state.brightR, 255);
    EXPECT_EQ(draws[0].state.brightG, 127);
    EXPECT_EQ(draws[0].state.brightB, 127);
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    EXPECT_EQ(CurrentDrawState().brightG, 255);
  }
}

// The homing missile: a flickering exhaust (the arm's glow pictures) 32 or
// 40 px behind, then the body faded in by its alpha and a glow on top.
TEST_F(MissileTest, TheHomingMissileDrawsAnExhaustBehindAndItsBodyByItsAlpha) {
  struct Case {
    int age;
    float k;
    std::vector<std::pair<int, int>> pictures;
    std::vector<std::pair<int, int>> blends;
  };
  const Case kCases[] = {
      {4,
       1.0f,
       {{11, 6}, {11, 5}, {13, 4}, {13, 1}, {13, 3}},
       {{BLEND_ADD, 255}, {BLEND_ADD, 255}, {BLEND_ALPHA, 127}, {BLEND_ALPHA, 127}, {BLEND_ADD, 64}}},
      {6,
       1.25f,
       {{11, 6}, {11, 5}, {13, 1}, {13, 3}},
       {{BLEND_ADD, 255}, {BLEND_ADD, 255}, {BLEND_ALPHA, 127}, {BLEND_ADD, 127}}},
  };
  GiveBlankPictures(&gMissileImages, 9);
  for (const Case& c : kCases) {
    gMissiles.clear();
    Missile& m = Spawn(4, 2000, {0.0f, 0.0f}, 0.0f, AddOwner({}));
    m.age = c.age;
    m.alpha = 0.5f;
    gStageIndex = 4;
    const std::vector<RecordedDraw> draws = DrawLast();
    ASSERT_EQ(draws.size(), c.pictures.size()) << c.age;
    for (size_t i = 0; i < draws.size(); ++i) {
      const auto [vector, picture] = c.pictures[i];
      EXPECT_EQ(draws[i].sprite.texture, MissileTexture(vector, picture)) << c.age << " draw " << i;
      EXPECT_EQ(draws[i].state.blendMode, c.blends[i].first) << c.age << " draw " << i;
      EXPECT_EQ(draws[i].state.blendValue, c.blends[i].second) << c.age << " draw " << i;
    }
    EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), 400.0f - 32.0f * c.k);
    EXPECT_NEAR(SpriteWidth(draws[0]), 8.0f * 0.5f * c.k, 1e-3f);
    EXPECT_NEAR(SpriteWidth(draws.back()), 8.0f * 0.75f, 1e-3f);
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  }
}

}  // namespace

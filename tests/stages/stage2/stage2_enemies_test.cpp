// Stage 2's enemies one by one: what each spawn code builds, the rules of
// the wave enemies (crows, butterflies, pots, trees), the mid-boss and its
// apples, the records the boss calls in, the destroy entries and the boss's
// break chain.
#include <cmath>
#include <vector>

#include "play/stage_definition.h"
#include "stage2_fixture.h"
#include "stages/stage2/stage2_weapons.h"

namespace {

using Stage2EnemyTest = Stage2StartedTest;

// A code outside the spawn table builds nothing and names no record: not the
// first one, whose fields a caller would then overwrite, nor one past an
// empty list.
TEST_F(Stage2EnemyTest, ACodeOutsideTheSpawnTableBuildsNothingAndNamesNoRecord) {
  for (int code : {0, 101, 204, 400, 2300, -1}) {
    gEnemies.clear();
    EXPECT_EQ(SpawnStage2Enemy(code), nullptr) << code;
    EXPECT_TRUE(gEnemies.empty()) << code;
    Enemy first = MakeEnemyRecord(NextEnemyId(), 29, 100, 1);
    first.pos = {12.0f, 34.0f};
    AppendEnemy(first);
    const int counter = gStage.enemyIdCounter;
    const int index = Stage2SpawnEnemy(code);
    EXPECT_TRUE(index < 0 || index >= static_cast<int>(gEnemies.size())) << code;
    EXPECT_EQ(SpawnStage2Enemy(code), nullptr) << code;
    ASSERT_EQ(gEnemies.size(), 1u) << code;
    EXPECT_EQ(gEnemies[0].id, first.id);
    EXPECT_EQ(gEnemies[0].pos.x, 12.0f);
    EXPECT_EQ(gStage.enemyIdCounter, counter) << "no id taken";
  }
}

TEST_F(Stage2EnemyTest, EachSpawnCodeBuildsItsRecordsWhereTheStageSays) {
  struct Case {
    int code;
    int row;
    int layer;
    int storedCode;
    bool front;
    uint8_t hittable;
    float scale;
    float speed;
  };
  const Case kCases[] = {
      {S2_CROW, 29, 1, 100, false, 1, 1.0f, 0.0f},
      {S2_BUTTERFLY + 3, 33, 1, 200, false, 1, 1.0f, 0.0f},
      {S2_POT, 34, 0, 500, false, 0, 2.0f, 1.5f},
      {S2_POT_AT_FRONT, 34, 0, 500, true, 0, 2.0f, 1.5f},
      {S2_POT_SHOOTABLE, 35, 0, 500, false, 0, 2.0f, 1.5f},
      {S2_TREE, 36, 0, 600, false, 1, 1.0f, 0.5f},
      {S2_APPLE, 39, 2, 950, false, 1, 1.0f, 0.0f},
      {S2_BOSS, 42, 1, 1000, true, 0, 1.0f, 0.0f},
      {S2_THORN, 43, 1, 2000, false, 0, 1.0f, 0.0f},
      {S2_VINE, 44, 0, 2050, false, 0, 1.0f, 0.0f},
      {S2_SPINNING_FLOWER, 45, 1, 2100, false, 1, 1.0f, 0.0f},
      {S2_LARGE_FLOWER, 46, 1, 2200, false, 1, 1.0f, 0.0f},
      {S2_PETAL, 47, 1, 3000, false, 1, 1.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    const int index = SpawnBesideOneRecord(29, c.code);
    EXPECT_EQ(index, c.front ? 0 : 1) << c.code;
    const Enemy& e = gEnemies[static_cast<size_t>(index)];
    ExpectBuiltAs(e, c.code, c.row, c.layer, c.storedCode, c.hittable);
    EXPECT_FLOAT_EQ(e.scale, c.scale) << c.code;
    EXPECT_FLOAT_EQ(e.speed, c.speed) << c.code;
    if (c.code == S2_BOSS) {
      EXPECT_EQ(e.id, ENEMY_ID_BOSS);
      EXPECT_EQ(e.gaugePlace, 1);
      EXPECT_EQ(e.gaugeAlways, 1);
    }
  }
  EXPECT_EQ(Stage2SpawnEnemy(400), ENEMY_SPAWN_NONE) << "an unknown code builds nothing";
  EXPECT_EQ(gEnemies.size(), 2u);

  gEnemies.clear();
  EXPECT_EQ(Stage2SpawnEnemy(S2_MID_BOSS), 0);
  ASSERT_EQ(gEnemies.size(), 2u);
  const Enemy& tree = gEnemies[0];
  const Enemy& crown = gEnemies[1];
  EXPECT_EQ(tree.id, ENEMY_ID_BOSS);
  EXPECT_EQ(tree.armoured, 1);
  EXPECT_EQ(tree.gaugePlace, 2);
  EXPECT_EQ(tree.childIds[0], crown.id);
  EXPECT_EQ(crown.type, 38);
  EXPECT_EQ(crown.layer, 2);
  EXPECT_EQ(crown.parentId, ENEMY_ID_BOSS);
  EXPECT_EQ(crown.hittable, 0);
}

// Code 150 hovers after 70 frames, fires at hover frames 10, 40 and 70,
// then flies on at speed 3 and leaves after 100 frames without reward.
TEST_F(Stage2EnemyTest, ACrowFromTheSideHoversFiresThriceAndLeavesWithoutReward) {
  Enemy& crow = Spawn(S2_CROW, {300.0f, -200.0f});
  crow.code = S2_CROW_FROM_SIDE;
  crow.baseAngle = crow.angle = -MATH_PI_F;
  const int id = crow.id;
  Frames(71);
  EXPECT_EQ(crow.state, 10);
  int volleys = 0;
  for (int f = 0; f < 100; ++f) {
    const size_t before = gEnemyBullets.Count();
    Frames(1);
    volleys += gEnemyBullets.Count() > before ? 1 : 0;
  }
  EXPECT_EQ(volleys, 3);
  EXPECT_EQ(crow.state, 9);
  crow.pos = {200.0f, -100.0f};  // kept on the field for its last 100 frames
  const Point at = crow.pos;
  Frames(1);
  EXPECT_NEAR(at.x - crow.pos.x, 3.0f, 1e-3f) << "on along its heading at speed 3";
  const int score = gPlayer.stageScore;
  Frames(98);
  EXPECT_NE(FindEnemyById(id), nullptr);
  Frames(1);
  EXPECT_EQ(FindEnemyById(id), nullptr);
  EXPECT_EQ(gPlayer.stageScore, score);
}

// Hovering crows fire on the hover frames 10, 40 and 70: the hover ends at
// frame 100 before a fourth volley, and a circle crow's at 50 after two.
TEST_F(Stage2EnemyTest, HoveringCrowsFireOnTheirHoverFramesOnly) {
  struct Case {
    int code;
    std::vector<int> frames;
  };
  const Case kCases[] = {{S2_CROW, {10, 40}}, {S2_CROW_FROM_SIDE, {10, 40, 70}}, {S2_CROW_FROM_BELOW, {10, 40, 70}}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    Enemy& crow = Spawn(S2_CROW, {0.0f, -200.0f});
    crow.code = c.code;
    crow.state = 10;
    crow.stateFrame = 0;
    crow.speed = 0.0f;
    std::vector<int> fired;
    for (int f = 0; f <= 100 && crow.state == 10; ++f) {
      const int frame = crow.stateFrame;
      const size_t before = gEnemyBullets.Count();
      Frames(1);
      if (gEnemyBullets.Count() > before) fired.push_back(frame);
    }
    EXPECT_EQ(fired, c.frames) << c.code;
    EXPECT_EQ(crow.state, 9) << c.code;
  }
}

TEST_F(Stage2EnemyTest, ACircleCrowTurnsByItsSideForTwoHundredFramesThenFiresTwice) {
  for (uint8_t side : {0, 1}) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    Enemy& crow = Spawn(S2_CROW, {-100.0f, 0.0f});
    crow.baseAngle = 1.2f;
    crow.side = side;
    Frames(10);
    EXPECT_NEAR(crow.baseAngle, 1.2f + (side == 0 ? -0.21f : 0.21f), 1e-4f);
    EXPECT_FLOAT_EQ(crow.angle, crow.baseAngle);
    EXPECT_EQ(crow.state, 0);
    crow.stateFrame = 199;
    Frames(2);
    EXPECT_EQ(crow.state, 10) << "its arrival ends at frame 200";
    crow.pos = {0.0f, -100.0f};
    int volleys = 0;
    for (int f = 0; f < 50; ++f) {
      const size_t before = gEnemyBullets.Count();
      Frames(1);
      volleys += gEnemyBullets.Count() > before ? 1 : 0;
    }
    EXPECT_EQ(volleys, 2);
    EXPECT_EQ(crow.state, 9);
  }
}

TEST_F(Stage2EnemyTest, AButterflyOfCode203FiresItsColoursPatternLeavesItsAfterImagesAndGoesAt250) {
  Enemy& b = Spawn(S2_BUTTERFLY + 3, {0.0f, -200.0f});
  b.speed = 8.0f;
  const int id = b.id;
  Frames(40);
  EXPECT_EQ(BulletsOf(200), 0);
  Frames(1);
  ASSERT_GT(BulletsOf(200), 0) << "stored under the family's id";
  const int colour = gEnemyBullets[0].color;
  const Point origin = {0.0f, 0.0f};
  Stage2FireBulletPattern(203, &origin, 0.0f, 0.0f, &b);
  EXPECT_EQ(gEnemyBullets[gEnemyBullets.Count() - 1].color, colour) << "pattern 203's colour";
  EXPECT_GT(EffectsOf(EFFECT_BUTTERFLY + 3), 0);
  EXPECT_EQ(EffectsOf(EFFECT_BUTTERFLY), 0);
  Frames(209);
  EXPECT_NE(FindEnemyById(id), nullptr);
  Frames(1);
  EXPECT_EQ(FindEnemyById(id), nullptr);
}

// Placed with state frame 100, a pot fades in from double size over 20
// frames, and only then falls and hurts; a shootable pot on Super fires
// straight down on its very first frame.
TEST_F(Stage2EnemyTest, APotDropsInOverTwentyFramesThenFallsAndHurts) {
  gRun.difficulty = DIFFICULTY_SUPER;
  Enemy& pot = Spawn(S2_POT_SHOOTABLE, {0.0f, -300.0f});
  pot.stateFrame = 100;
  pot.speed = 0.75f;
  Frames(1);
  EXPECT_GT(BulletsOf(550), 0) << "fired while still invisible";
  EXPECT_EQ(pot.hittable, 0);
  Frames(18);
  EXPECT_EQ(pot.state, 0);
  EXPECT_FLOAT_EQ(pot.pos.y, -300.0f);
  EXPECT_EQ(gHitZones.Count(), 0u);
  Frames(1);
  EXPECT_EQ(pot.state, 10);
  EXPECT_FLOAT_EQ(pot.scale, 1.0f);
  EXPECT_EQ(pot.hittable, 1);
  EXPECT_FLOAT_EQ(pot.pos.y, -299.25f);
  EXPECT_EQ(gHitZones.Count(), 1u);

  Enemy& plain = Spawn(S2_POT, {100.0f, -300.0f});
  plain.stateFrame = 100;
  Frames(20);
  EXPECT_EQ(plain.state, 10);
  EXPECT_EQ(plain.hittable, 0) << "codes 500 and 510 can never be shot";
}

// Apples on Super from state frame 150 every 25 frames (at 160, 185, ...)
// above y 200; on Easy every 50 and only above y 100. The armour falls at 400.
TEST_F(Stage2EnemyTest, ATreeThrowsApplesByDifficultyAndLosesItsArmourAt400) {
  struct Case {
    int difficulty;
    float y;
    int thrown;  // in state frames 0..300
  };
  const Case kCases[] = {{DIFFICULTY_SUPER, 199.0f, 6}, {DIFFICULTY_EASY, 199.0f, 0}, {DIFFICULTY_EASY, 20.0f, 3}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gMissiles.clear();
    gRun.difficulty = c.difficulty;
    Enemy& tree = Spawn(S2_TREE, {0.0f, c.y});
    tree.speed = 0.0f;
    int thrown = 0;
    for (int f = 0; f <= 300; ++f) {
      const size_t before = gMissiles.size();
      Frames(1);
      thrown += gMissiles.size() > before ? 1 : 0;
    }
    EXPECT_EQ(thrown, c.thrown) << c.difficulty << " at y " << c.y;
    Frames(99);
    EXPECT_EQ(tree.armoured, 1);
    Frames(1);
    EXPECT_EQ(tree.armoured, 0);
  }
}

// The feathers of a crow's death fly at right angles to the line to the heroine.
TEST_F(Stage2EnemyTest, AKilledCrowReleasesFeathersByDifficulty) {
  struct Case {
    int difficulty;
    size_t feathers;
  };
  for (const Case& c :
       {Case{DIFFICULTY_EASY, 2}, Case{DIFFICULTY_NORMAL, 4}, Case{DIFFICULTY_HARD, 6}, Case{DIFFICULTY_SUPER, 6}}) {
    gEnemies.clear();
    gMissiles.clear();
    gRun.difficulty = c.difficulty;
    Enemy& crow = Spawn(S2_CROW, {gPlayer.x, gPlayer.y - 200.0f});
    EXPECT_TRUE(Stage2DestroyEnemy(&crow, DESTROY_KILLED));
    EXPECT_EQ(gMissiles.size(), c.feathers) << c.difficulty;
  }
}

// The mid-boss's death sets the kill flag; its crown goes with it, unpaid.
TEST_F(Stage2EnemyTest, KillingTheMidBossSetsTheKillFlagAndTakesTheCrown) {
  Spawn(S2_MID_BOSS, {0.0f, -250.0f});
  Frames(1);
  gStage.bossKilled = 0;
  EXPECT_TRUE(Stage2DestroyEnemy(&gEnemies[0], DESTROY_KILLED));
  EXPECT_EQ(gStage.bossKilled, 1);
  EraseEnemyAt(0);
  gStars.Clear();
  RemoveOrphanParts();
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(gStars.Count(), 0u);
}

TEST_F(Stage2EnemyTest, TheMidBossSinksSwaysWithTheSectionFrameAndDropsItsArmourAt1000) {
  gRun.difficulty = DIFFICULTY_SUPER;
  Enemy& tree = Spawn(S2_MID_BOSS, {0.0f, -650.0f});
  gStage.sectionFrame = 101;
  Frames(1);
  EXPECT_NEAR(tree.pos.x, 125.0f * std::sin(MATH_TWO_PI_F * 101.0f / 600.0f - MATH_PI_F / 2.0f), 1e-3f);
  EXPECT_FLOAT_EQ(tree.pos.y, -649.0f);
  Frames(599);
  EXPECT_FLOAT_EQ(tree.pos.y, -250.0f) << "it stops at -250";
  EXPECT_GT(CountCode(S2_APPLE), 0);
  Frames(400);
  EXPECT_EQ(tree.armoured, 1);
  Frames(1);
  EXPECT_EQ(tree.armoured, 0);
}

// An apple rises, turns and falls; it fires its ring at frame 150 and leaves below 350.
TEST_F(Stage2EnemyTest, AThrownAppleFiresItsRingAtFrame150AndLeavesBelow350) {
  Enemy& apple = Spawn(S2_APPLE, {0.0f, -250.0f});
  apple.auxValue = -3.0f;
  apple.speed = 1.0f;
  const int id = apple.id;
  Frames(150);
  EXPECT_EQ(BulletsOf(900), 0);
  EXPECT_LT(apple.pos.y, -250.0f + 150.0f);
  Frames(1);
  EXPECT_GT(BulletsOf(900), 0);
  for (int f = 0; f < 400 && FindEnemyById(id) != nullptr; ++f) {
    EXPECT_LE(apple.pos.y, 350.0f + 20.0f);
    Frames(1);
  }
  EXPECT_EQ(FindEnemyById(id), nullptr);
}

// A thorn waits 100 frames under its sign, weaves up at 4 px per frame
// leaving a vine, stops above -260, and 200 frames later it and its vine are gone.
TEST_F(Stage2EnemyTest, AThornWaitsClimbsStopsAndTakesItsVineWithIt) {
  CallThornFromBelow(0.0f);
  ASSERT_EQ(CountCode(S2_THORN), 1);
  Enemy& thorn = gEnemies[0];
  EXPECT_EQ(EffectsOf(EFFECT_CAUTION_SHORT), 1);
  Frames(100);
  EXPECT_FLOAT_EQ(thorn.pos.y, 300.0f);
  EXPECT_EQ(thorn.hittable, 0);
  Frames(1);
  EXPECT_EQ(thorn.state, 1);
  EXPECT_EQ(thorn.hittable, 1);
  int climb = 0;
  while (thorn.state == 1 && climb < 400) {
    Frames(1);
    ++climb;
  }
  EXPECT_EQ(thorn.state, 2);
  EXPECT_LT(thorn.pos.y, -260.0f);
  EXPECT_GT(thorn.pos.y, -300.0f);
  EXPECT_GT(CountCode(S2_VINE), 10);
  EXPECT_GT(BulletsOf(2000), 0) << "it fired sideways on the way";
  const int rings = EffectsOf(EFFECT_RING_SMALL);
  Frames(200);
  EXPECT_EQ(CountCode(S2_THORN), 0);
  const int vines = CountCode(S2_VINE);
  Frames(1);
  EXPECT_EQ(CountCode(S2_VINE), 0);
  EXPECT_GE(EffectsOf(EFFECT_RING_SMALL), rings + vines) << "each segment showed a small ring";
}

TEST_F(Stage2EnemyTest, ASpinningFlowerBouncesOffTheSideWalls) {
  Enemy& flower = Spawn(S2_SPINNING_FLOWER, {240.0f, -200.0f});
  flower.speed = 2.5f;
  flower.baseAngle = flower.angle = 0.6283185f;
  flower.side = 1;
  Frames(5);
  EXPECT_LE(flower.pos.x, 250.0f);
  EXPECT_NEAR(flower.baseAngle, -MATH_PI_F - 0.6283185f, 1e-4f);
  EXPECT_GT(BulletsOf(2100), 0);
}

// Petals slow for 30 frames, drift, then from frame 200 speed up and fire
// two widening fans (frames 200..224 on Super); off the field they go.
TEST_F(Stage2EnemyTest, APetalDriftsThenFiresItsFansAndLeavesTheField) {
  gRun.difficulty = DIFFICULTY_SUPER;
  Enemy& petal = Spawn(S2_PETAL, {0.0f, -100.0f});
  petal.speed = 6.0f;
  petal.auxValue = 1.0f;
  petal.hittable = 0;
  const int id = petal.id;
  Frames(31);
  EXPECT_NEAR(petal.speed, 6.0f * std::pow(0.9f, 31.0f), 1e-3f);
  Frames(169);
  EXPECT_EQ(BulletsOf(3000), 0);
  EXPECT_EQ(petal.hittable, 0);
  Frames(25);
  EXPECT_EQ(petal.hittable, 1);
  EXPECT_EQ(BulletsOf(3000), 2 * 13) << "two shots on each even frame of 200..224";
  for (int f = 0; f < 2000 && FindEnemyById(id) != nullptr; ++f) Frames(1);
  EXPECT_EQ(FindEnemyById(id), nullptr);
}

// A broken form gets the next code and hit points and stays; the third dies.
TEST_F(Stage2EnemyTest, TheBossBreaksIntoItsNextFormsThenDies) {
  Enemy& boss = Spawn(S2_BOSS, {0.0f, -150.0f});
  boss.code = S2_BOSS_FIRST;
  boss.state = 10;
  boss.armoured = 0;
  const struct {
    int code;
    int hp;
  } kChain[] = {{S2_BOSS_SECOND, 7000}, {S2_BOSS_THIRD, 5000}};
  for (const auto& next : kChain) {
    gStage.bossFormBroken = 0;
    EXPECT_FALSE(Stage2DestroyEnemy(&boss, DESTROY_KILLED));
    EXPECT_EQ(boss.code, next.code);
    EXPECT_EQ(boss.hp, next.hp);
    EXPECT_EQ(boss.maxHp, next.hp);
    EXPECT_EQ(boss.state, 0);
    EXPECT_EQ(boss.hittable, 0);
    EXPECT_EQ(gStage.bossFormBroken, 1);
    EXPECT_EQ(gStage.bossKilled, 0);
  }
  EXPECT_TRUE(Stage2DestroyEnemy(&boss, DESTROY_KILLED));
  EXPECT_EQ(gStage.bossKilled, 1);
}

// The second form on Easy never sends a large flower beyond x = +-225.
TEST_F(Stage2EnemyTest, TheSecondFormOnEasyKeepsItsLargeFlowersWithin225) {
  gRun.difficulty = DIFFICULTY_EASY;
  Enemy& boss = Spawn(S2_BOSS, {200.0f, -150.0f});
  boss.code = S2_BOSS_SECOND;
  boss.state = 110;
  boss.stateFrame = 50;
  boss.speed = 0.0f;
  for (int drop = 0; drop < 6; ++drop) {
    gStage.sectionFrame = 200 * drop;
    Frames(1);
    boss.pos.x = drop % 2 == 0 ? 200.0f : -200.0f;
  }
  EXPECT_EQ(CountCode(S2_LARGE_FLOWER), 6);
  for (const Enemy& e : gEnemies) {
    if (e.code != S2_LARGE_FLOWER) continue;
    const float stepsLeft = static_cast<float>(100 - e.stateFrame);
    const float targetX = e.pos.x + stepsLeft * e.speed * std::cos(e.baseAngle);
    EXPECT_LE(std::fabs(targetX), 225.0f + 1e-2f);
  }
}

}  // namespace

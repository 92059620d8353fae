// Stage 1's enemies one by one: what each spawn code builds, and the
// behaviours whose rules are easy to get wrong (the train and its cars, the
// rails' late payout, the signals' silence while the heroine stands still,
// the blocks' stacking, the chicks, the discs, the destroy entries).
#include <vector>

#include "play/stage_definition.h"
#include "stage1_fixture.h"

namespace {

using Stage1EnemyTest = Stage1StartedTest;

TEST_F(Stage1EnemyTest, EachSpawnCodeBuildsItsRecordsWhereTheStageSays) {
  struct Case {
    int code;
    int row;
    int layer;
    int storedCode;
    bool front;
    uint8_t hittable;
  };
  const Case kCases[] = {
      {S1_CHICKEN, 9, 1, 100, false, 1},     {S1_BIG_CHICKEN, 10, 2, 200, true, 1},
      {S1_RAIL, 22, 0, 450, false, 0},       {S1_SIGNAL, 23, 2, 500, false, 0},
      {S1_CHICK, 11, 1, 2100, false, 1},     {S1_CHICK_AT_FRONT, 11, 1, 2100, true, 1},
      {S1_BLOCK + 2, 26, 1, 3000, false, 1}, {S1_DISC, 28, 1, 3100, false, 1},
      {S1_BOSS, 8, 1, 1000, true, 1},
  };
  for (const Case& c : kCases) {
    const int index = SpawnBesideOneRecord(9, c.code);
    EXPECT_EQ(index, c.front ? 0 : 1) << c.code;
    ExpectBuiltAs(gEnemies[static_cast<size_t>(index)], c.code, c.row, c.layer, c.storedCode, c.hittable);
  }
  EXPECT_EQ(gEnemies[0].id, ENEMY_ID_BOSS);
  EXPECT_EQ(gEnemies[0].gaugeAlways, 1);
  EXPECT_EQ(Stage1SpawnEnemy(410), ENEMY_SPAWN_NONE) << "cars come only with their engine";
  const Enemy& signal = Spawn(S1_SIGNAL, {});
  EXPECT_EQ(signal.armoured, 1);
  EXPECT_FLOAT_EQ(signal.angle, 0.0f);
  EXPECT_FLOAT_EQ(Spawn(S1_RAIL, {}).alpha, 0.0f);
}

// Engine and four cars at the front, each car hanging 100 px behind the
// record before it; they share a group key.
TEST_F(Stage1EnemyTest, ATrainIsAnEngineAndFourChainedCarsAtTheFront) {
  for (int code : {S1_TRAIN_FROM_LEFT, S1_TRAIN_FROM_RIGHT}) {
    gEnemies.clear();
    AppendEnemy(MakeEnemyRecord(NextEnemyId(), 9, 100, 1));
    EXPECT_EQ(Stage1SpawnEnemy(code), 0);
    ASSERT_EQ(gEnemies.size(), 6u);
    const Enemy& engine = gEnemies[0];
    EXPECT_EQ(engine.code, S1_TRAIN_FROM_LEFT);
    EXPECT_EQ(engine.side, code == S1_TRAIN_FROM_LEFT ? 0 : 1);
    for (int k = 1; k <= 4; ++k) {
      const Enemy& car = gEnemies[static_cast<size_t>(k)];
      EXPECT_EQ(car.code, S1_TRAIN_CAR);
      EXPECT_EQ(car.parentId, gEnemies[static_cast<size_t>(k - 1)].id);
      EXPECT_EQ(gEnemies[static_cast<size_t>(k - 1)].childIds[0], car.id);
      EXPECT_EQ(car.groupKey, engine.groupKey);
      EXPECT_EQ(car.hittable, 0);
    }
    gEnemies[0].pos = {0.0f, -100.0f};
    UpdateEnemies();
    const float behind = code == S1_TRAIN_FROM_LEFT ? -100.0f : 100.0f;
    EXPECT_NEAR(gEnemies[1].pos.x - gEnemies[0].pos.x, behind, 1e-3f);
    EXPECT_NEAR(gEnemies[4].pos.x - gEnemies[0].pos.x, 4.0f * behind, 1e-3f);
  }
}

// The cars wake at the engine's frame 110 and fire; they vanish with the
// engine, without reward, when it drives off.
TEST_F(Stage1EnemyTest, TrainCarsWakeAtFrame110AndLeaveWithTheirEngine) {
  Spawn(S1_TRAIN_FROM_LEFT, {-400.0f, -230.0f});
  Frames(111);
  EXPECT_EQ(gEnemies[1].hittable, 1);
  EXPECT_EQ(gEnemies[1].partMode, 5);
  EXPECT_EQ(gEnemies[0].hittable, 0) << "the engine wakes at 200";
  Frames(100);
  EXPECT_EQ(gEnemies[0].hittable, 1);
  EXPECT_GT(gEnemyBullets.Count(), 0u) << "the cars fired";
  const int score = gPlayer.stageScore;
  gStars.Clear();
  // The engine has fired through frames 1..10 of its 400; then 250 of driving off.
  Frames(390 + 249);
  EXPECT_EQ(CountCode(S1_TRAIN_FROM_LEFT), 1);
  Frames(1);
  EXPECT_EQ(CountCode(S1_TRAIN_CAR), 0);
  EXPECT_EQ(CountCode(S1_TRAIN_FROM_LEFT), 0);
  EXPECT_EQ(gStars.Count(), 0u);
  EXPECT_EQ(gPlayer.stageScore, score);
}

TEST_F(Stage1EnemyTest, AChickenDivesFiresFeathersAndLeavesAfterItsThreeStates) {
  gRun.difficulty = DIFFICULTY_HARD;
  Enemy& chicken = Spawn(S1_CHICKEN, {-100.0f, -360.0f});
  chicken.speed = 9.0f;
  const int id = chicken.id;
  Frames(51);
  EXPECT_EQ(chicken.state, 10);
  Frames(2);  // frame 1 of state 10: one feather and the fan (six almonds on Hard)
  EXPECT_EQ(gMissiles.size(), 1u);
  EXPECT_EQ(gEnemyBullets.Count(), 6u);
  EXPECT_EQ(FindEnemyById(id)->side, 0);
  Frames(40);
  EXPECT_EQ(gMissiles.size(), 2u) << "every 40 frames on Hard";
  Frames(200 + 100 - 43);
  EXPECT_NE(FindEnemyById(id), nullptr);
  Frames(3);
  EXPECT_EQ(FindEnemyById(id), nullptr) << "gone at frame 100 of its climb";
}

// A big chicken in its volley state, by difficulty: a volley every P frames
// (200 on Easy and Normal, 160 on Hard and Super) of K feather pairs, five
// frames apart from the volley's start, then at its frame 70 a fan of
// pattern 200 (seven almonds a call) of 5, 7, 7 and 9 calls.
TEST_F(Stage1EnemyTest, ABigChickensVolleysComeByTheirDifficultysPeriod) {
  struct Case {
    int difficulty;
    std::vector<int> fans;  // the state frames whose update fired a fan
    int almondsPerFan;
    size_t feathers;  // over 400 updates
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, {70, 270}, 35, 24},
      {DIFFICULTY_NORMAL, {70, 270}, 49, 32},
      {DIFFICULTY_HARD, {70, 230, 390}, 49, 48},
      {DIFFICULTY_SUPER, {70, 230, 390}, 63, 54},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gMissiles.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Enemy& big = Spawn(S1_BIG_CHICKEN, {0.0f, -100.0f});
    big.state = 10;
    big.stateFrame = 0;
    std::vector<int> fans;
    for (int i = 0; i < 400; ++i) {
      const int frame = big.stateFrame;
      const size_t before = gEnemyBullets.Count();
      Steps();
      if (gEnemyBullets.Count() == before) continue;
      fans.push_back(frame);
      EXPECT_EQ(static_cast<int>(gEnemyBullets.Count() - before), c.almondsPerFan) << c.difficulty;
    }
    EXPECT_EQ(fans, c.fans) << c.difficulty;
    EXPECT_EQ(gMissiles.size(), c.feathers) << c.difficulty;
  }
}

TEST_F(Stage1EnemyTest, SignalsFireOnlyWhileTheHeroineMoves) {
  gRun.difficulty = DIFFICULTY_SUPER;
  Enemy& signal = Spawn(S1_SIGNAL, {-360.0f, -180.0f});
  Frames(101);
  EXPECT_EQ(signal.hittable, 1);
  EXPECT_FLOAT_EQ(signal.pos.x, -360.0f + 2.0f * 101.0f);
  signal.state = 30;
  signal.stateFrame = 0;
  gPlayer.moving = 0;
  Frames(150);
  EXPECT_EQ(gEnemyBullets.Count(), 0u) << "standing still silences it";
  gPlayer.moving = 1;
  Frames(20);
  EXPECT_GT(gEnemyBullets.Count(), 0u);
}

// A rail cannot be hit; 100 frames after its engine is gone it pays its
// full reward and one burst star.
TEST_F(Stage1EnemyTest, ARailPaysOutAHundredFramesAfterItsTrainHasGone) {
  Enemy& engine = Spawn(S1_TRAIN_FROM_LEFT, {0.0f, 0.0f});
  const int engineId = engine.id;
  Enemy& rail = Spawn(S1_RAIL, {32.0f, 0.0f});
  rail.linkId = engineId;
  const int railId = rail.id;
  Frames(25);
  EXPECT_FLOAT_EQ(FindEnemyById(railId)->alpha, 1.0f);
  EraseEnemyAt(FindEnemyIndexById(engineId));
  gStars.Clear();
  Frames(100);
  EXPECT_NE(FindEnemyById(railId), nullptr);
  Frames(3);
  EXPECT_EQ(FindEnemyById(railId), nullptr);
  int burst = 0;
  for (const Star& star : gStars) burst += star.kind == STAR_BURST ? 1 : 0;
  EXPECT_GE(burst, 1);
}

// Blocks drop, land on the floor or on another block, and fall again when
// the block under them goes.
TEST_F(Stage1EnemyTest, BlocksStackAndFallAgainWhenTheirSupportGoes) {
  Enemy& bottom = Spawn(S1_BLOCK, {0.0f, 200.0f});
  Frames(60);
  EXPECT_EQ(bottom.state, 200);
  EXPECT_FLOAT_EQ(bottom.pos.y, 280.0f);
  EXPECT_GT(gEnemyBullets.Count(), 0u) << "a landing scatters bullets";
  Enemy& top = Spawn(S1_BLOCK + 1, {10.0f, 150.0f});
  Frames(60);
  EXPECT_EQ(top.state, 100);
  EXPECT_EQ(top.linkId, bottom.id);
  EXPECT_FLOAT_EQ(top.pos.y, 280.0f - 35.0f);
  EraseEnemyAt(FindEnemyIndexById(bottom.id));
  Frames(5);
  EXPECT_EQ(top.state, 0) << "its support is gone";
  Frames(60);
  EXPECT_EQ(top.state, 200);
  EXPECT_FLOAT_EQ(top.pos.y, 280.0f);
  EXPECT_EQ(gHitZones.Count(), 1u) << "a block's own zone, every frame";
}

TEST_F(Stage1EnemyTest, ADiscSpinsOutPushingItsZoneAndLeavesAtTheEdge) {
  Enemy& disc = Spawn(S1_DISC, {0.0f, 0.0f});
  disc.speed = 5.0f;
  disc.auxValue = 0.1f;
  const int id = disc.id;
  Frames(1);
  ASSERT_EQ(gHitZones.Count(), 1u);
  EXPECT_FLOAT_EQ(gHitZones[0].shape.radius, 30.0f);
  Frames(10);
  EXPECT_EQ(gEnemyBullets.Count(), 2u) << "its side shots at frame 10 (Normal)";
  Frames(2000);
  EXPECT_EQ(FindEnemyById(id), nullptr);
}

// A falling chick turns hittable once on the field and leaves when off it again.
TEST_F(Stage1EnemyTest, AFallingChickIsHittableOnlyOnTheField) {
  Enemy& chick = Spawn(S1_CHICK, {0.0f, -500.0f});
  chick.code = S1_FALLING_CHICK;
  chick.hittable = 0;
  chick.baseAngle = MATH_PI_F / 2.0f;
  chick.speed = 5.0f;
  const int id = chick.id;
  Frames(20);
  EXPECT_EQ(chick.hittable, 0);
  Frames(20);
  EXPECT_EQ(chick.hittable, 1);
  Frames(200);
  EXPECT_EQ(FindEnemyById(id), nullptr);
}

TEST_F(Stage1EnemyTest, DestroyEntriesShowTheirEffectsAndPayTheKill) {
  Enemy& rail = Spawn(S1_RAIL, {0.0f, 0.0f});
  gStars.Clear();
  EXPECT_TRUE(Stage1DestroyEnemy(&rail, DESTROY_KILLED));
  EXPECT_EQ(gStars.Back().kind, STAR_BURST);
  EXPECT_FLOAT_EQ(gStars.Back().vel.y, -4.0f);

  const Point at = {0.0f, 0.0f};
  SpawnEffect(EFFECT_SPAWN_SCATTER, 7, 0.0f, &at, 0, 0);
  SpawnGiantChick();
  Enemy* body = FindEnemyByType(S1_ROW_GIANT_BODY);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(Stage1DestroyEnemy(body, DESTROY_KILLED));
  int scatter = 0;
  for (const Effect& e : gEffects) scatter += e.type == EFFECT_SPAWN_SCATTER ? 1 : 0;
  EXPECT_EQ(scatter, 0) << "the scatter spawners end with the body";

  Enemy& big = Spawn(S1_BIG_CHICKEN, {0.0f, 0.0f});
  gEffects.Clear();
  EXPECT_TRUE(Stage1DestroyEnemy(&big, DESTROY_KILLED));
  int large = 0;
  for (const Effect& e : gEffects) large += e.type == EFFECT_EXPLOSION_LARGE ? 1 : 0;
  EXPECT_EQ(large, 8);
  EXPECT_EQ(gScreenShake.active, 1);
}

}  // namespace

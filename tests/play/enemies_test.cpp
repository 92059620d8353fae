/*
 * Checks the enemy container and the code around it: spawning and indices, the per-frame update
 * loop driven by stage 0's callbacks, searches, the stars a kill pays, boss link damage, orphaned
 * parts, capturing units, layered drawing and the type table. Stage 0's callbacks are replaced per
 * case with the recording functions defined here, which log codes into gUpdatedCodes and
 * gDestroyedCodes. Stars are read back through StarKinds.
 */
#include <algorithm>
#include <vector>

#include "play/enemy_types.h"
#include "play/stage_definition.h"
#include "play_core_fixture.h"

namespace {

// The records every scripted callback below sees, in call order.
std::vector<int> gUpdatedCodes;
// Each entry is code * 10 + cause, so code 2 destroyed with cause 1 logs 21.
std::vector<int> gDestroyedCodes;

class EnemiesTest : public PlayCoreTest {
 protected:
  // Each case starts with a fresh stage and empty logs. Callbacks set on stage 0 remain whatever
  // the case sets.
  void SetUp() override {
    PlayCoreTest::SetUp();
    StartStage();
    gUpdatedCodes.clear();
    gDestroyedCodes.clear();
  }

  static int Add(int id, int code, int parentId = 0) {
    // A type 3 record on layer 1 with the given code. The returned index is the one AppendEnemy
    // gives.
    Enemy e = MakeEnemyRecord(id, 3, code, 1);
    e.parentId = parentId;
    return AppendEnemy(e);
  }

  static std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Enemy& e : gEnemies) codes.push_back(e.code);
    return codes;
  }

  static int Count(int kind) {
    const std::vector<int> kinds = StarKinds();
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
};

bool RecordingDestroy(Enemy* e, DestroyCause cause) {
  // Logs the record, then pays the kill through AwardEnemyKill, so rewards stay as they would be,
  // and keeps the destroy going by returning true.
  gDestroyedCodes.push_back(e->code * 10 + cause);
  AwardEnemyKill(e, cause);
  return true;
}

// ---- spawning and index rules --------------------------------------------------

TEST_F(EnemiesTest, AppendReturnsTheFirstNewIndexAndFrontInsertionReturnsZero) {
  Add(NextEnemyId(), 1);
  Add(NextEnemyId(), 2);
  const int group = TestStageSpawnEnemy(100);  // five records appended
  // Two records come first, so the appended group of five begins at index 2.
  EXPECT_EQ(group, 2);
  ASSERT_EQ(gEnemies.size(), 7u);
  EXPECT_EQ(gEnemies[2].code, 100);
  // The front insertion shifts every record by one, so the group's first record moves from 2 to 3,
  // and a search by id follows it.
  EXPECT_EQ(TestStageSpawnEnemy(200), 0);  // inserted at the front: every index shifts
  EXPECT_EQ(gEnemies[0].code, 200);
  EXPECT_EQ(gEnemies[3].code, 100);
  EXPECT_EQ(FindEnemyIndexById(gEnemies[3].id), 3);
  // An unknown code returns ENEMY_SPAWN_NONE and adds nothing: the size stays 7 + 1.
  EXPECT_EQ(TestStageSpawnEnemy(999), ENEMY_SPAWN_NONE);
  EXPECT_EQ(gEnemies.size(), 8u);
}

TEST_F(EnemiesTest, IdsAndGroupKeysCountFrom101AndTheBossTakes11) {
  TestStageSpawnEnemy(100);
  TestStageSpawnEnemy(1000);
  std::vector<int> ids;
  for (const Enemy& e : gEnemies) ids.push_back(e.id);
  // The boss record, at the front, takes id 11; the group of five takes 101 to 105.
  EXPECT_EQ(ids, (std::vector<int>{11, 101, 102, 103, 104, 105}));
  EXPECT_EQ(NextEnemyGroupKey(), 101);
}

TEST_F(EnemiesTest, ARecordKeepsItsAddressWhenTheContainerGrowsAtEitherEnd) {
  Add(NextEnemyId(), 1);
  Enemy* first = &gEnemies[0];
  // 500 records are added at each end. The first record's address must stay valid throughout, and
  // its index grows to 500.
  for (int i = 0; i < 500; ++i) {
    InsertEnemyAtFront(MakeEnemyRecord(NextEnemyId(), 3, 2, 1));
    AppendEnemy(MakeEnemyRecord(NextEnemyId(), 3, 3, 1));
  }
  EXPECT_EQ(first->code, 1);
  EXPECT_EQ(gEnemies.IndexOf(first), 500);
  EraseEnemyAt(0);
  EXPECT_EQ(first->code, 1);
  // After erasing index 0 the same address is found at 499.
  EXPECT_EQ(gEnemies.IndexOf(first, 499), 499);
}

// ---- the update loop -----------------------------------------------------------

bool SpawningUpdate(Enemy* e) {
  gUpdatedCodes.push_back(e->code);
  // On its first update (age 0), code 1 appends code 4 and code 2 puts code 5 at the front.
  if (e->code == 1 && e->age == 0) AppendEnemy(MakeEnemyRecord(NextEnemyId(), 3, 4, 1));
  if (e->code == 2 && e->age == 0) InsertEnemyAtFront(MakeEnemyRecord(NextEnemyId(), 3, 5, 1));
  return true;
}

TEST_F(EnemiesTest, RecordsSpawnedDuringTheLoopAreUpdatedByOrder) {
  EditStageDefinition(0)->updateEnemy = SpawningUpdate;
  Add(NextEnemyId(), 1);
  Add(NextEnemyId(), 2);
  Add(NextEnemyId(), 3);
  UpdateEnemies();
  // The appended record (4) is updated after the others in the same frame;
  // the one put at the front (5) lies behind the loop and waits a frame.
  EXPECT_EQ(gUpdatedCodes, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Codes(), (std::vector<int>{5, 1, 2, 3, 4}));
  // The step after each callback went to the record that was called, though
  // the front insertion moved it.
  std::vector<int> ages;
  for (const Enemy& e : gEnemies) ages.push_back(e.age);
  // Code 5 was added in this frame and not updated, so its age is 0. Every record that was updated
  // was aged by one, although its index moved.
  EXPECT_EQ(ages, (std::vector<int>{0, 1, 1, 1, 1}));
}

bool RemoveCode1(Enemy* e) {
  gUpdatedCodes.push_back(e->code);
  // Returning false for code 1 removes that record; every other record stays.
  return e->code != 1;
}

TEST_F(EnemiesTest, AFalseUpdateRemovesTheRecordAndItsPartsWithoutReward) {
  EditStageDefinition(0)->updateEnemy = RemoveCode1;
  EditStageDefinition(0)->destroyEnemy = RecordingDestroy;
  Add(201, 1);
  // 202 is a part of 201, and 203 a part of 202, so removing 201 also takes its whole chain.
  Add(202, 7, 201);
  Add(203, 8, 202);
  Add(204, 9);
  UpdateEnemies();
  EXPECT_EQ(Codes(), (std::vector<int>{9}));
  // Codes 7 and 8 are never updated: they go with their parent before their turn.
  EXPECT_EQ(gUpdatedCodes, (std::vector<int>{1, 9}));  // the next record still ran this frame
  EXPECT_TRUE(gDestroyedCodes.empty());
  EXPECT_TRUE(gStars.Empty());
}

TEST_F(EnemiesTest, HitFlashCountsDownOnlyFrom1To100) {
  // An update callback that keeps every record, so only the flash countdown changes.
  EditStageDefinition(0)->updateEnemy = [](Enemy*) { return true; };
  for (int flash : {0, 1, 50, 100, 101, 150}) {
    Enemy e = MakeEnemyRecord(NextEnemyId(), 3, 1, 1);
    e.hitFlash = flash;
    AppendEnemy(e);
  }
  UpdateEnemies();
  std::vector<int> flashes;
  for (const Enemy& e : gEnemies) flashes.push_back(e.hitFlash);
  // Only values 1 to 100 drop by one, e.g. 1 to 0 and 100 to 99; 0, 101 and 150 stay.
  EXPECT_EQ(flashes, (std::vector<int>{0, 0, 49, 99, 101, 150}));
}

TEST_F(EnemiesTest, PartsSharingTheBossIdAreRemovedWithoutEndlessSearch) {
  EditStageDefinition(0)->updateEnemy = RemoveCode1;
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, 3, 1, 1);
  // The boss lists its own id as a child, and the arm shares that id. Removing the boss must still
  // end, taking both.
  boss.childIds[0] = ENEMY_ID_BOSS;
  AppendEnemy(boss);
  Enemy arm = MakeEnemyRecord(ENEMY_ID_BOSS, 3, 6, 1);
  arm.parentId = ENEMY_ID_BOSS;
  arm.partMode = PART_RIGID;
  AppendEnemy(arm);
  Add(300, 9);
  UpdateEnemies();
  EXPECT_EQ(Codes(), (std::vector<int>{9}));
}

// ---- finds ---------------------------------------------------------------------

TEST_F(EnemiesTest, FindsTakeTheFirstMatchingRecord) {
  Enemy a = MakeEnemyRecord(150, 138, 1, 1);
  a.groupKey = 7;
  Enemy b = MakeEnemyRecord(151, 10, 2, 1);
  Enemy c = MakeEnemyRecord(150, 10, 3, 1);
  c.groupKey = 8;
  AppendEnemy(a);
  AppendEnemy(b);
  AppendEnemy(c);
  // Id 150 is found at index 0, though c holds the same id.
  EXPECT_EQ(FindEnemyIndexById(150), 0);
  EXPECT_EQ(FindEnemyIndexById(999), -1);
  EXPECT_EQ(FindEnemyById(999), nullptr);
  EXPECT_EQ(FindEnemyByType(10)->code, 2);
  EXPECT_EQ(FindType138EnemyByKey(7)->code, 1);
  // Key 8 belongs to c, which is type 10, so the type 138 search finds nothing.
  EXPECT_EQ(FindType138EnemyByKey(8), nullptr);
  EXPECT_EQ(CountType10Enemies(), 2);
}

// ---- kill rewards and the boss link ----------------------------------------------

struct RewardCase {
  int type;
  int style;
  int formation;
  uint8_t hyper;
  int burstStars;
  int smallStars;
  int bigStars;
};

TEST_F(EnemiesTest, AKillPaysStarsByTypeRowFormationAndStyle) {
  const RewardCase cases[] = {
      {11, STYLE_ORTHODOX, FORMATION_FRONT, 0, 0, 3, 0},     // three circle stars, no burst
      {154, STYLE_ORTHODOX, FORMATION_FRONT, 0, 1, 5, 0},    // one ring and five on a circle
      {0, STYLE_ORTHODOX, FORMATION_FRONT, 0, 15, 0, 0},     // three rings: 1 + 5 + 9
      {0, STYLE_ORTHODOX, FORMATION_FRONT, 1, 28, 0, 0},     // a ring more in hyper
      {11, STYLE_MANIAC, FORMATION_FRONT, 0, 0, 4, 0},       // Maniac adds one
      {11, STYLE_ORTHODOX, FORMATION_FIRE, 0, 0, 4, 0},      // Fire adds one
      {11, STYLE_ORTHODOX, FORMATION_UNARMED, 1, 0, 0, 12},  // in hyper the circle doubles, big
      {11, STYLE_ORTHODOX, FORMATION_FINAL, 0, 0, 0, 6},     // the final formation: big without hyper
      {6, STYLE_ORTHODOX, FORMATION_FRONT, 0, 1, 0, 0},
  };
  for (const RewardCase& c : cases) {
    gStars.Clear();
    gPlayer.style = c.style;
    gPlayer.currentFormation = c.formation;
    gPlayer.hyper = c.hyper;
    Enemy e = MakeEnemyRecord(200, c.type, 1, 1);
    AwardEnemyKill(&e, DESTROY_KILLED);
    EXPECT_EQ(Count(STAR_BURST), c.burstStars) << "type " << c.type;
    EXPECT_EQ(Count(STAR_SMALL), c.smallStars) << "type " << c.type;
    EXPECT_EQ(Count(STAR_BIG), c.bigStars) << "type " << c.type;
    // The same record destroyed with its parent pays no stars, whatever the row or style.
    gStars.Clear();
    AwardEnemyKill(&e, DESTROY_WITH_PARENT);
    EXPECT_TRUE(gStars.Empty()) << "a part removed with its parent pays nothing";
  }
}

struct LinkCase {
  int type;
  int level;
  uint8_t armoured;
  int loss;
};

TEST_F(EnemiesTest, LinkDamageIsTheKilledRowsHitPointsTimesTheFactor) {
  const LinkCase cases[] = {
      {3, 1, 0, 150},                       // 200 hp at 0.75
      {3, 1, 1, 75},    {29, 0, 0, 37},     // 75 hp at 0.5: 37.5 truncated
      {29, 0, 1, 18},   {73, 0, 0, 14999},  // 29999 at 0.5
      {73, 0, 1, 7499}, {3, 5, 0, 600},     // factor 3.0
  };
  for (const LinkCase& c : cases) {
    gEnemies.clear();
    Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, 5, 1000, 1);
    boss.hp = 50000;
    boss.armoured = c.armoured;
    // The boss is inserted at the front, so gEnemies[0] is always the boss checked below.
    InsertEnemyAtFront(boss);
    gStage.bossLinkActive = 1;
    gStage.linkDamageLevel = c.level;
    gStage.linkDamageFactor = gLinkDamageFactors[c.level];
    Enemy victim = MakeEnemyRecord(300, c.type, 1, 1);
    AwardEnemyKill(&victim, DESTROY_KILLED);
    EXPECT_EQ(50000 - gEnemies[0].hp, c.loss) << "type " << c.type << " armoured " << int(c.armoured);
  }
}

TEST_F(EnemiesTest, LinkDamageSkipsAnUnhittableBossAndEndsWhenTheBossDies) {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, 5, 1000, 1);
  boss.hittable = 0;
  AppendEnemy(boss);
  gStage.bossLinkActive = 1;
  Enemy victim = MakeEnemyRecord(300, 3, 1, 1);
  AwardEnemyKill(&victim, DESTROY_KILLED);
  // An unhittable boss loses nothing, keeping the 50 hp its record starts with.
  EXPECT_EQ(gEnemies[0].hp, 50);
  gEnemies[0].hittable = 1;
  // The boss itself being destroyed ends the link, even with cause DESTROY_WITH_PARENT; the next
  // kill then does no damage.
  AwardEnemyKill(&gEnemies[0], DESTROY_WITH_PARENT);  // either cause ends the link
  EXPECT_EQ(gStage.bossLinkActive, 0);
  AwardEnemyKill(&victim, DESTROY_KILLED);
  EXPECT_EQ(gEnemies[0].hp, 50);
}

TEST_F(EnemiesTest, ABossBroughtToZeroByLinkDamageDiesAsAKill) {
  EditStageDefinition(0)->destroyEnemy = RecordingDestroy;
  AppendEnemy(MakeEnemyRecord(ENEMY_ID_BOSS, 5, 1000, 1));
  gStage.bossLinkActive = 1;
  KillBossByLinkDamage();
  // KillBossByLinkDamage only acts on a boss at 0 hp.
  EXPECT_EQ(gEnemies.size(), 1u) << "a boss with hit points left stays";
  gEnemies[0].hp = 0;
  KillBossByLinkDamage();
  EXPECT_TRUE(gEnemies.empty());
  // The boss dies through the stage's destroy callback, as a kill.
  EXPECT_EQ(gDestroyedCodes, (std::vector<int>{1000 * 10 + DESTROY_KILLED}));
  EXPECT_EQ(Count(STAR_BURST), 28);  // row 5: four rings, 1 + 5 + 9 + 13
  EXPECT_EQ(gStage.bossLinkActive, 0);
}

TEST_F(EnemiesTest, OrphanedPartsAreDestroyedWithTheirParentsCauseAndTheirBulletsBecomeStars) {
  EditStageDefinition(0)->destroyEnemy = RecordingDestroy;
  Add(401, 1);
  // 402's parent 400 doesn't exist; 403 loses its parent 402 in the same pass, so one call removes
  // both.
  Add(402, 2, 400);  // its parent is gone
  Add(403, 3, 402);  // its parent goes in this pass
  for (int owner : {402, 403, 401}) {
    EnemyBullet bullet = {};
    bullet.type = BULLET_SMALL;
    bullet.ownerId = owner;
    gEnemyBullets.PushBack(bullet);
  }
  gPlayer.hyper = 1;
  RemoveOrphanParts();
  EXPECT_EQ(Codes(), (std::vector<int>{1}));
  EXPECT_EQ(gDestroyedCodes, (std::vector<int>{21, 31}));
  // Bullets of the two removed parts turn into big stars, hyper being on; 401's bullet stays.
  EXPECT_EQ(Count(STAR_BIG), 2);  // the two parts' bullets, big in hyper; no kill stars
  EXPECT_EQ(gEnemyBullets.Count(), 1u);
}

TEST_F(EnemiesTest, RaisingTheLinkLevelStopsAtTheLastFactor) {
  // The fixture starts at level 0. Each raise moves up one level to level 5, at factor 3.0, and
  // later raises stay there.
  const float expected[] = {0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 3.0f};
  for (float factor : expected) {
    RaiseLinkDamageLevel();
    EXPECT_FLOAT_EQ(gStage.linkDamageFactor, factor);
  }
  EXPECT_EQ(gStage.linkDamageLevel, 5);
}

TEST_F(EnemiesTest, CaptureTakesActiveUnitsInFormationOrFlyingThatTouchTheShape) {
  Enemy cage = MakeEnemyRecord(500, 70, 1300, 1);
  cage.pos = {0, 0};
  const int states[] = {RBIT_IN_FORMATION, RBIT_FLYING, RBIT_IN_FORMATION, RBIT_FLYING};
  const float xs[] = {30, -65, 100, 10};
  const uint8_t active[] = {1, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    // Four units: two in formation, two flying, the last inactive.
    gPlayer.units[i] = RbitUnit{states[i], active[i], xs[i], 0, 0, 0};
  }
  const HitShape circle = {0, 0, 60};
  CaptureRbits(&cage, &circle);
  EXPECT_EQ(gPlayer.units[0].state, RBIT_CAPTURED);
  EXPECT_EQ(gPlayer.units[0].captorId, 500);
  // Unit 1, flying at x -65, is caught because 65 < 60 + 10, where the shape's radius is 60.
  EXPECT_EQ(gPlayer.units[1].state, RBIT_CAPTURED);  // 65 < 60 + 10
  // Unit 2, at x 100, lies outside, so it stays in formation.
  EXPECT_EQ(gPlayer.units[2].state, RBIT_IN_FORMATION);
  EXPECT_EQ(gPlayer.units[3].state, RBIT_FLYING);  // not active
}

// ---- drawing -------------------------------------------------------------------

void RecordDraw(Enemy* e) { gUpdatedCodes.push_back(e->code); }

TEST_F(EnemiesTest, ALayerDrawsOnlyItsRecordsInContainerOrder) {
  EditStageDefinition(0)->drawEnemy = RecordDraw;
  // Codes 0 to 5 on layers i % 3, so codes 1 and 4 land on layer 1.
  for (int i = 0; i < 6; ++i) AppendEnemy(MakeEnemyRecord(NextEnemyId(), 3, i, i % 3));
  DrawEnemyLayer(1);
  EXPECT_EQ(gUpdatedCodes, (std::vector<int>{1, 4}));
}

// ---- the type table ------------------------------------------------------------

struct TypeRowCase {
  int row;
  int hp;
  int burstRings;
  int circleStars;
  HitShape shape;
  uint8_t gauge;
};

TEST_F(EnemiesTest, TypeRowsHoldTheirValuesAndSpawnsCopyThem) {
  const TypeRowCase cases[] = {
      {0, 500, 3, 0, {0, 0, 30}, 1},      {1, 0, 0, 0, {0, 0, 0}, 1},      {19, 0, 0, 0, {0, 0, 0}, 0},
      {23, 2000, 2, 0, {60, 20, 0}, 1},   {49, 0, 0, 0, {0, 0, 0}, 0},     {62, 9999, 0, 0, {0, 0, 20}, 0},
      {73, 29999, 0, 0, {0, 0, 80}, 0},   {77, 9999, 0, 0, {0, 0, 0}, 0},  {93, 1600, 3, 0, {100, 30, 0}, 1},
      {114, 80, 0, 0, {0, 0, 2}, 0},      {121, 0, 0, 0, {0, 0, 0}, 0},    {135, 0, 0, 0, {0, 0, 0}, 0},
      {138, 1200, 3, 0, {40, 120, 0}, 1}, {154, 500, 1, 5, {0, 0, 50}, 0},
  };
  for (const TypeRowCase& c : cases) {
    const EnemyType& row = gEnemyTypes[c.row];
    EXPECT_EQ(row.hp, c.hp) << c.row;
    EXPECT_EQ(row.score, 0) << c.row;
    EXPECT_EQ(row.burstRings, c.burstRings) << c.row;
    EXPECT_EQ(row.circleStars, c.circleStars) << c.row;
    EXPECT_EQ(row.shape.halfWidth, c.shape.halfWidth) << c.row;
    EXPECT_EQ(row.shape.halfHeight, c.shape.halfHeight) << c.row;
    EXPECT_EQ(row.shape.radius, c.shape.radius) << c.row;
    EXPECT_EQ(row.gauge, c.gauge) << c.row;
    const Enemy e = MakeEnemyRecord(101, c.row, 1, 2);
    // A spawned record copies its row: hp and maxHp both get the row's hp. It also faces a quarter
    // turn at scale 1 and hittable.
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.maxHp, c.hp);
    EXPECT_EQ(e.gauge, c.gauge);
    EXPECT_EQ(e.shape.radius, c.shape.radius);
    EXPECT_FLOAT_EQ(e.angle, MATH_PI_F / 2);
    EXPECT_EQ(e.scale, 1.0f);
    EXPECT_EQ(e.hittable, 1);
  }
  int score = 0;
  // The sum of every row's score must be 0.
  for (int type = 0; type < EnemyTypeCount(); ++type) score += gEnemyTypes[type].score;
  EXPECT_EQ(score, 0);
  // Rows outside the table, 155 and -1, give a record with 0 hp.
  EXPECT_EQ(EnemyTypeRow(155).hp, 0);
  EXPECT_EQ(EnemyTypeRow(-1).hp, 0);
}

}  // namespace

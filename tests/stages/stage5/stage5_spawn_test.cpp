// Stage 5's spawn entry: the records each code builds, their rows, stored
// codes, ids, layers and starting fields, the order they go into the
// container, and how the groups hang together.
#include <cmath>
#include <vector>

#include "play/enemy_parts.h"
#include "play/enemy_types.h"
#include "play/run_state.h"
#include "stage5_fixture.h"

namespace {

class Stage5SpawnTest : public Stage5StartedTest {
 protected:
  // Clears the container after the stage start, so every test indexes only the records its own
  // spawn calls build, starting from index 0.
  void SetUp() override {
    Stage5StartedTest::SetUp();
    gEnemies.clear();
  }
};

// One record as a spawn leaves it: row is the enemy type row, and code is the code stored in the
// record, which can differ from the code passed in (2201 through 2203 all store 2200, and 400 adds
// parts that store 410).
struct Built {
  int row;
  int code;
  int layer;
  int state;
  uint8_t hittable;
  float alpha;
  float scale;
};

// Compares every field exactly, floats included; the stream operator below lets a failed
// comparison print each record.
bool operator==(const Built& a, const Built& b) {
  return a.row == b.row && a.code == b.code && a.layer == b.layer && a.state == b.state && a.hittable == b.hittable &&
         a.alpha == b.alpha && a.scale == b.scale;
}
std::ostream& operator<<(std::ostream& out, const Built& b) {
  return out << "{row " << b.row << ", code " << b.code << ", layer " << b.layer << ", state " << b.state
             << ", hittable " << int(b.hittable) << ", alpha " << b.alpha << ", scale " << b.scale << "}";
}

// Copies the container in order, so comparing against an expected list checks both the records and
// the order they were built in.
std::vector<Built> Field() {
  std::vector<Built> built;
  for (const Enemy& e : gEnemies) built.push_back({e.type, e.code, e.layer, e.state, e.hittable, e.alpha, e.scale});
  return built;
}

// Each case gives the code passed, the value returned and the records expected. Every code returns
// 0 except 700, which returns 3: the ship's head sits at index 3 because its pieces go into the
// container tail first.
TEST_F(Stage5SpawnTest, EachCodeBuildsItsRecordsInContainerOrder) {
  struct Case {
    int code;
    int returned;
    std::vector<Built> built;
  };
  const std::vector<Case> kCases = {
      {100, 0, {{123, 100, 1, 0, 1, 1.0f, 1.0f}}},
      {150, 0, {{124, 150, 1, 0, 1, 1.0f, 1.0f}}},
      {300, 0, {{125, 300, 1, 0, 1, 1.0f, 1.0f}}},
      {350, 0, {{126, 350, 1, 100, 0, 0.0f, 1.0f}}},
      {400, 0, {{136, 400, 1, 0, 1, 1.0f, 1.0f}, {137, 410, 1, 0, 0, 1.0f, 1.0f}, {137, 410, 1, 0, 0, 1.0f, 1.0f}}},
      {600, 0, {{134, 600, 1, 0, 1, 1.0f, 1.0f}}},
      {700,
       3,
       {{140, 730, 0, 100, 0, 1.0f, 1.0f},
        {139, 720, 0, 100, 0, 1.0f, 1.0f},
        {139, 720, 0, 100, 0, 1.0f, 1.0f},
        {138, 710, 0, 100, 0, 1.0f, 1.0f}}},
      {900,
       0,
       {{127, 900, 1, 0, 1, 1.0f, 1.0f},
        {128, 910, 1, 0, 0, 1.0f, 1.0f},
        {128, 910, 1, 0, 0, 1.0f, 1.0f},
        {128, 910, 1, 0, 0, 1.0f, 1.0f},
        {128, 910, 1, 0, 0, 1.0f, 1.0f},
        {129, 920, 1, 0, 0, 1.0f, 1.0f}}},
      {1000, 0, {{141, 1000, 1, 0, 0, 1.0f, 1.0f}}},
      {2200, 0, {{144, 2200, 0, 0, 1, 1.0f, 1.0f}}},
      {2201, 0, {{145, 2200, 0, 0, 1, 1.0f, 1.0f}}},
      {2202, 0, {{146, 2200, 0, 0, 1, 1.0f, 1.0f}}},
      {2203, 0, {{147, 2200, 0, 0, 1, 1.0f, 1.0f}}},
      {2300, 0, {{148, 2300, 1, 0, 1, 1.0f, 1.0f}}},
      {2350, 0, {{149, 2350, 1, 0, 1, 1.0f, 1.0f}}},
      {2400, 0, {{150, 2400, 0, 0, 0, 0.0f, 1.0f}}},
      {2500, 0, {{151, 2500, 1, 0, 0, 0.0f, 0.0f}}},
      {2600, 0, {{152, 2600, 1, 0, 0, 1.0f, 1.0f}}},
      {2700, 0, {{153, 2700, 1, 0, 0, 0.0f, 0.0f}}},
  };
  // The container is emptied for each case, so each code is checked on its own; every record must
  // then take its hit points, full hit points, gauge flag and radius from its own row.
  for (const Case& c : kCases) {
    gEnemies.clear();
    EXPECT_EQ(Stage5SpawnEnemy(c.code), c.returned) << c.code;
    EXPECT_EQ(Field(), c.built) << c.code;
    for (const Enemy& e : gEnemies) {
      const EnemyType& row = EnemyTypeRow(e.type);
      EXPECT_EQ(e.hp, row.hp) << c.code;
      EXPECT_EQ(e.maxHp, row.hp) << c.code;
      EXPECT_EQ(e.gauge, row.gauge) << c.code;
      EXPECT_EQ(e.shape.radius, row.shape.radius) << c.code;
    }
  }
}

// Every row listed scores 0. Rows 138 to 140 give a radius of 0 and half sizes instead, so they
// hit as boxes; rows 128, 151 and 153 have neither a radius nor a box.
TEST_F(Stage5SpawnTest, TheRowsHoldTheirHitPointsStarsAndShapes) {
  struct Row {
    int row;
    int hp;
    int rings;
    int stars;
    float radius;
    float halfW;
    float halfH;
    uint8_t gauge;
  };
  const Row kRows[] = {
      {123, 75, 1, 0, 20, 0, 0, 0},   {124, 75, 1, 0, 20, 0, 0, 0},     {125, 720, 1, 0, 40, 0, 0, 1},
      {126, 200, 0, 3, 10, 0, 0, 0},  {127, 4000, 1, 0, 50, 0, 0, 1},   {128, 9999, 1, 0, 0, 0, 0, 1},
      {129, 500, 2, 0, 30, 0, 0, 1},  {134, 120, 1, 0, 40, 0, 0, 0},    {136, 540, 2, 0, 40, 0, 0, 1},
      {137, 360, 1, 0, 30, 0, 0, 0},  {138, 1200, 3, 0, 0, 40, 120, 1}, {139, 800, 2, 0, 0, 50, 80, 1},
      {140, 800, 2, 0, 0, 50, 80, 1}, {141, 10000, 4, 0, 20, 0, 0, 1},  {144, 300, 0, 3, 20, 0, 0, 0},
      {147, 300, 0, 3, 20, 0, 0, 0},  {148, 100, 0, 1, 15, 0, 0, 0},    {149, 300, 0, 3, 24, 0, 0, 0},
      {150, 100, 0, 2, 18, 0, 0, 0},  {151, 9999, 0, 0, 0, 0, 0, 0},    {152, 200, 0, 3, 30, 0, 0, 0},
      {153, 9999, 0, 0, 0, 0, 0, 0},
  };
  for (const Row& r : kRows) {
    const EnemyType& row = EnemyTypeRow(r.row);
    EXPECT_EQ(row.hp, r.hp) << r.row;
    EXPECT_EQ(row.score, 0) << r.row;
    EXPECT_EQ(row.burstRings, r.rings) << r.row;
    EXPECT_EQ(row.circleStars, r.stars) << r.row;
    EXPECT_EQ(row.shape.radius, r.radius) << r.row;
    EXPECT_EQ(row.shape.halfWidth, r.halfW) << r.row;
    EXPECT_EQ(row.shape.halfHeight, r.halfH) << r.row;
    EXPECT_EQ(row.gauge, r.gauge) << r.row;
  }
}

// With the counter at 200, the fighter takes 201, the heavy craft's body 202 and its two guns 203
// and 204. The counter is left at the last id handed out, not the next free one.
TEST_F(Stage5SpawnTest, RecordsTakeFreshIdsInTheOrderBuiltAndStartAsSpawned) {
  gEnemyIdCounter = 200;
  Stage5SpawnEnemy(100);
  Stage5SpawnEnemy(400);
  ASSERT_EQ(gEnemies.size(), 4u);
  EXPECT_EQ(gEnemies[0].id, 201);
  EXPECT_EQ(gEnemies[1].id, 202) << "the body first";
  EXPECT_EQ(gEnemies[2].id, 203);
  EXPECT_EQ(gEnemies[3].id, 204);
  EXPECT_EQ(gEnemyIdCounter, 204);
  const Enemy& fighter = gEnemies[0];
  // A fighter starts facing down (a quarter turn), at the origin and unmoving, with no armour and
  // no parent.
  EXPECT_FLOAT_EQ(fighter.angle, MATH_PI_F / 2.0f);
  EXPECT_EQ(fighter.pos.x, 0.0f);
  EXPECT_EQ(fighter.pos.y, 0.0f);
  EXPECT_EQ(fighter.baseAngle, 0.0f);
  EXPECT_EQ(fighter.speed, 0.0f);
  EXPECT_EQ(fighter.armoured, 0);
  EXPECT_EQ(fighter.parentId, 0);
}

// The body is armoured and lists its guns as children in build order; the guns stay parked at
// (-1000, -1000) until a step poses them against the body.
TEST_F(Stage5SpawnTest, TheHeavyCraftCarriesAGunOnEachFlank) {
  Stage5SpawnEnemy(400);
  const Enemy& body = gEnemies[0];
  const Enemy& first = gEnemies[1];
  const Enemy& second = gEnemies[2];
  EXPECT_EQ(body.armoured, 1);
  EXPECT_EQ(body.childIds[0], first.id);
  EXPECT_EQ(body.childIds[1], second.id);
  for (const Enemy* gun : {&first, &second}) {
    EXPECT_EQ(gun->parentId, body.id);
    EXPECT_EQ(gun->partMode, PART_RIGID);
    EXPECT_EQ(gun->pos.x, -1000.0f);
    EXPECT_EQ(gun->pos.y, -1000.0f);
  }
  // Side 0 is the gun posed to the left (lower x) and side 1 the one to the right.
  EXPECT_EQ(first.side, 0);
  EXPECT_EQ(second.side, 1);

  // Posed on a body facing down, the guns sit 68 px to either side, 11 px behind.
  gEnemies[0].pos = {100.0f, -50.0f};
  // One step poses the guns from the body at (100, -50): the left gun goes to (32, -61) and the
  // right one to (168, -61).
  Frames(1);
  EXPECT_NEAR(gEnemies[1].pos.x, 100.0f - 68.0f, 1e-3f);
  EXPECT_NEAR(gEnemies[1].pos.y, -50.0f - 11.0f, 1e-3f);
  EXPECT_NEAR(gEnemies[2].pos.x, 100.0f + 68.0f, 1e-3f);
  EXPECT_NEAR(gEnemies[2].pos.y, -50.0f - 11.0f, 1e-3f);
}

// The second counter goes from 7 to 8, and all four pieces share 8 as their key. The head is built
// first and takes the lowest id, but sits last in the container.
TEST_F(Stage5SpawnTest, TheShipsPiecesShareAKeyAndEachFollowsThePieceAhead) {
  gEnemyIdCounterB = 7;
  const int headIndex = Stage5SpawnEnemy(700);
  const Enemy& tail = gEnemies[0];
  const Enemy& second = gEnemies[1];
  const Enemy& first = gEnemies[2];
  const Enemy& head = gEnemies[static_cast<size_t>(headIndex)];
  EXPECT_EQ(gEnemyIdCounterB, 8);
  for (const Enemy* piece : {&tail, &second, &first, &head}) {
    EXPECT_EQ(piece->groupKey, 8);
    EXPECT_EQ(piece->pos.x, -1000.0f);
    EXPECT_EQ(piece->pos.y, 0.0f);
    EXPECT_EQ(piece->angle, 0.0f);
  }
  EXPECT_EQ(first.id, head.id + 1) << "the head is built first";
  EXPECT_EQ(second.id, head.id + 2);
  EXPECT_EQ(tail.id, head.id + 3);
  // Each piece links to the id of the piece ahead of it; the head links to 0.
  EXPECT_EQ(head.linkId, 0);
  EXPECT_EQ(first.linkId, head.id);
  EXPECT_EQ(second.linkId, first.id);
  EXPECT_EQ(tail.linkId, second.id);
  EXPECT_EQ(head.subState, 4);
  EXPECT_EQ(second.age, 50) << "its lights run out of step";
  EXPECT_EQ(first.age, 0);
  // The lookup by key finds the head's own record in the container, not a copy.
  EXPECT_EQ(FindType138EnemyByKey(8), &head);
}

// The mid-boss head takes the fixed boss id and uses no counter value, so with the counter at 300
// the five links take 301 to 305, each the child of the record before it.
TEST_F(Stage5SpawnTest, TheMidBossChainHangsBehindItsHead) {
  gEnemyIdCounter = 300;
  EXPECT_EQ(Stage5SpawnEnemy(900), 0);
  ASSERT_EQ(gEnemies.size(), 6u);
  const Enemy& head = gEnemies[0];
  EXPECT_EQ(head.id, ENEMY_ID_BOSS);
  EXPECT_EQ(head.armoured, 1);
  EXPECT_EQ(head.childIds[0], gEnemies[1].id);
  int parent = ENEMY_ID_BOSS;
  for (size_t k = 1; k < 6; ++k) {
    const Enemy& link = gEnemies[k];
    EXPECT_EQ(link.id, 300 + static_cast<int>(k)) << k;
    EXPECT_EQ(link.parentId, parent) << k;
    EXPECT_EQ(link.partMode, 9) << k;
    EXPECT_EQ(link.childIds[0], k < 5 ? gEnemies[k + 1].id : 0) << k;
    // Only the first link's mount x is 50; every later link's is 40.
    EXPECT_EQ(link.mount.x, k == 1 ? 50.0f : 40.0f) << k;
    parent = link.id;
  }
  EXPECT_EQ(gEnemyIdCounter, 305) << "the head takes no counter value";

  // The head faces down: each link hangs further up, 70 px below the head's
  // centre for the first and 80 px apart after that. (Posed on its own: the
  // head's entrance would move it.)
  gEnemies[0].pos = {20.0f, 0.0f};
  // Posing from the head at (20, 0) puts link k at y = -70 - 80(k - 1): -70, -150, -230, -310 and
  // -390, all at x = 20.
  PoseEnemyChildren(0, -1);
  for (size_t k = 1; k < 6; ++k) {
    EXPECT_NEAR(gEnemies[k].pos.x, 20.0f, 1e-3f) << k;
    EXPECT_NEAR(gEnemies[k].pos.y, -70.0f - 80.0f * static_cast<float>(k - 1), 1e-3f) << k;
  }
}

// After a fighter at index 0 and code 150 at index 1, the boss goes in at index 0 and returns that
// index; the other two move up to indexes 1 and 2 and keep their ids.
TEST_F(Stage5SpawnTest, TheBossGoesInAtTheFrontAndEveryOtherIndexMovesUp) {
  Stage5SpawnEnemy(100);
  Stage5SpawnEnemy(150);
  const int fighterId = gEnemies[0].id;
  EXPECT_EQ(Stage5SpawnEnemy(1000), 0);
  ASSERT_EQ(gEnemies.size(), 3u);
  EXPECT_EQ(gEnemies[0].id, ENEMY_ID_BOSS);
  EXPECT_EQ(gEnemies[0].code, 1000);
  EXPECT_EQ(gEnemies[1].id, fighterId);
  EXPECT_EQ(gEnemies[2].code, 150);
}

// Each unknown code returns the no-spawn value, builds no record and leaves the counter as it was.
// The list includes 710, the code a ship piece stores, which is not itself a spawn code.
TEST_F(Stage5SpawnTest, AnUnknownCodeBuildsNothing) {
  const int counter = gEnemyIdCounter;
  for (int code : {0, 110, 180, 605, 710, 905, 1100, 2204, 2220, 2450, 9999}) {
    EXPECT_EQ(Stage5SpawnEnemy(code), ENEMY_SPAWN_NONE) << code;
  }
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(gEnemyIdCounter, counter);
}

}  // namespace

// Stage 4's spawn entry: what each code builds (type row, layer, stored
// code, hittable, fades and scale), which codes go to the front of the
// container, how the groups link their records (ids, parents, children,
// mounts and pivots), and that an unknown code builds nothing.
#include <vector>

#include "play/enemy_parts.h"
#include "play/enemy_types.h"
#include "stage4_fixture.h"

namespace {

using Stage4SpawnTest = Stage4StartedTest;

// Each case spawns its code beside one earlier record (stored code 100) and checks the new one
// against its row in gEnemyTypes. Only the two drifters go to index 0 and push the earlier record
// to index 1; the rest are appended at index 1. Most rows face down at full alpha and scale; the
// late drifter and the fly-over spawner start at angle 0, the roulette and shield at alpha 0, and
// the aura ball at scale 0.
TEST_F(Stage4SpawnTest, EachSingleCodeBuildsOneRecordAsItsRowSays) {
  struct Case {
    int code;
    int row;
    int layer;
    int storedCode;
    // hittable is a byte flag compared as 0 or 1, so it is held as uint8_t to match the record's
    // field.
    uint8_t hittable;
    float angle;
    float alpha;
    float scale;
    bool atFront;
  };
  // A quarter turn, the facing down the field; the spare group's offsets show that +y points down
  // the field.
  const float down = MATH_PI_F / 2.0f;
  const Case kCases[] = {
      {S4_DIVING_GUNSHIP, 78, 1, 100, 1, down, 1.0f, 1.0f, false},
      {S4_SIDE_CROSSER, 79, 1, 150, 1, down, 1.0f, 1.0f, false},
      {S4_LASER_GUNSHIP, 80, 0, 200, 1, down, 1.0f, 1.0f, false},
      {S4_DRIFTER, 81, 0, 300, 0, down, 1.0f, 1.0f, true},
      {S4_LATE_DRIFTER, 85, 0, 360, 0, 0.0f, 1.0f, 1.0f, true},
      {S4_SWOOPER, 84, 2, 400, 1, down, 1.0f, 1.0f, false},
      {S4_JET, 104, 1, 600, 1, down, 1.0f, 1.0f, false},
      {S4_FALLING_BOMB, 102, 1, 700, 1, down, 1.0f, 1.0f, false},
      {S4_MIDBOSS_DART, 103, 3, 750, 0, down, 1.0f, 1.0f, false},
      {S4_SPAWN_FLY_OVER, 101, 2, 890, 0, 0.0f, 1.0f, 1.0f, false},
      {S4_DICE, 108, 1, 2000, 1, down, 1.0f, 1.0f, false},
      {S4_BIG_DICE, 109, 0, 2050, 1, down, 1.0f, 1.0f, false},
      {S4_BOSS_DART, 110, 1, 2100, 1, down, 1.0f, 1.0f, false},
      {S4_CARD, 111, 1, 2200, 1, down, 1.0f, 1.0f, false},
      {S4_ROULETTE, 112, 2, 2300, 0, down, 0.0f, 1.0f, false},
      {S4_ROULETTE_BALL, 113, 1, 2400, 1, down, 1.0f, 1.0f, false},
      {S4_TRUMP, 114, 1, 2500, 1, down, 1.0f, 1.0f, false},
      {S4_HAMMER, 121, 1, 3400, 0, down, 1.0f, 1.0f, false},
      {S4_SHIELD, 122, 1, 3500, 0, down, 0.0f, 1.0f, false},
      {S4_AURA_BALL, 115, 2, 5000, 0, down, 1.0f, 0.0f, false},
  };
  // The fixture is expected to leave the container with just the two records after each spawn, so
  // the cases do not pile up.
  for (const Case& c : kCases) {
    const int firstId = gStage.enemyIdCounter + 2;  // the record already there takes one
    const int index = SpawnBesideOneRecord(78, c.code);
    ASSERT_EQ(gEnemies.size(), 2u) << c.code;
    // The index returned is where the new record sits after insertion: 0 for a front code, else 1.
    EXPECT_EQ(index, c.atFront ? 0 : 1) << c.code;
    EXPECT_EQ(gEnemies[c.atFront ? 1 : 0].code, 100) << c.code << ": the earlier record moved up";
    const Enemy& e = gEnemies[static_cast<size_t>(index)];
    // With the counter at c before the call, the earlier record takes c + 1 and the new one c + 2,
    // and the counter is left on the last id given out.
    EXPECT_EQ(e.id, firstId) << c.code;
    EXPECT_EQ(gStage.enemyIdCounter, firstId) << c.code;
    ExpectBuiltAs(e, c.code, c.row, c.layer, c.storedCode, c.hittable);
    EXPECT_FLOAT_EQ(e.angle, c.angle) << c.code;
    EXPECT_FLOAT_EQ(e.alpha, c.alpha) << c.code;
    EXPECT_FLOAT_EQ(e.scale, c.scale) << c.code;
    // hp and maxHp both start at the row's hp, so every single record spawns at full health.
    EXPECT_EQ(e.hp, gEnemyTypes[c.row].hp) << c.code;
    EXPECT_EQ(e.maxHp, gEnemyTypes[c.row].hp) << c.code;
    EXPECT_EQ(e.gauge, gEnemyTypes[c.row].gauge) << c.code;
    EXPECT_FLOAT_EQ(e.shape.radius, gEnemyTypes[c.row].shape.radius) << c.code;
    // A single code builds no links: no parent, state 0 and a zero base heading.
    EXPECT_EQ(e.state, 0) << c.code;
    EXPECT_EQ(e.parentId, 0) << c.code;
    EXPECT_FLOAT_EQ(e.baseAngle, 0.0f) << c.code;
  }
}

// The boss takes the fixed boss id without using the counter, goes to the
// front, and shows its gauge above it all fight long.
TEST_F(Stage4SpawnTest, TheBossGoesToTheFrontWithTheBossId) {
  // The gunship puts a record in the container first, so the boss must be seen to insert ahead of
  // it rather than append.
  Spawn(S4_DIVING_GUNSHIP, {5.0f, 6.0f});
  const int counter = gStage.enemyIdCounter;
  // The return value 0 is the boss's index at the front.
  EXPECT_EQ(Stage4SpawnEnemy(S4_BOSS), 0);
  // The boss takes ENEMY_ID_BOSS, so the ordinary id counter is left as it was.
  EXPECT_EQ(gStage.enemyIdCounter, counter);
  const Enemy& boss = gEnemies[0];
  EXPECT_EQ(boss.id, ENEMY_ID_BOSS);
  EXPECT_EQ(boss.type, S4_ROW_BOSS);
  EXPECT_EQ(boss.code, S4_BOSS);
  EXPECT_EQ(boss.layer, 1);
  // The boss starts unhittable, with 10000 hp and its gauge shown both always and in its own
  // place.
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_EQ(boss.hp, 10000);
  EXPECT_EQ(boss.gauge, 1);
  EXPECT_EQ(boss.gaugeAlways, 1);
  EXPECT_EQ(boss.gaugePlace, 1);
  EXPECT_EQ(gEnemies[1].code, S4_DIVING_GUNSHIP);
  // A drifter also goes to the front and shifts the boss to index 1, so the 0 returned by the boss
  // spawn no longer points at the boss.
  EXPECT_EQ(Stage4SpawnEnemy(S4_DRIFTER), 0);
  EXPECT_EQ(gEnemies[1].id, ENEMY_ID_BOSS) << "an index kept from before is stale";
}

TEST_F(Stage4SpawnTest, UnknownCodesBuildNothing) {
  Spawn(S4_JET, {0.0f, 0.0f});
  const int counter = gStage.enemyIdCounter;
  // Codes 890 and 910 appear as stored codes of records built elsewhere in this file, yet as spawn
  // codes they build nothing; each call returns ENEMY_SPAWN_NONE.
  for (int code : {0, 110, 301, 510, 660, 810, 890, 910, 1100, 1300, 1500, 3100, 3450, 9999}) {
    EXPECT_EQ(Stage4SpawnEnemy(code), ENEMY_SPAWN_NONE) << code;
  }
  // Neither the container nor the counter moves on a failed spawn.
  EXPECT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gStage.enemyIdCounter, counter);
}

TEST_F(Stage4SpawnTest, TheCarrierHoldsItsTurretAsAPartWithItsOwnAngle) {
  Spawn(S4_JET, {0.0f, 0.0f});
  // With the jet at index 0, the carrier is appended at 1 and its turret right after it at 2.
  const int index = Stage4SpawnEnemy(S4_CARRIER);
  ASSERT_EQ(index, 1);
  ASSERT_EQ(gEnemies.size(), 3u);
  const Enemy& carrier = gEnemies[1];
  const Enemy& turret = gEnemies[2];
  EXPECT_EQ(carrier.type, S4_ROW_CARRIER);
  EXPECT_EQ(carrier.layer, 1);
  EXPECT_EQ(carrier.hittable, 0);
  // The pair is linked both ways: the carrier lists the turret in child slot 0, and the turret
  // names the carrier as parent, taking the next id.
  EXPECT_EQ(carrier.childIds[0], turret.id);
  EXPECT_EQ(turret.id, carrier.id + 1);
  EXPECT_EQ(turret.code, S4_TURRET);
  EXPECT_EQ(turret.type, S4_ROW_TURRET);
  EXPECT_EQ(turret.layer, 1);
  EXPECT_EQ(turret.hittable, 1);
  EXPECT_EQ(turret.state, 100);
  EXPECT_EQ(turret.partMode, PART_OFFSET);
  EXPECT_EQ(turret.parentId, carrier.id);
  // The turret starts at (-1000, -1000) in state 100, not at the carrier's place.
  EXPECT_FLOAT_EQ(turret.pos.x, -1000.0f);
  EXPECT_FLOAT_EQ(turret.pos.y, -1000.0f);
}

TEST_F(Stage4SpawnTest, TheGunshipCarriesThreeGunsAcrossItsBeam) {
  // In an empty container the gunship lands at index 0 and its three guns at index + 1 to index +
  // 3.
  const int index = Stage4SpawnEnemy(S4_GUNSHIP);
  ASSERT_EQ(gEnemies.size(), 4u);
  const Enemy& ship = gEnemies[static_cast<size_t>(index)];
  EXPECT_EQ(ship.type, S4_ROW_GUNSHIP);
  EXPECT_EQ(ship.hittable, 1);
  EXPECT_FLOAT_EQ(ship.pos.x, -1000.0f);
  // The guns are mounted across the beam at x 35, 0 and -35, filling child slots 0 to 2 in that
  // order.
  const float kMountX[3] = {35.0f, 0.0f, -35.0f};
  for (int k = 0; k < 3; ++k) {
    const Enemy& gun = gEnemies[static_cast<size_t>(index + 1 + k)];
    EXPECT_EQ(ship.childIds[k], gun.id) << k;
    EXPECT_EQ(gun.id, ship.id + 1 + k);
    EXPECT_EQ(gun.code, S4_GUNSHIP_GUN);
    EXPECT_EQ(gun.type, S4_ROW_GUNSHIP_GUN);
    EXPECT_EQ(gun.hittable, 1);
    EXPECT_EQ(gun.partMode, PART_OFFSET);
    EXPECT_EQ(gun.parentId, ship.id);
    EXPECT_FLOAT_EQ(gun.mount.x, kMountX[k]) << k;
    EXPECT_FLOAT_EQ(gun.mount.y, 0.0f);
    EXPECT_FLOAT_EQ(gun.pos.y, -1000.0f);
  }
  // The fourth child slot stays 0, so only three guns are linked.
  EXPECT_EQ(ship.childIds[3], 0);
}

// Ten records from nine counter values: the core has the boss id. The
// right-hand rows repeat the left-hand values under their own numbers.
TEST_F(Stage4SpawnTest, TheMidBossBuildsTenLinkedRecordsWithTheCoreAsTheBossId) {
  Spawn(S4_JET, {0.0f, 0.0f});
  const int c = gStage.enemyIdCounter;
  // The group lands after the jet at index 1, so the container holds 1 + 10 = 11 records.
  ASSERT_EQ(Stage4SpawnEnemy(S4_MIDBOSS), 1);
  ASSERT_EQ(gEnemies.size(), 11u);
  // Ten records take only nine counter values because the core takes the boss id, 11, which is why
  // that literal appears in the root's child list.
  EXPECT_EQ(gStage.enemyIdCounter, c + 9);
  struct Row {
    int code;
    int row;
    int valuesRow;
    int id;
    int parent;  // 0: none; else the id
    Point mount;
    std::vector<int> children;
  };
  // Rows are in container order: root, two pods, the pods' guns, core, then two lower records. The
  // ids do not follow that order: the first pod's children are c + 6 and c + 8. Each right-hand
  // row mirrors its left-hand mount's x.
  const std::vector<Row> kRows = {
      {800, 91, 91, c + 1, 0, {0.0f, 0.0f}, {11, c + 2, c + 3, c + 4, c + 5}},
      {820, 93, 93, c + 2, c + 1, {-178.0f, -24.0f}, {c + 6, c + 8}},
      {825, 94, 93, c + 3, c + 1, {178.0f, -24.0f}, {c + 7, c + 9}},
      {840, 97, 97, c + 6, c + 2, {-112.0f, -10.0f}, {}},
      {850, 98, 98, c + 8, c + 2, {-10.0f, -10.0f}, {}},
      {845, 99, 97, c + 7, c + 3, {112.0f, -10.0f}, {}},
      {855, 100, 98, c + 9, c + 3, {10.0f, -10.0f}, {}},
      {810, 92, 92, 11, c + 1, {0.0f, 0.0f}, {}},
      {830, 95, 95, c + 4, c + 1, {-210.0f, 210.0f}, {}},
      {835, 96, 95, c + 5, c + 1, {210.0f, 210.0f}, {}},
  };
  for (size_t k = 0; k < kRows.size(); ++k) {
    const Row& r = kRows[k];
    const Enemy& e = gEnemies[1 + k];
    EXPECT_EQ(e.code, r.code) << k;
    EXPECT_EQ(e.type, r.row) << k;
    EXPECT_EQ(e.id, r.id) << k;
    EXPECT_EQ(e.parentId, r.parent) << k;
    EXPECT_FLOAT_EQ(e.mount.x, r.mount.x) << k;
    EXPECT_FLOAT_EQ(e.mount.y, r.mount.y) << k;
    for (int slot = 0; slot < ENEMY_CHILD_SLOTS; ++slot) {
      const int expected = slot < static_cast<int>(r.children.size()) ? r.children[static_cast<size_t>(slot)] : 0;
      EXPECT_EQ(e.childIds[slot], expected) << k << " slot " << slot;
    }
    // Values come from valuesRow, so for example the row 94 record carries row 93's hp, gauge and
    // shape.
    EXPECT_EQ(e.hp, gEnemyTypes[r.valuesRow].hp) << k;
    EXPECT_EQ(e.gauge, gEnemyTypes[r.valuesRow].gauge) << k;
    EXPECT_FLOAT_EQ(e.shape.halfWidth, gEnemyTypes[r.valuesRow].shape.halfWidth) << k;
    EXPECT_FLOAT_EQ(e.shape.radius, gEnemyTypes[r.valuesRow].shape.radius) << k;
    // Every record of the group starts on layer 0, unhittable, at angle 0, rigidly attached and
    // parked at (-1000, -1000).
    EXPECT_EQ(e.layer, 0) << k;
    EXPECT_EQ(e.hittable, 0) << k;
    EXPECT_FLOAT_EQ(e.angle, 0.0f) << k;
    EXPECT_EQ(e.partMode, PART_RIGID) << k;
    EXPECT_FLOAT_EQ(e.pos.x, -1000.0f) << k;
    EXPECT_FLOAT_EQ(e.pos.y, -1000.0f) << k;
  }
  EXPECT_EQ(FindEnemyById(ENEMY_ID_BOSS)->code, S4_MIDBOSS_CORE);
  // The next ordinary spawn carries on from the counter.
  EXPECT_EQ(Spawn(S4_JET, {0.0f, 0.0f}).id, c + 10);
}

// The first arm hangs on the root though the carrier lists it.
TEST_F(Stage4SpawnTest, TheSpareGroupLinksItsFiveRecords) {
  // In an empty container the root lands at index 0, with its four parts following in id order.
  const int index = Stage4SpawnEnemy(S4_SPARE_GROUP);
  ASSERT_EQ(gEnemies.size(), 5u);
  const Enemy& root = gEnemies[static_cast<size_t>(index)];
  const Enemy& carrier = gEnemies[1];
  const Enemy& limb = gEnemies[2];
  const Enemy& firstArm = gEnemies[3];
  const Enemy& secondArm = gEnemies[4];
  const int kCodes[5] = {900, 910, 920, 940, 940};
  const int kRows[5] = {86, 87, 88, 90, 90};
  const int kLayers[5] = {0, 1, 0, 1, 1};
  const uint8_t kHittable[5] = {0, 0, 1, 1, 1};
  for (int k = 0; k < 5; ++k) {
    const Enemy& e = gEnemies[static_cast<size_t>(k)];
    EXPECT_EQ(e.code, kCodes[k]) << k;
    EXPECT_EQ(e.type, kRows[k]) << k;
    EXPECT_EQ(e.layer, kLayers[k]) << k;
    EXPECT_EQ(e.hittable, kHittable[k]) << k;
    // Only the last three records (limb and both arms) are flagged as boss parts.
    EXPECT_EQ(e.bossPart, k >= 2 ? 1 : 0) << k;
    EXPECT_EQ(e.id, root.id + k) << k;
    // The whole group starts at (1000, 1000), not at the (-1000, -1000) that other groups use.
    EXPECT_FLOAT_EQ(e.pos.x, 1000.0f) << k;
    EXPECT_FLOAT_EQ(e.pos.y, 1000.0f) << k;
    EXPECT_FLOAT_EQ(e.angle, MATH_PI_F / 2.0f) << k;
  }
  EXPECT_EQ(root.childIds[0], carrier.id);
  EXPECT_EQ(root.childIds[1], limb.id);
  EXPECT_EQ(carrier.childIds[0], firstArm.id);
  EXPECT_EQ(carrier.childIds[1], secondArm.id);
  EXPECT_EQ(carrier.parentId, root.id);
  EXPECT_EQ(limb.parentId, root.id);
  EXPECT_EQ(firstArm.parentId, root.id);
  EXPECT_EQ(secondArm.parentId, carrier.id);
  // The two arms differ only in side (1 for the first, 0 for the second) and in where they hang.
  EXPECT_EQ(firstArm.side, 1);
  EXPECT_EQ(secondArm.side, 0);
}

// The parts' offsets are added along the facing (down the field) after the
// mounts: the limb at -110 + 190 = 80 ahead of the root, the first arm at
// (160 - 160, 0 + 100) = (0, 100) turned a quarter, i.e. 100 to the left,
// and the second arm, hung on the carrier that sits on the root, with
// (0, -100) turned, 100 to the right.
TEST_F(Stage4SpawnTest, TheSpareGroupsPartsStandWhereTheirOffsetsPutThem) {
  const int index = Stage4SpawnEnemy(S4_SPARE_GROUP);
  // Only the root is placed by hand; the parts get their places from the same update that moves
  // it.
  gEnemies[static_cast<size_t>(index)].pos = {0.0f, -100.0f};
  UpdateEnemies();
  // All five are read after the root's own 1 px sink to y -99, so the parts are placed from the
  // root's new position, not its old one.
  const Point kWhere[5] = {{0.0f, -99.0f}, {0.0f, -99.0f}, {0.0f, -19.0f}, {-100.0f, -99.0f}, {100.0f, -99.0f}};
  for (int k = 0; k < 5; ++k) {
    const Enemy& e = gEnemies[static_cast<size_t>(k)];
    EXPECT_NEAR(e.pos.x, kWhere[k].x, 1e-3f) << k;
    EXPECT_NEAR(e.pos.y, kWhere[k].y, 1e-3f) << k;
  }
}

// Each part stands at the root plus (offset2 + offset) turned by the root's
// angle and sized by its scale: the limb (-110 + 190, 0) = (80, 0), the
// first arm (160 - 160, 0 + 100) = (0, 100), the second arm, hung on the
// carrier that sits on the root, (160 - 160, 0 - 100) = (0, -100). The parts
// take the root's angle and scale. The root sinks 1 px in the frame.
TEST_F(Stage4SpawnTest, TheSpareGroupIsPosedByItsRootsTurnAndSize) {
  struct Case {
    float angle;
    float scale;
    Point where[5];  // relative to the root after its frame
  };
  // At angle -pi/2 the first arm's (0, 100) turns to (100, 0) and the limb's (80, 0) to (0, -80);
  // at scale 2 every offset doubles.
  const Case kCases[] = {
      {0.0f, 0.5f, {{0, 0}, {0, 0}, {40, 0}, {0, 50}, {0, -50}}},
      {-MATH_PI_F / 2.0f, 1.0f, {{0, 0}, {0, 0}, {0, -80}, {100, 0}, {-100, 0}}},
      {MATH_PI_F / 2.0f, 2.0f, {{0, 0}, {0, 0}, {0, 160}, {-200, 0}, {200, 0}}},
  };
  for (const Case& c : kCases) {
    // The container is emptied so that each case rebuilds the group at index 0. The counter is not
    // reset, so only the links between records, not the ids, repeat.
    gEnemies.clear();
    const int index = Stage4SpawnEnemy(S4_SPARE_GROUP);
    Enemy& root = gEnemies[static_cast<size_t>(index)];
    root.pos = {20.0f, -100.0f};
    root.angle = c.angle;
    root.scale = c.scale;
    UpdateEnemies();
    for (int k = 0; k < 5; ++k) {
      const Enemy& e = gEnemies[static_cast<size_t>(k)];
      EXPECT_NEAR(e.pos.x, 20.0f + c.where[k].x, 1e-3f) << c.angle << " part " << k;
      EXPECT_NEAR(e.pos.y, -99.0f + c.where[k].y, 1e-3f) << c.angle << " part " << k;
      // The parts copy the root's angle and scale in the same update, not only their positions.
      EXPECT_NEAR(e.angle, c.angle, 1e-6f) << c.angle << " part " << k;
      EXPECT_FLOAT_EQ(e.scale, c.scale) << c.angle << " part " << k;
    }
  }
}

// The anchor holds the body, head and two arms; the figure starts invisible.
TEST_F(Stage4SpawnTest, TheFigureIsAnAnchorWithItsBodyHeadAndTwoArms) {
  // The anchor is returned with its body, head and two arms after it, five records in all.
  const int index = Stage4SpawnEnemy(S4_FIGURE);
  ASSERT_EQ(gEnemies.size(), 5u);
  const Enemy& anchor = gEnemies[static_cast<size_t>(index)];
  EXPECT_EQ(anchor.code, S4_FIGURE);
  EXPECT_EQ(anchor.type, S4_ROW_FIGURE);
  // Only the anchor starts at (0, 0); its parts are parked at x -1000.
  EXPECT_FLOAT_EQ(anchor.pos.x, 0.0f);
  EXPECT_FLOAT_EQ(anchor.pos.y, 0.0f);
  struct Part {
    int code;
    int row;
    int layer;
    uint8_t hittable;
    int partMode;
    uint8_t side;
    float pivotX;
  };
  // The two arms share a row and differ only in side and in pivot x, 350 against -350, both with
  // pivot y 100.
  const Part kParts[4] = {
      {S4_FIGURE_BODY, 118, 0, 0, PART_RIGID, 0, 0.0f},
      {S4_FIGURE_HEAD, 119, 0, 1, PART_FREE, 0, 0.0f},
      {S4_FIGURE_ARM, 120, 1, 1, PART_FREE, 0, 350.0f},
      {S4_FIGURE_ARM, 120, 1, 1, PART_FREE, 1, -350.0f},
  };
  for (int k = 0; k < 4; ++k) {
    const Enemy& part = gEnemies[static_cast<size_t>(index + 1 + k)];
    EXPECT_EQ(anchor.childIds[k], part.id) << k;
    EXPECT_EQ(part.parentId, anchor.id) << k;
    EXPECT_EQ(part.code, kParts[k].code) << k;
    EXPECT_EQ(part.type, kParts[k].row) << k;
    EXPECT_EQ(part.layer, kParts[k].layer) << k;
    EXPECT_EQ(part.hittable, kParts[k].hittable) << k;
    // Boss-part marks follow the hittable flag: the head and arms take hits and count as boss
    // parts, while the body does neither.
    EXPECT_EQ(part.bossPart, kParts[k].hittable) << k;
    EXPECT_EQ(part.partMode, kParts[k].partMode) << k;
    EXPECT_EQ(part.side, kParts[k].side) << k;
    EXPECT_FLOAT_EQ(part.pivot.x, kParts[k].pivotX) << k;
    EXPECT_FLOAT_EQ(part.pivot.y, k >= 2 ? 100.0f : 0.0f) << k;
    EXPECT_FLOAT_EQ(part.pos.x, -1000.0f) << k;
  }
  // Every record of the figure starts at alpha 0, facing down.
  for (const Enemy& e : gEnemies) {
    EXPECT_FLOAT_EQ(e.alpha, 0.0f);
    EXPECT_FLOAT_EQ(e.angle, MATH_PI_F / 2.0f);
  }
}

// Stored codes that have no behaviour of their own keep their records untouched.
TEST_F(Stage4SpawnTest, CodesWithoutABehaviourKeepTheirRecords) {
  // Each code, including 0 and 12345, is given a spare arm's row. The update still returns true
  // and applies none of the speed set here: position, speed and state stay as they were.
  for (int code : {S4_SPARE_CARRIER, S4_SPARE_LIMB, S4_SPARE_ARM, S4_AURA_BALL, 0, 12345}) {
    Enemy e = MakeEnemyRecord(NextEnemyId(), S4_ROW_SPARE_ARM, code, 1);
    e.pos = {10.0f, 20.0f};
    e.speed = 3.0f;
    EXPECT_TRUE(Stage4UpdateEnemy(&e)) << code;
    EXPECT_FLOAT_EQ(e.pos.x, 10.0f) << code;
    EXPECT_FLOAT_EQ(e.pos.y, 20.0f) << code;
    EXPECT_FLOAT_EQ(e.speed, 3.0f) << code;
    EXPECT_EQ(e.state, 0) << code;
  }
}

}  // namespace

// Stage 4's spawns of linked records: the carrier and its turret, the
// gunship and its guns, the mid-boss's ten records, the spare group, and the
// boss figure. Each group is appended in a fixed order and its first record's
// index returned; the parts start far off the field, where no shot reaches
// them, until their parent first poses them.
#include <initializer_list>

#include "play/enemy_parts.h"
#include "play/run_state.h"
#include "stages/stage4/stage4.h"

namespace {

constexpr Point kOffField = {-1000.0f, -1000.0f};

Enemy Record(int id, int row, int code, int layer, uint8_t hittable) {
  Enemy e = MakeEnemyRecord(id, row, code, layer);
  e.hittable = hittable;
  return e;
}

// A part linked to its parent, posed with its own angle.
Enemy OwnAnglePart(int row, int code, int parentId, float mountX) {
  Enemy e = Record(NextEnemyId(), row, code, 1, 1);
  e.partMode = PART_OFFSET;
  e.parentId = parentId;
  e.pos = kOffField;
  e.mount = {mountX, 0.0f};
  return e;
}

// ---- the mid-boss ---------------------------------------------------------------------

// A record of the group; `valuesRow` gives hit points, gauge and shape, `row`
// the type it carries (the right-hand rows repeat the left-hand values).
Enemy MidBossRecord(int id, int row, int valuesRow, int code, Point mount, int parentId) {
  Enemy e = Record(id, valuesRow, code, 0, 0);
  e.type = row;
  e.angle = 0.0f;
  e.pos = kOffField;
  e.mount = mount;
  e.parentId = parentId;
  return e;
}

void SetChildren(Enemy* e, std::initializer_list<int> ids) {
  int slot = 0;
  for (int id : ids) e->childIds[slot++] = id;
}

}  // namespace

int SpawnCarrierWithTurret() {
  Enemy carrier = Record(NextEnemyId(), S4_ROW_CARRIER, S4_CARRIER, 1, 0);
  Enemy turret = OwnAnglePart(S4_ROW_TURRET, S4_TURRET, carrier.id, 0.0f);
  turret.state = 100;
  carrier.childIds[0] = turret.id;
  const int index = AppendEnemy(carrier);
  AppendEnemy(turret);
  return index;
}

int SpawnGunshipWithGuns() {
  Enemy ship = Record(NextEnemyId(), S4_ROW_GUNSHIP, S4_GUNSHIP, 1, 1);
  ship.pos = kOffField;
  const float kGunX[3] = {35.0f, 0.0f, -35.0f};
  Enemy guns[3];
  for (int k = 0; k < 3; ++k) {
    guns[k] = OwnAnglePart(S4_ROW_GUNSHIP_GUN, S4_GUNSHIP_GUN, ship.id, kGunX[k]);
    ship.childIds[k] = guns[k].id;
  }
  const int index = AppendEnemy(ship);
  for (const Enemy& gun : guns) AppendEnemy(gun);
  return index;
}

// Ten records but nine ids from the counter: the core carries the boss id, so
// the boss link and every owner test for id 11 find it.
int SpawnStage4MidBoss() {
  const int c = gEnemyIdCounter;
  gEnemyIdCounter = c + 9;
  const int root = c + 1;
  const int leftPod = c + 2;
  const int rightPod = c + 3;
  Enemy group[10] = {
      MidBossRecord(root, S4_ROW_MIDBOSS, S4_ROW_MIDBOSS, S4_MIDBOSS, {0.0f, 0.0f}, 0),
      MidBossRecord(leftPod, S4_ROW_MIDBOSS_LEFT_POD, S4_ROW_MIDBOSS_LEFT_POD, S4_MIDBOSS_LEFT_POD, {-178.0f, -24.0f},
                    root),
      MidBossRecord(rightPod, S4_ROW_MIDBOSS_RIGHT_POD, S4_ROW_MIDBOSS_LEFT_POD, S4_MIDBOSS_RIGHT_POD, {178.0f, -24.0f},
                    root),
      MidBossRecord(c + 6, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_MIDBOSS_LEFT_OUTER_GUN,
                    {-112.0f, -10.0f}, leftPod),
      MidBossRecord(c + 8, S4_ROW_MIDBOSS_LEFT_INNER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN, S4_MIDBOSS_LEFT_INNER_GUN,
                    {-10.0f, -10.0f}, leftPod),
      MidBossRecord(c + 7, S4_ROW_MIDBOSS_RIGHT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_MIDBOSS_RIGHT_OUTER_GUN,
                    {112.0f, -10.0f}, rightPod),
      MidBossRecord(c + 9, S4_ROW_MIDBOSS_RIGHT_INNER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN, S4_MIDBOSS_RIGHT_INNER_GUN,
                    {10.0f, -10.0f}, rightPod),
      MidBossRecord(ENEMY_ID_BOSS, S4_ROW_MIDBOSS_CORE, S4_ROW_MIDBOSS_CORE, S4_MIDBOSS_CORE, {0.0f, 0.0f}, root),
      MidBossRecord(c + 4, S4_ROW_MIDBOSS_LOWER_LEFT, S4_ROW_MIDBOSS_LOWER_LEFT, S4_MIDBOSS_LOWER_LEFT,
                    {-210.0f, 210.0f}, root),
      MidBossRecord(c + 5, S4_ROW_MIDBOSS_LOWER_RIGHT, S4_ROW_MIDBOSS_LOWER_LEFT, S4_MIDBOSS_LOWER_RIGHT,
                    {210.0f, 210.0f}, root),
  };
  SetChildren(&group[0], {ENEMY_ID_BOSS, leftPod, rightPod, c + 4, c + 5});
  SetChildren(&group[1], {c + 6, c + 8});
  SetChildren(&group[2], {c + 7, c + 9});
  const int index = AppendEnemy(group[0]);
  for (int k = 1; k < 10; ++k) AppendEnemy(group[k]);
  return index;
}

// The first arm hangs on the root though the carrier lists it among its children.
// A posed part's own offset is added along its angle, as on the stage 5
// mid-boss's chain: the pivot holds it negated.
int SpawnSpareGroup() {
  Enemy root = Record(NextEnemyId(), S4_ROW_SPARE_GROUP, S4_SPARE_GROUP, 0, 0);
  Enemy carrier = Record(NextEnemyId(), S4_ROW_SPARE_CARRIER, S4_SPARE_CARRIER, 1, 0);
  Enemy limb = Record(NextEnemyId(), S4_ROW_SPARE_LIMB, S4_SPARE_LIMB, 0, 1);
  Enemy firstArm = Record(NextEnemyId(), S4_ROW_SPARE_ARM, S4_SPARE_ARM, 1, 1);
  Enemy secondArm = Record(NextEnemyId(), S4_ROW_SPARE_ARM, S4_SPARE_ARM, 1, 1);
  carrier.parentId = root.id;
  limb.parentId = root.id;
  limb.bossPart = 1;
  limb.pivot = {-190.0f, 0.0f};
  limb.mount = {-110.0f, 0.0f};
  firstArm.side = 1;
  firstArm.pivot = {160.0f, -100.0f};
  firstArm.parentId = root.id;
  secondArm.side = 0;
  secondArm.pivot = {160.0f, 100.0f};
  secondArm.parentId = carrier.id;
  for (Enemy* arm : {&firstArm, &secondArm}) {
    arm->bossPart = 1;
    arm->mount = {160.0f, 0.0f};
  }
  SetChildren(&root, {carrier.id, limb.id});
  SetChildren(&carrier, {firstArm.id, secondArm.id});
  Enemy group[5] = {root, carrier, limb, firstArm, secondArm};
  for (Enemy& e : group) e.pos = {1000.0f, 1000.0f};
  const int index = AppendEnemy(group[0]);
  for (int k = 1; k < 5; ++k) AppendEnemy(group[k]);
  return index;
}

// The body hangs on the anchor; the head and the arms are placed by their own behaviours.
int SpawnFigure() {
  Enemy anchor = Record(NextEnemyId(), S4_ROW_FIGURE, S4_FIGURE, 0, 0);
  Enemy body = Record(NextEnemyId(), S4_ROW_FIGURE_BODY, S4_FIGURE_BODY, 0, 0);
  Enemy head = Record(NextEnemyId(), S4_ROW_FIGURE_HEAD, S4_FIGURE_HEAD, 0, 1);
  Enemy rightArm = Record(NextEnemyId(), S4_ROW_FIGURE_ARM, S4_FIGURE_ARM, 1, 1);
  Enemy leftArm = Record(NextEnemyId(), S4_ROW_FIGURE_ARM, S4_FIGURE_ARM, 1, 1);
  head.partMode = rightArm.partMode = leftArm.partMode = PART_FREE;
  head.bossPart = rightArm.bossPart = leftArm.bossPart = 1;
  rightArm.pivot = {350.0f, 100.0f};
  rightArm.side = 0;
  leftArm.pivot = {-350.0f, 100.0f};
  leftArm.side = 1;
  Enemy group[5] = {anchor, body, head, rightArm, leftArm};
  for (int k = 1; k < 5; ++k) {
    group[k].parentId = anchor.id;
    group[k].pos = kOffField;
    group[0].childIds[k - 1] = group[k].id;
  }
  for (Enemy& e : group) e.alpha = 0.0f;
  const int index = AppendEnemy(group[0]);
  for (int k = 1; k < 5; ++k) AppendEnemy(group[k]);
  return index;
}

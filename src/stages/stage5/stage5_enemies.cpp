// Stage 5's spawn and update entries. The spawn entry builds the records of
// every code, groups included; the update entry hands each code to its
// behaviour in the file of its group.
#include "play/enemy_parts.h"
#include "stages/stage5/stage5.h"

namespace {

constexpr Point kOffField = {-1000.0f, -1000.0f};

Enemy Record(int row, int code) { return MakeEnemyRecord(NextEnemyId(), row, code, 1); }

int Append(int row, int code) { return AppendEnemy(Record(row, code)); }

// Born waiting: not hittable and unseen until its behaviour brings it in.
int AppendHidden(int row, int code, int layer, bool shrunk) {
  Enemy e = MakeEnemyRecord(NextEnemyId(), row, code, layer);
  e.hittable = 0;
  e.alpha = 0.0f;
  if (shrunk) e.scale = 0.0f;
  return AppendEnemy(e);
}

int SpawnCarrierSatellite() {
  Enemy e = Record(S5_ROW_CARRIER_SATELLITE, S5_CARRIER_SATELLITE);
  e.state = 100;
  e.hittable = 0;
  e.alpha = 0.0f;
  return AppendEnemy(e);
}

// The armoured body carries a gun on each flank, posed rigidly on it.
int SpawnHeavyCraft() {
  Enemy body = Record(S5_ROW_HEAVY_CRAFT, S5_HEAVY_CRAFT);
  body.armoured = 1;
  Enemy guns[2] = {Record(S5_ROW_SIDE_GUN, S5_SIDE_GUN), Record(S5_ROW_SIDE_GUN, S5_SIDE_GUN)};
  for (int k = 0; k < 2; ++k) {
    guns[k].hittable = 0;
    guns[k].pos = kOffField;
    guns[k].parentId = body.id;
    guns[k].partMode = PART_RIGID;
    guns[k].mount = {-11.0f, k == 0 ? 68.0f : -68.0f};
    body.childIds[k] = guns[k].id;
  }
  guns[1].side = 1;
  const int index = AppendEnemy(body);
  AppendEnemy(guns[0]);
  AppendEnemy(guns[1]);
  return index;
}

// Head, two segments and tail, each linked to the piece ahead of it; the
// tail goes in first so that the head is updated after the pieces it leads.
int SpawnShip() {
  const int key = NextEnemyGroupKey();
  Enemy head = MakeEnemyRecord(NextEnemyId(), S5_ROW_SHIP_HEAD, S5_SHIP_HEAD, 0);
  Enemy first = MakeEnemyRecord(NextEnemyId(), S5_ROW_SHIP_SEGMENT, S5_SHIP_SEGMENT, 0);
  Enemy second = MakeEnemyRecord(NextEnemyId(), S5_ROW_SHIP_SEGMENT, S5_SHIP_SEGMENT, 0);
  Enemy tail = MakeEnemyRecord(NextEnemyId(), S5_ROW_SHIP_TAIL, S5_SHIP_TAIL, 0);
  first.linkId = head.id;
  second.linkId = first.id;
  second.age = 50;
  tail.linkId = second.id;
  head.subState = 4;
  for (Enemy* piece : {&head, &first, &second, &tail}) {
    piece->groupKey = key;
    piece->state = 100;
    piece->pos = {-1000.0f, 0.0f};
    piece->angle = 0.0f;
    piece->hittable = 0;
  }
  AppendEnemy(tail);
  AppendEnemy(second);
  AppendEnemy(first);
  return AppendEnemy(head);
}

// A hanging link of the mid-boss's chain, posed on the record ahead of it.
// Its own offset, 40 back, is added along the facing (the pivot holds it
// negated), so with the curve's 80 back the chain trails behind the head.
Enemy ChainLink(int row, int code, int parentId, Point mount) {
  Enemy link = Record(row, code);
  link.hittable = 0;
  link.partMode = S5_MID_BOSS_CHAIN_CURVE;
  link.parentId = parentId;
  link.pivot = {40.0f, 0.0f};
  link.mount = mount;
  return link;
}

// The head (id 11), four segments and the tip, each hanging on the one ahead.
int SpawnMidBoss() {
  Enemy head = MakeEnemyRecord(ENEMY_ID_BOSS, S5_ROW_MID_BOSS, S5_MID_BOSS, 1);
  head.armoured = 1;
  Enemy chain[5];
  int parentId = ENEMY_ID_BOSS;
  for (int k = 0; k < 4; ++k) {
    chain[k] = ChainLink(S5_ROW_MID_BOSS_SEGMENT, S5_MID_BOSS_SEGMENT, parentId, {k == 0 ? 50.0f : 40.0f, 0.0f});
    parentId = chain[k].id;
  }
  chain[4] = ChainLink(S5_ROW_MID_BOSS_TIP, S5_MID_BOSS_TIP, parentId, {40.0f, 0.0f});
  head.childIds[0] = chain[0].id;
  for (int k = 0; k < 4; ++k) chain[k].childIds[0] = chain[k + 1].id;
  const int index = AppendEnemy(head);
  for (const Enemy& link : chain) AppendEnemy(link);
  return index;
}

int SpawnBoss() {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S5_ROW_BOSS, S5_BOSS, 1);
  boss.hittable = 0;
  InsertEnemyAtFront(boss);
  return 0;
}

int SpawnOrbiter(int code) {
  Enemy e = MakeEnemyRecord(NextEnemyId(), S5_ROW_ORBITER_FIRST + (code - S5_ORBITER), S5_ORBITER, 0);
  return AppendEnemy(e);
}

int SpawnNotHittable(int row, int code) {
  Enemy e = Record(row, code);
  e.hittable = 0;
  return AppendEnemy(e);
}

}  // namespace

int Stage5SpawnEnemy(int code) {
  if (code >= S5_ORBITER && code <= S5_ORBITER_LAST) return SpawnOrbiter(code);
  switch (code) {
    case S5_FIGHTER: return Append(S5_ROW_FIGHTER, S5_FIGHTER);
    case S5_GUNNER: return Append(S5_ROW_GUNNER, S5_GUNNER);
    case S5_CARRIER: return Append(S5_ROW_CARRIER, S5_CARRIER);
    case S5_CARRIER_SATELLITE: return SpawnCarrierSatellite();
    case S5_BUMPER: return Append(S5_ROW_BUMPER, S5_BUMPER);
    case S5_HEAVY_CRAFT: return SpawnHeavyCraft();
    case S5_SHIP: return SpawnShip();
    case S5_MID_BOSS: return SpawnMidBoss();
    case S5_BOSS: return SpawnBoss();
    case S5_STAKE: return Append(S5_ROW_STAKE, S5_STAKE);
    case S5_LAUNCHER: return Append(S5_ROW_LAUNCHER, S5_LAUNCHER);
    case S5_BLOCK: return AppendHidden(S5_ROW_BLOCK, S5_BLOCK, 0, false);
    case S5_SWEEPER: return AppendHidden(S5_ROW_SWEEPER, S5_SWEEPER, 1, true);
    case S5_MINE: return SpawnNotHittable(S5_ROW_MINE, S5_MINE);
    case S5_MINE_CARRIER: return AppendHidden(S5_ROW_MINE_CARRIER, S5_MINE_CARRIER, 1, true);
    default: return ENEMY_SPAWN_NONE;
  }
}

bool Stage5UpdateEnemy(Enemy* enemy) {
  const int code = enemy->code;
  if (code >= S5_BUMPER && code <= S5_BUMPER_LAST) return UpdateStage5Bumper(enemy);
  switch (code) {
    case S5_FIGHTER: return UpdateStage5Fighter(enemy);
    case S5_ORBITING_FIGHTER: return UpdateStage5OrbitingFighter(enemy);
    case S5_HOMING_FIGHTER: return UpdateStage5HomingFighter(enemy);
    case S5_GUNNER: return UpdateStage5Gunner(enemy);
    case S5_ORBITING_GUNNER: return UpdateStage5OrbitingGunner(enemy);
    case S5_SATELLITE: return UpdateStage5Satellite(enemy);
    case S5_CARRIER: return UpdateStage5Carrier(enemy);
    case S5_CARRIER_SATELLITE: return UpdateStage5CarrierSatellite(enemy);
    case S5_HEAVY_CRAFT: return UpdateStage5HeavyCraft(enemy);
    case S5_SIDE_GUN: return UpdateStage5SideGun(enemy);
    case S5_SHIP_HEAD: return UpdateStage5ShipHead(enemy);
    case S5_SHIP_SEGMENT: return UpdateStage5ShipSegment(enemy);
    case S5_SHIP_TAIL: return UpdateStage5ShipTail(enemy);
    case S5_MID_BOSS: return UpdateStage5MidBoss(enemy);
    case S5_MID_BOSS_RAGING: return UpdateStage5RagingMidBoss(enemy);
    case S5_BOSS: return UpdateStage5BossEntry(enemy);
    case S5_BOSS_FIRST: Stage5UpdateBossForm1(enemy); return true;
    case S5_BOSS_SECOND: Stage5UpdateBossForm2(enemy); return true;
    case S5_BOSS_THIRD: Stage5UpdateBossForm3(enemy); return true;
    case S5_BOSS_FINAL: return UpdateStage5FinalForm(enemy);
    case S5_ORBITER: return UpdateStage5Orbiter(enemy);
    case S5_PROJECTILE: return UpdateStage5Projectile(enemy);
    case S5_STAKE: return UpdateStage5Stake(enemy);
    case S5_LAUNCHER: return UpdateStage5Launcher(enemy);
    case S5_BLOCK:
    case S5_BLOCK_FIRING: return UpdateStage5Block(enemy);
    case S5_SWEEPER: return UpdateStage5Sweeper(enemy);
    case S5_MINE_CARRIER: return UpdateStage5MineCarrier(enemy);
    case S5_MINE: return UpdateStage5Mine(enemy);
    default: return true;  // the mid-boss's segments and tip hang on without a behaviour
  }
}

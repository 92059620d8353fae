// Stage 4's spawn and update entries: what each spawn code builds, and the
// dispatch of every stored code to its behaviour.
#include "stages/stage4/stage4.h"

namespace {

// Draws a fresh id, builds the record, sets whether shots can hit it, and returns the index
// AppendEnemy gives it at the back of the list.
int Append(int row, int code, int layer, uint8_t hittable) {
  Enemy e = MakeEnemyRecord(NextEnemyId(), row, code, layer);
  e.hittable = hittable;
  return AppendEnemy(e);
}

// Inserted at the front: every index held before the call is one short now.
int InsertAtFront(const Enemy& e) {
  InsertEnemyAtFront(e);
  // The new record now sits at index 0, which is what the spawn caller gets back.
  return 0;
}

// Drifters start unhittable on layer 0 with the caller's heading: pi/2 for S4_DRIFTER, 0 for
// S4_LATE_DRIFTER.
int SpawnDrifter(int row, int code, float angle) {
  Enemy e = MakeEnemyRecord(NextEnemyId(), row, code, 0);
  e.hittable = 0;
  e.angle = angle;
  return InsertAtFront(e);
}

// The boss keeps the fixed boss id; its gauge shows all fight long, above it.
int SpawnStage4Boss() {
  // No id is taken from the counter here, so lookups such as FindEnemyById(ENEMY_ID_BOSS) reach
  // this record; it starts unhittable on layer 1.
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S4_ROW_BOSS, S4_BOSS, 1);
  boss.hittable = 0;
  boss.gaugeAlways = 1;
  boss.gaugePlace = 1;
  return InsertAtFront(boss);
}

int SpawnFlyOver() {
  Enemy e = MakeEnemyRecord(NextEnemyId(), S4_ROW_FLY_OVER, S4_FLY_OVER, 2);
  e.hittable = 0;
  e.angle = 0.0f;
  return AppendEnemy(e);
}

int SpawnFaded(int row, int code, int layer, uint8_t hittable) {
  const int index = Append(row, code, layer, hittable);
  // The returned index addresses gEnemies, so the stored record starts transparent; the shield's
  // dropping state raises its alpha 0.05 a frame up to 1.
  gEnemies[static_cast<size_t>(index)].alpha = 0.0f;
  return index;
}

int SpawnAuraBall() {
  const int index = Append(S4_ROW_AURA_BALL, S4_AURA_BALL, 2, 0);
  gEnemies[static_cast<size_t>(index)].scale = 0.0f;
  return index;
}

}  // namespace

// Returns the new record's index, or a group's first; codes with no case, such as S4_SIDE_HAMMER
// or the figure's body, give ENEMY_SPAWN_NONE.
int Stage4SpawnEnemy(int code) {
  switch (code) {
    case S4_DIVING_GUNSHIP: return Append(S4_ROW_DIVER, S4_DIVING_GUNSHIP, 1, 1);
    case S4_SIDE_CROSSER: return Append(S4_ROW_SIDE_CROSSER, S4_SIDE_CROSSER, 1, 1);
    case S4_LASER_GUNSHIP: return Append(S4_ROW_LASER_GUNSHIP, S4_LASER_GUNSHIP, 0, 1);
    case S4_DRIFTER: return SpawnDrifter(S4_ROW_DRIFTER, S4_DRIFTER, MATH_PI_F / 2.0f);
    case S4_LATE_DRIFTER: return SpawnDrifter(S4_ROW_LATE_DRIFTER, S4_LATE_DRIFTER, 0.0f);
    case S4_SWOOPER: return Append(S4_ROW_SWOOPER, S4_SWOOPER, 2, 1);
    case S4_CARRIER: return SpawnCarrierWithTurret();
    case S4_JET: return Append(S4_ROW_JET, S4_JET, 1, 1);
    case S4_GUNSHIP: return SpawnGunshipWithGuns();
    case S4_FALLING_BOMB: return Append(S4_ROW_FALLING_BOMB, S4_FALLING_BOMB, 1, 1);
    // The mid-boss dart, the roulette, the hammer and the shield start unhittable; the hammer
    // turns hittable when it starts to fall and the shield once it has faded in.
    case S4_MIDBOSS_DART: return Append(S4_ROW_MIDBOSS_DART, S4_MIDBOSS_DART, 3, 0);
    case S4_MIDBOSS: return SpawnStage4MidBoss();
    case S4_SPAWN_FLY_OVER: return SpawnFlyOver();
    case S4_SPARE_GROUP: return SpawnSpareGroup();
    case S4_BOSS: return SpawnStage4Boss();
    case S4_DICE: return Append(S4_ROW_DICE, S4_DICE, 1, 1);
    case S4_BIG_DICE: return Append(S4_ROW_BIG_DICE, S4_BIG_DICE, 0, 1);
    case S4_BOSS_DART: return Append(S4_ROW_BOSS_DART, S4_BOSS_DART, 1, 1);
    case S4_CARD: return Append(S4_ROW_CARD, S4_CARD, 1, 1);
    case S4_ROULETTE: return SpawnFaded(S4_ROW_ROULETTE, S4_ROULETTE, 2, 0);
    case S4_ROULETTE_BALL: return Append(S4_ROW_ROULETTE_BALL, S4_ROULETTE_BALL, 1, 1);
    case S4_TRUMP: return Append(S4_ROW_TRUMP, S4_TRUMP, 1, 1);
    case S4_FIGURE: return SpawnFigure();
    case S4_HAMMER: return Append(S4_ROW_HAMMER, S4_HAMMER, 1, 0);
    case S4_SHIELD: return SpawnFaded(S4_ROW_SHIELD, S4_SHIELD, 1, 0);
    case S4_AURA_BALL: return SpawnAuraBall();
    default: return ENEMY_SPAWN_NONE;
  }
}

// Stored codes without a behaviour (the spare group's carrier, limb and arms,
// and anything unknown) keep their records as they are.
bool Stage4UpdateEnemy(Enemy* enemy) {
  // Passes on what the behaviour returns; the shown ones return false when a record has run its
  // course, such as a hammer 120 frames into backing out or a falling shield past y 360, and true
  // otherwise.
  switch (enemy->code) {
    case S4_DIVING_GUNSHIP: return UpdateDivingGunship(enemy);
    case S4_STRAIGHT_DIVER: return UpdateStraightDiver(enemy);
    case S4_SIDE_CROSSER: return UpdateSideCrosser(enemy);
    case S4_LASER_GUNSHIP: return UpdateLaserGunship(enemy);
    case S4_DRIFTER:
    case S4_DRIFTER_SLIDING:
    case S4_DRIFTER_SLIDING_BACK: return UpdateDrifter(enemy);
    case S4_LATE_DRIFTER: return UpdateLateDrifter(enemy);
    case S4_SWOOPER: return UpdateSwooper(enemy);
    case S4_CARRIER: return UpdateCarrier(enemy);
    case S4_TURRET: return UpdateTurret(enemy);
    case S4_JET: return UpdateJet(enemy);
    case S4_GUNSHIP: return UpdateGunship(enemy);
    case S4_GUNSHIP_GUN: return UpdateGunshipGun(enemy);
    case S4_FALLING_BOMB: return UpdateFallingBomb(enemy);
    case S4_MIDBOSS_DART: return UpdateMidBossDart(enemy);
    case S4_MIDBOSS: return UpdateMidBossRoot(enemy);
    case S4_MIDBOSS_CORE: return UpdateMidBossCore(enemy);
    case S4_MIDBOSS_LEFT_POD:
    case S4_MIDBOSS_RIGHT_POD: return UpdateMidBossPod(enemy);
    case S4_MIDBOSS_LOWER_LEFT:
    case S4_MIDBOSS_LOWER_RIGHT: return UpdateMidBossLowerPart(enemy);
    case S4_MIDBOSS_LEFT_OUTER_GUN:
    case S4_MIDBOSS_RIGHT_OUTER_GUN:
    case S4_MIDBOSS_LEFT_INNER_GUN:
    case S4_MIDBOSS_RIGHT_INNER_GUN: return UpdateMidBossGun(enemy);
    case S4_FLY_OVER: return UpdateFlyOver(enemy);
    case S4_SPARE_GROUP: return UpdateSpareGroupRoot(enemy);
    // The boss spawns as S4_BOSS; the first, second, third and last forms each carry their own
    // code, which also picks the drawn pose.
    case S4_BOSS: return UpdateStage4BossEntry(enemy);
    case S4_BOSS_FIRST: return UpdateStage4BossFirst(enemy);
    case S4_BOSS_SECOND: return UpdateStage4BossSecond(enemy);
    case S4_BOSS_THIRD: return UpdateStage4BossThird(enemy);
    case S4_BOSS_LAST: return UpdateStage4BossLast(enemy);
    case S4_DICE: return UpdateDice(enemy);
    case S4_BIG_DICE: return UpdateBigDice(enemy);
    case S4_BOSS_DART: return UpdateBossDart(enemy);
    case S4_CARD: return UpdateStage4Card(enemy);
    case S4_ROULETTE: return UpdateRoulette(enemy);
    case S4_ROULETTE_BALL: return UpdateRouletteBall(enemy);
    case S4_TRUMP: return UpdateTrump(enemy);
    case S4_FIGURE: return UpdateFigureAnchor(enemy);
    case S4_FIGURE_BODY: return UpdateFigureBody(enemy);
    case S4_FIGURE_HEAD: return UpdateFigureHead(enemy);
    case S4_FIGURE_ARM: return UpdateFigureArm(enemy);
    // UpdateHammer tells the two hammer codes apart by IsTopHammer, a test for S4_HAMMER.
    case S4_HAMMER:
    case S4_SIDE_HAMMER: return UpdateHammer(enemy);
    case S4_SHIELD: return UpdateShield(enemy);
    default: return true;
  }
}

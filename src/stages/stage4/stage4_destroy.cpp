// Stage 4's destroy entry: the bursts, flashes and sounds of each kind of
// enemy, then the kill reward. The parts of the carrier and of the mid-boss
// stay on the field as dark, smoking wrecks when shot (their group's root
// reads that to move on); the boss's forms are re-coded one into the next.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stars.h"
#include "stages/boss_sections.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage_common.h"

namespace {

void SmallPuffs(const Enemy* e, int spread) { ExplosionBurst(e->pos, EFFECT_EXPLOSION, 5, spread, 5); }

// Eight large puffs, each three frames after the last, the x offset drawn first.
void LargePuffs(const Enemy* e, int dx, int dy) {
  for (int k = 0; k < 8; ++k) {
    const float x = static_cast<float>(RandomInt(2 * dx) - dx);
    const float y = static_cast<float>(RandomInt(2 * dy) - dy);
    const Point at = {e->pos.x + x, e->pos.y + y};
    SpawnEffect(EFFECT_EXPLOSION_LARGE, 7, 0.0f, &at, -3 * k, -1);
  }
}

void FlashAndShake() {
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  StartScreenShake(10, 10);
}

void SmallBurst(const Enemy* e) {
  SparkleBurst(e->pos, 5);
  SmallPuffs(e, 30);
  Stage4Effect(EFFECT_RING, e->pos);
  PlaySe(SE_EXPLOSION);
}

// Eight sparkles, large puffs, the large ring and the linework.
void LargeBlast(const Enemy* e, int dx, int dy) {
  SparkleBurst(e->pos, 8);
  LargePuffs(e, dx, dy);
  Stage4Effect(EFFECT_RING_LARGE, e->pos);
  Stage4Effect(EFFECT_LINEWORK, e->pos);
}

void LargeBurst(const Enemy* e) {
  LargeBlast(e, 80, 80);
  FlashAndShake();
  PlaySe(SE_BANG);
}

void MinionPop(const Enemy* e) {
  SparkleBurst(e->pos, 5);
  Stage4Effect(EFFECT_RING, e->pos);
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
}

// Shot down (not taken along by its parent), a part stays as a wreck with
// hit points to spare; its reward is paid once, now.
bool Wreck(Enemy* e, DestroyCause cause) {
  AwardEnemyKill(e, cause);
  if (cause == DESTROY_WITH_PARENT) return true;
  e->state = S4_WRECKED;
  e->hittable = 0;
  e->hp = 999;
  return false;
}

// The carrier counts its living turret by the turret's state; the turret's
// bullets die with it.
bool DestroyTurret(Enemy* turret, DestroyCause cause) {
  SparkleBurst(turret->pos, 5);
  SmallPuffs(turret, 20);
  Stage4Effect(EFFECT_RING, turret->pos);
  PlaySe(SE_BANG);
  AwardEnemyKill(turret, cause);
  if (cause == DESTROY_WITH_PARENT) return true;
  turret->state = S4_WRECKED;
  turret->hittable = 0;
  CancelBulletsOfOwner(&turret->id, gPlayer.hyper ? STAR_BIG : STAR_SMALL);
  return false;
}

// The ship counts its living guns in its sub-state.
void LoseGunOfShip(const Enemy* gun) {
  Enemy* ship = FindEnemyById(gun->parentId);
  if (ship != nullptr) ship->subState -= 1;
}

// The core, the pods and the lower parts of the mid-boss; the core's kill
// ends the fight, a pod's ends its phase.
bool DestroyMidBossBody(Enemy* e, DestroyCause cause) {
  LargeBlast(e, 100, 60);
  FlashAndShake();
  PlaySe(SE_BANG);
  if (cause == DESTROY_KILLED) {
    if (e->type == S4_ROW_MIDBOSS_CORE) gBossKilled = 1;
    if (e->type == S4_ROW_MIDBOSS_LEFT_POD || e->type == S4_ROW_MIDBOSS_RIGHT_POD) gBossFormBroken = 1;
  }
  return Wreck(e, cause);
}

// A hammer's row asks to stay, out of reach; the callers that clear it erase it anyway.
bool SetHammerAside(Enemy* hammer) {
  hammer->hp = 9999;
  hammer->stateFrame = 0;
  hammer->state = 200;
  hammer->hittable = 0;
  return false;
}

bool DestroyShield(Enemy* shield, DestroyCause cause) {
  LargeBlast(shield, 80, 80);
  PlaySe(SE_EXPLOSION);
  AwardEnemyKill(shield, cause);
  return true;
}

struct FormBreak {
  int next;  // 0: the last form
  int hp;
};

// The entry breaks like the first form does.
FormBreak NextForm(int code) {
  switch (code) {
    case S4_BOSS:
    case S4_BOSS_FIRST: return {S4_BOSS_SECOND, 7000};
    case S4_BOSS_SECOND: return {S4_BOSS_THIRD, 7000};
    case S4_BOSS_THIRD: return {S4_BOSS_LAST, 9000};
    default: return {0, 0};
  }
}

// A beaten form becomes the next one and stays, armoured; the last form dies.
bool DestroyStage4Boss(Enemy* boss, DestroyCause cause) {
  ShowBossBreak();
  Stage4Effect(EFFECT_LINEWORK_FAST, boss->pos);
  const FormBreak form = NextForm(boss->code);
  if (form.next == 0) {
    gBossKilled = 1;
    AwardEnemyKill(boss, cause);
    return true;
  }
  RecodeBossForm(boss, form.hp, form.next);
  boss->subState = 0;
  boss->armoured = 1;
  return false;
}

// The rows that burst and leave.
void ShowBurst(const Enemy* e) {
  switch (e->type) {
    case S4_ROW_DIVER:
    case S4_ROW_SIDE_CROSSER:
    case S4_ROW_SWOOPER:
    case S4_ROW_LATE_DRIFTER:
    case S4_ROW_FALLING_BOMB:
    case S4_ROW_JET: SmallBurst(e); break;
    case S4_ROW_LASER_GUNSHIP:
    case S4_ROW_CARRIER:
    case S4_ROW_GUNSHIP:
    case S4_ROW_BIG_DICE:
    case S4_ROW_ROULETTE: LargeBurst(e); break;
    case S4_ROW_MIDBOSS_DART:
      Stage4Effect(EFFECT_RING, e->pos);
      PlaySeWithCooldown(SE_S4_BOMB, 3);
      break;
    case S4_ROW_DICE:
    case S4_ROW_BOSS_DART:
    case S4_ROW_ROULETTE_BALL:
    case S4_ROW_TRUMP: MinionPop(e); break;
    default: break;  // the drifter, the invisible roots and anchors go quietly
  }
}

}  // namespace

bool Stage4DestroyEnemy(Enemy* enemy, DestroyCause cause) {
  switch (enemy->type) {
    case S4_ROW_BOSS: return DestroyStage4Boss(enemy, cause);
    case S4_ROW_TURRET: return DestroyTurret(enemy, cause);
    case S4_ROW_MIDBOSS_CORE:
    case S4_ROW_MIDBOSS_LEFT_POD:
    case S4_ROW_MIDBOSS_RIGHT_POD:
    case S4_ROW_MIDBOSS_LOWER_LEFT:
    case S4_ROW_MIDBOSS_LOWER_RIGHT: return DestroyMidBossBody(enemy, cause);
    case S4_ROW_MIDBOSS_LEFT_OUTER_GUN:
    case S4_ROW_MIDBOSS_LEFT_INNER_GUN:
    case S4_ROW_MIDBOSS_RIGHT_OUTER_GUN:
    case S4_ROW_MIDBOSS_RIGHT_INNER_GUN: SmallBurst(enemy); return Wreck(enemy, cause);
    case S4_ROW_GUNSHIP_GUN:
      SmallBurst(enemy);
      LoseGunOfShip(enemy);
      break;
    case S4_ROW_HAMMER: return SetHammerAside(enemy);
    case S4_ROW_SHIELD: return DestroyShield(enemy, cause);
    default: ShowBurst(enemy); break;
  }
  AwardEnemyKill(enemy, cause);
  return true;
}

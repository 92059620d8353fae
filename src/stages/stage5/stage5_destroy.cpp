// Stage 5's destroy entry: the bursts, flashes and sounds of each kind of
// enemy, then the kill reward. The mid-boss and the boss stay in the
// container when a form is beaten and come back as the next form; a shot
// ship piece stays behind as a falling wreck, and a shot block goes dark
// until the sweeper wakes it again.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/enemy_types.h"
#include "play/hit_zones.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "stages/boss_sections.h"
#include "stages/stage5/stage5.h"
#include "stages/stage_common.h"

namespace {

constexpr int kMidBossSecondHp = 6000;
constexpr int kBlockIdle = 100;

void LightFlash() { StartScreenFlash(10, BLEND_ALPHA, 0.5f); }

// The flash, shake and bang of a beaten boss form, with the fast linework.
void HardFlash(const Enemy* e) {
  ShowBossBreak();
  Stage5Effect(EFFECT_LINEWORK_FAST, e->pos);
}

void SmallPop(const Enemy* e, int ring) {
  SparkleBurst(e->pos, 3);
  Stage5Effect(ring, e->pos);
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
}

void PartPop(const Enemy* e, int ring) {
  SparkleBurst(e->pos, 5);
  Stage5Effect(ring, e->pos);
}

void BigBlast(const Enemy* e) {
  SparkleBurst(e->pos, 8);
  ExplosionBurst(e->pos, EFFECT_EXPLOSION_LARGE, 8, 80, 3);
  Stage5Effect(EFFECT_RING_LARGE, e->pos);
  Stage5Effect(EFFECT_LINEWORK, e->pos);
}

void ShipBlast(const Enemy* e) {
  BigBlast(e);
  LightFlash();
  StartScreenShake(10, 10);
  PlaySe(SE_BANG);
}

// The beaten form's record takes the next form's code and hit points and
// waits, not hittable, for its behaviour to start it.
void Recode(Enemy* e, int hp, int code) {
  e->hp = e->maxHp = hp;
  e->code = code;
  e->stateFrame = 0;
  e->state = 0;
  e->subState = 0;
  e->hittable = 0;
}

bool DestroyMidBoss(Enemy* head, DestroyCause cause) {
  HardFlash(head);
  if (head->code == S5_MID_BOSS) {
    Recode(head, kMidBossSecondHp, S5_MID_BOSS_RAGING);
    gBossFormBroken = 1;
    return false;
  }
  gBossKilled = 1;
  AwardEnemyKill(head, cause);
  return true;
}

// Only a field clear or a lost parent ends the tip. The clear of the form
// break comes here first: it pays nothing, turns every bullet and hit zone
// into stars and lets the whole chain hang still; the clear erases it anyway.
bool DestroyMidBossTip(Enemy* tip, DestroyCause cause) {
  SparkleBurst(tip->pos, 5);
  ExplosionBurst(tip->pos, EFFECT_EXPLOSION_LARGE, 5, 40, 5);
  Stage5Effect(EFFECT_RING, tip->pos);
  LightFlash();
  StartScreenShake(10, 10);
  if (cause != DESTROY_KILLED) {
    AwardEnemyKill(tip, cause);
    return true;
  }
  tip->hp = EnemyTypeRow(tip->type).hp;
  CancelAllBullets(Stage5StarKind());
  const int everyOwner = ENEMY_ID_ALL;
  CancelHitZonesOfOwner(&everyOwner, Stage5StarKind());
  for (Enemy& e : gEnemies) {
    if (e.type != S5_ROW_MID_BOSS_SEGMENT && e.type != S5_ROW_MID_BOSS_TIP) continue;
    e.partMode = S5_MID_BOSS_CHAIN_CURVE;
    e.state = 0;
    e.hittable = 0;
  }
  return false;
}

// A shot segment or tail: the piece ahead starts to break off, the head
// loses a piece and is thrown back, and this one stays as a wreck. A wreck
// caught by a field clear goes through all of this again (its link is gone).
bool WreckShipPiece(Enemy* piece, DestroyCause cause) {
  ShipBlast(piece);
  if (cause != DESTROY_KILLED) {
    AwardEnemyKill(piece, cause);
    return true;
  }
  Enemy* ahead = piece->linkId != 0 ? FindEnemyById(piece->linkId) : nullptr;
  if (ahead != nullptr) {
    ahead->state = 200;
    ahead->stateFrame = 0;
  }
  Enemy* head = FindType138EnemyByKey(piece->groupKey);
  if (head != nullptr) {
    head->subState -= 1;
    head->speed = -5.0f;
  }
  AwardEnemyKill(piece, DESTROY_KILLED);
  piece->state = S5_SHIP_WRECK;
  piece->hittable = 0;
  piece->linkId = 0;
  CancelBulletsOfOwner(&piece->id, Stage5StarKind());
  return false;
}

bool DestroyBoss(Enemy* boss, DestroyCause cause) {
  switch (boss->code) {
    case S5_BOSS_FIRST:
      HardFlash(boss);
      Recode(boss, 12000, S5_BOSS_SECOND);
      gBossFormBroken = 1;
      return false;
    case S5_BOSS_SECOND:
      HardFlash(boss);
      Recode(boss, 8000, S5_BOSS_THIRD);
      gBossFormBroken = 1;
      return false;
    case S5_BOSS_THIRD:
      HardFlash(boss);
      Recode(boss, 12000, S5_BOSS_FINAL);
      gBossKilled = 1;
      return false;
    case S5_BOSS_FINAL:
      HardFlash(boss);
      gBossKilled = 1;
      break;
    default: break;  // the entry is never hittable; a clear takes it quietly
  }
  AwardEnemyKill(boss, cause);
  return true;
}

// A block that has not lit up vanishes without a trace; a lit one that is
// shot pays its kill and goes dark again, waiting for the next sweep.
bool DestroyBlock(Enemy* block, DestroyCause cause) {
  if (block->state <= kBlockIdle) return true;
  SmallPop(block, EFFECT_RING);
  if (cause != DESTROY_KILLED) {
    AwardEnemyKill(block, cause);
    return true;
  }
  AwardEnemyKill(block, DESTROY_KILLED);
  block->state = kBlockIdle;
  block->hittable = 0;
  block->hp = EnemyTypeRow(block->type).hp;
  CancelBulletsOfOwner(&block->id, Stage5StarKind());
  return false;
}

// The effects of the kinds that simply die; the reward follows.
void ShowDestruction(const Enemy* e) {
  switch (e->type) {
    case S5_ROW_FIGHTER:
    case S5_ROW_GUNNER:
      SparkleBurst(e->pos, 3);
      Stage5Effect(EFFECT_RING, e->pos);
      PlaySe(SE_EXPLOSION);
      break;
    case S5_ROW_CARRIER:
      BigBlast(e);
      StartScreenShake(10, 5);
      PlaySe(SE_BANG);
      break;
    case S5_ROW_CARRIER_SATELLITE: SmallPop(e, EFFECT_RING); break;
    case S5_ROW_BUMPER:
      Stage5Effect(EFFECT_RING, e->pos);
      PlaySe(SE_EXPLOSION);
      break;
    case S5_ROW_HEAVY_CRAFT:
      SparkleBurst(e->pos, 5);
      ExplosionBurst(e->pos, EFFECT_EXPLOSION, 5, 30, 5);
      Stage5Effect(EFFECT_RING_LARGE, e->pos);
      Stage5Effect(EFFECT_LINEWORK, e->pos);
      PlaySe(SE_BANG);
      break;
    case S5_ROW_SIDE_GUN:
      ExplosionBurst(e->pos, EFFECT_EXPLOSION, 3, 20, 3);
      Stage5Effect(EFFECT_RING, e->pos);
      PlaySe(SE_EXPLOSION);
      break;
    case S5_ROW_SHIP_HEAD: ShipBlast(e); break;
    case S5_ROW_STAKE: SmallPop(e, EFFECT_RING_SMALL); break;
    case S5_ROW_LAUNCHER:
      PartPop(e, EFFECT_RING);
      PlaySeWithCooldown(SE_EXPLOSION, 3);
      break;
    case S5_ROW_MINE:
      PartPop(e, EFFECT_RING_LARGE);
      CancelBulletsInCircle(&e->pos, 60.0f);
      PlaySe(SE_EXPLOSION);
      break;
    default:
      if (e->type >= S5_ROW_ORBITER_FIRST && e->type <= S5_ROW_ORBITER_LAST) {
        PartPop(e, EFFECT_RING);
        PlaySeWithCooldown(SE_EXPLOSION, 3);
      }
      break;  // the chain's segments, the sweeper and the mine carrier go quietly
  }
}

}  // namespace

bool Stage5DestroyEnemy(Enemy* enemy, DestroyCause cause) {
  switch (enemy->type) {
    case S5_ROW_MID_BOSS: return DestroyMidBoss(enemy, cause);
    case S5_ROW_MID_BOSS_TIP: return DestroyMidBossTip(enemy, cause);
    case S5_ROW_SHIP_SEGMENT:
    case S5_ROW_SHIP_TAIL: return WreckShipPiece(enemy, cause);
    case S5_ROW_BOSS: return DestroyBoss(enemy, cause);
    case S5_ROW_BLOCK: return DestroyBlock(enemy, cause);
    default:
      ShowDestruction(enemy);
      AwardEnemyKill(enemy, cause);
      return true;
  }
}

#include "ingame/collisions.h"

#include <algorithm>
#include <iterator>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/words.h"
#include "stages/timeline.h"
#include "weapons/bullet_trails.h"
#include "weapons/missiles.h"

namespace {

// The effect a non-piercing shot leaves where it hit (none for the others).
int ShotHitEffect(int kind) {
  switch (kind) {
    case SHOT_MAIN:
    case SHOT_RBIT: return EFFECT_SHOT_HIT;
    case SHOT_MAIN_HYPER:
    case SHOT_RBIT_HYPER: return EFFECT_SHOT_HIT_HYPER;
    case SHOT_FINAL: return EFFECT_SHOT_HIT_FINAL;
    default: return EFFECT_NONE;
  }
}

bool IsPiercing(int kind) { return kind >= 0 && kind < SHOT_KIND_COUNT && gShotKinds[kind].piercing; }

// A used-up shot leaves its hit effect; false tells the walk to remove it.
bool UseUpShot(const PlayerShot& shot) {
  if (IsPiercing(shot.kind)) return true;
  const int effect = ShotHitEffect(shot.kind);
  if (effect != EFFECT_NONE) SpawnEffect(effect, 7, shot.angle, &shot.pos, 0, 0);
  return false;
}

void TakeShotDamage(Enemy* target, int damage) {
  target->hp -= target->armoured ? damage / 3 : damage;
  if (target->hitFlash < 100) target->hitFlash = 100;
}

// One shot's hit: a boss part passes the damage to the boss, and both flash.
void HitEnemy(Enemy* enemy, int damage) {
  if (enemy->bossPart == 1) {
    Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    if (boss) TakeShotDamage(boss, damage);
    if (enemy->hitFlash < 100) enemy->hitFlash = 100;
  } else {
    TakeShotDamage(enemy, damage);
  }
}

// Runs every alive shot against one enemy until its hit points are gone.
// Returns true when a destroy call asked for the record to be erased.
bool ShootEnemy(Enemy* enemy) {
  bool killed = false;
  gPlayerShots.Sweep([&](PlayerShot& shot) {
    if (enemy->hp <= 0 || !shot.alive) return true;
    if (!HitTestShapes(&enemy->pos, &shot.pos, &enemy->shape, &shot.shape, enemy->angle, shot.angle)) return true;
    HitEnemy(enemy, shot.damage);
    if (enemy->hp <= 0 && CallStageDestroy(enemy, DESTROY_KILLED)) {
      killed = true;
    }
    return UseUpShot(shot);
  });
  return killed;
}

bool HasParts(const Enemy& enemy) {
  for (int child : enemy.childIds) {
    if (child != 0) return true;
  }
  return false;
}

// A killed enemy's bullets and zones become stars (big when the heroine, the
// only shooter, is in hyper or flies the final formation) and its trails vanish.
void CancelWeaponsOfKilled(const Enemy& enemy) {
  const int kind = (gPlayer.currentFormation == FORMATION_FINAL || gPlayer.hyper) ? STAR_BIG : STAR_SMALL;
  CancelBulletsOfOwner(&enemy.id, kind);
  CancelHitZonesOfOwner(&enemy.id, kind);
  ClearBulletTrailsByOwner(enemy.id);
}

// ---- the heroine's hit test --------------------------------------------------

bool TouchesEnemyFire(const Point& heroine) {
  static const HitShape kHeroineShape = {0, 0, 4};
  for (const EnemyBullet& bullet : gEnemyBullets) {
    if (bullet.type < 0 || bullet.type >= BULLET_TYPE_COUNT) continue;
    if (HitTestShapes(&heroine, &bullet.pos, &kHeroineShape, &gBulletHitShapes[bullet.type], 0, bullet.displayAngle)) {
      return true;
    }
  }
  for (const Missile& missile : gMissiles) {
    if (missile.hittable &&
        HitTestShapes(&heroine, &missile.pos, &kHeroineShape, &missile.playerShape, 0, missile.displayAngle)) {
      return true;
    }
  }
  for (const HitZone& zone : gHitZones) {
    if (HitTestShapes(&heroine, &zone.pos, &kHeroineShape, &zone.shape, 0, zone.angle)) return true;
  }
  return false;
}

// Both outcomes of a hit flash and shake the screen and turn every bullet
// into a decorative star.
void FlashShakeAndClearBullets(int flashBlend) {
  StartScreenFlash(10, flashBlend, 0.5f);
  StartScreenShake(10, 10);
  CancelAllBullets(STAR_DECOR);
}

void BreakHyper(Player* player, const Point& at) {
  player->invincibility = gDifficulty == DIFFICULTY_EASY ? -360 : -300;
  player->hyperBreaks += 1;
  player->hyper = 0;
  player->hyperGauge = 0;
  player->chainTimer = 0;
  FlashShakeAndClearBullets(BLEND_ADD);
  PlaySe(SE_HYPER_BREAK);
  SpawnEffect(EFFECT_SPHERE, 7, 0, &at, 0, -1);
}

// A miss costs a life and two Rbits (never below 2, or 4 on Easy, and none
// in the unarmed and final formations).
void LoseRbitsOnMiss(Player* player) {
  const int keep = gDifficulty == DIFFICULTY_EASY ? 4 : 2;
  for (int i = 0; i < 2; ++i) {
    if (player->currentFormation == FORMATION_UNARMED || player->currentFormation == FORMATION_FINAL) return;
    if (player->rbitCount <= keep) return;
    player->rbitCount -= 1;
    player->units[player->rbitCount].active = 0;
  }
}

void SpawnMissSparkles(const Point& at) {
  for (int k = 0; k < 8; ++k) {
    const float angle = static_cast<float>(k) / 8.0f * MATH_TWO_PI_F - static_cast<float>(RandomInt(30)) * 0.01f;
    const int type = EFFECT_SPARKLE_FIRST + RandomInt(100) % 6;
    SpawnEffect(type, 7, angle, &at, 0, -1);
  }
}

void Miss(Player* player, const Point& at) {
  player->invincibility = gDifficulty == DIFFICULTY_EASY ? 360 : 300;
  player->lives -= 1;
  player->misses += 1;
  player->chainTimer = 0;
  player->starsSinceRbitGain = 0;
  FlashShakeAndClearBullets(BLEND_ALPHA);
  LoseRbitsOnMiss(player);
  PlaySe(SE_MISS);
  SpawnEffect(EFFECT_SPHERE, 0, 0, &at, 0, -1);
}

void EndRunAtGameOver(Player* player) {
  player->lives = 0;
  player->state = PLAYER_DOWN;
  gSectionFrame = 0;
  gStageSection = SECTION_GAME_OVER;
  gPauseEnabled = 0;
  gPlayerMoveEnabled = 0;
  gCombatEnabled = 0;
  gEndReason = END_GAME_OVER;
  gBgm.requested = BGM_GAME_OVER;
  gBgm.loop = 0;
  const Point centre = {0, 0};
  SpawnWord(&centre, WORD_GAME_OVER);
}

}  // namespace

void CollideShotsWithEnemies() {
  bool killedWithParts = false;
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* enemy = &gEnemies[static_cast<size_t>(i)];
    if (!enemy->hittable) {
      ++i;
      continue;
    }
    const bool killed = ShootEnemy(enemy);
    // A destroy call may have spawned records, at the front too: find the
    // record again by its address before going on or erasing it.
    const int at = gEnemies.IndexOf(enemy, i);
    if (!killed || at < 0) {
      i = at < 0 ? i : at + 1;
      continue;
    }
    killedWithParts = killedWithParts || HasParts(*enemy);
    CancelWeaponsOfKilled(*enemy);
    EraseEnemyAt(at);
    i = at;
  }
  if (killedWithParts) RemoveOrphanParts();
  KillBossByLinkDamage();
}

void CollideShotsWithMissiles() {
  const StageDefinition* stage = CurrentStageDefinition();
  for (auto it = gMissiles.begin(); it != gMissiles.end();) {
    Missile& missile = *it;
    bool killed = false;
    if (missile.hittable) {
      gPlayerShots.Sweep([&missile, &killed, stage](PlayerShot& shot) {
        if (killed || !shot.alive) return true;
        if (!HitTestShapes(&missile.pos, &shot.pos, &missile.shotShape, &shot.shape, missile.displayAngle,
                           shot.angle)) {
          return true;
        }
        missile.hp -= shot.damage;
        if (missile.hp <= 0 && stage != nullptr && stage->destroyMissile &&
            stage->destroyMissile(&missile, shot.player)) {
          killed = true;
        }
        return UseUpShot(shot);
      });
    }
    it = killed ? gMissiles.erase(it) : std::next(it);
  }
}

void CheckPlayerHit() {
  Player* player = &gPlayer;
  if (player->invincibility != 0 || player->state != PLAYER_ACTIVE) return;
  const Point at = {player->x, player->y};
  if (!TouchesEnemyFire(at)) return;
  const bool inHyper = player->hyper != 0;
  if (inHyper) {
    BreakHyper(player, at);
  } else {
    Miss(player, at);
  }
  SpawnBalloon(BALLOON_HIT, &at, player->x > 0 ? 0 : 1);
  if (!inHyper) SpawnMissSparkles(at);
  if (player->lives < 0) EndRunAtGameOver(player);
}

// Stage 3's destroy entry: the bursts, flashes and sounds of each kind of
// enemy, then the kill reward. A shot clown sends its ball falling and a shot
// ball sends its clown tumbling; a shot gondola stays on the wheel, broken.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/player.h"
#include "play/screen_fx.h"
#include "play/stars.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage_common.h"

namespace {

void SmallPop(const Enemy* e) {
  SparkleBurst(e->pos, 3);
  Stage3Effect(EFFECT_RING, e->pos);
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
}

// Sparkles, `reach`-wide explosions and a ring of `ring` type.
void Blast(const Enemy* e, int reach, int ring) {
  SparkleBurst(e->pos, 5);
  ExplosionBurst(e->pos, EFFECT_EXPLOSION, 5, reach, 5);
  Stage3Effect(ring, e->pos);
}

void BigBlast(const Enemy* e) {
  SparkleBurst(e->pos, 8);
  ExplosionBurst(e->pos, EFFECT_EXPLOSION_LARGE, 8, 80, 3);
  Stage3Effect(EFFECT_RING_LARGE, e->pos);
  Stage3Effect(EFFECT_LINEWORK, e->pos);
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  StartScreenShake(10, 10);
  PlaySe(SE_BANG);
}

void DropBallOfClown(const Enemy* clown, DestroyCause cause) {
  Enemy* ball = FindEnemyById(clown->parentId);
  if (cause != DESTROY_KILLED || clown->parentId == 0 || ball == nullptr) return;
  ball->code = S3_FALLING_BALL;
  ball->stateFrame = 0;
}

void DropClownOfBall(const Enemy* ball, DestroyCause cause) {
  Enemy* clown = ball->childIds[0] != 0 ? FindEnemyById(ball->childIds[0]) : nullptr;
  if (cause != DESTROY_KILLED || clown == nullptr) return;
  clown->code = S3_FALLING_CLOWN;
  clown->stateFrame = 0;
  clown->parentId = 0;
  clown->speed = -3.0f;
  clown->angle = -MATH_PI_F / 2.0f;
}

// Its bullets outlive it: the dying burst belongs to nobody.
void RocketBalloonBurst(const Enemy* e) {
  SmallPop(e);
  Enemy nobody = *e;
  nobody.id = 0;
  Stage3FireBulletPattern(390, &e->pos, 0.0f, 0.0f, &nobody);
}

// Shot down, a gondola keeps hanging from its spoke, smoking; it pays its
// kill once and its bullets turn into stars.
bool BreakGondola(Enemy* e, DestroyCause cause) {
  Blast(e, 20, EFFECT_RING);
  PlaySeWithCooldown(SE_EXPLOSION, 3);
  AwardEnemyKill(e, cause);
  if (cause != DESTROY_KILLED) return true;
  e->state = S3_GONDOLA_BROKEN;
  e->hittable = 0;
  CancelBulletsOfOwner(&e->id, gPlayer.hyper ? STAR_BIG : STAR_SMALL);
  return false;
}

void ShowDestruction(Enemy* e, DestroyCause cause) {
  switch (e->type) {
    case S3_ROW_BAT:
    case S3_ROW_PIGEON: SmallPop(e); break;
    case S3_ROW_CLOWN:
      DropBallOfClown(e, cause);
      Blast(e, 30, EFFECT_RING);
      PlaySe(SE_EXPLOSION);
      break;
    case S3_ROW_BALL:
      DropClownOfBall(e, cause);
      Blast(e, 30, EFFECT_RING_LARGE);
      PlaySeWithCooldown(SE_EXPLOSION, 3);
      break;
    case S3_ROW_ROCKET_BALLOON: RocketBalloonBurst(e); break;
    case S3_ROW_SWAYING_BALLOON:
      Blast(e, 30, EFFECT_RING);
      PlaySe(SE_EXPLOSION);
      break;
    case S3_ROW_GONDOLA_BALLOON:
    case S3_ROW_TENT: BigBlast(e); break;
    default: break;  // the hub, the spokes and the tent picture go quietly
  }
}

}  // namespace

bool Stage3DestroyEnemy(Enemy* enemy, DestroyCause cause) {
  if (enemy->type == S3_ROW_GONDOLA) return BreakGondola(enemy, cause);
  bool erase = true;
  if (DestroyStage3BossRow(enemy, cause, &erase)) return erase;
  ShowDestruction(enemy, cause);
  AwardEnemyKill(enemy, cause);
  return true;
}

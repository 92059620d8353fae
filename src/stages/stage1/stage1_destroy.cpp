// Stage 1's destroy entry: the explosions, flashes and sounds of each kind of
// enemy, then the kill reward. The boss row is the break chain of its forms.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/screen_fx.h"
#include "play/stars.h"
#include "stages/stage1/stage1.h"

namespace {

// `count` explosions of `type` at random offsets within `width` of the
// point, the n-th starting `delay` * n frames late (x offset drawn first).
void Explosions(const Point& at, int type, int count, int width, int delay) {
  for (int i = 0; i < count; ++i) {
    const float dx = static_cast<float>(RandomInt(width) - width / 2);
    const float dy = static_cast<float>(RandomInt(width) - width / 2);
    const Point p = {at.x + dx, at.y + dy};
    SpawnEffect(type, 7, 0.0f, &p, -delay * i, -1);
  }
}

void Effect(int type, const Point& at) { SpawnEffect(type, 7, 0.0f, &at, 0, -1); }

void SmallBlast(const Enemy* e) {
  SparkleBurst(e->pos, 5);
  Explosions(e->pos, EFFECT_EXPLOSION, 5, 60, 5);
  Effect(EFFECT_RING, e->pos);
  PlaySe(SE_EXPLOSION);
}

void HeavyShake() {
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  StartScreenShake(10, 10);
  PlaySe(SE_BANG);
}

void BigChickenBlast(const Enemy* e) {
  SparkleBurst(e->pos, 8);
  Explosions(e->pos, EFFECT_EXPLOSION_LARGE, 8, 160, 3);
  Effect(EFFECT_RING_LARGE, e->pos);
  Effect(EFFECT_LINEWORK, e->pos);
  HeavyShake();
}

// Seven large explosions along the signal's arm.
void SignalBlast(const Enemy* e) {
  SparkleBurst(e->pos, 10);
  for (int j = -3; j <= 3; ++j) {
    const float dx = static_cast<float>(RandomInt(30) - 15);
    const float dy = static_cast<float>(RandomInt(30) - 15);
    Effect(EFFECT_EXPLOSION_LARGE, {e->pos.x + 30.0f * static_cast<float>(j) + dx, e->pos.y + dy});
  }
  Effect(EFFECT_LINEWORK, e->pos);
  HeavyShake();
}

// A rail leaves one burst star rising straight up.
void RailBlast(const Enemy* e) {
  Explosions(e->pos, EFFECT_EXPLOSION, 5, 40, 5);
  Star star = {};
  star.kind = STAR_BURST;
  star.pos = e->pos;
  star.angle = -MATH_PI_F / 2.0f;
  star.attracted = 0;
  star.vel = {0.0f, -4.0f};
  star.attractSpeed = 5.5f;
  gStars.PushBack(star);
  PlaySe(SE_BANG);
}

void ChickBlast(const Enemy* e) {
  SparkleBurst(e->pos, 3);
  Effect(EFFECT_RING, e->pos);
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
}

void GiantChickBodyBlast(const Enemy* e) {
  Effect(EFFECT_LINEWORK_FAST, e->pos);
  RemoveEffectsOfType(EFFECT_SPAWN_SCATTER);
}

void ShowDestruction(const Enemy* e) {
  const int row = e->type;
  if (row == S1_ROW_CHICKEN || row == S1_ROW_CAR || (row >= S1_ROW_BLOCK_FIRST && row <= S1_ROW_BLOCK_LAST)) {
    SmallBlast(e);
  } else if (row == S1_ROW_ENGINE) {
    PlaySe(SE_BANG);
    SmallBlast(e);
  } else if (row == S1_ROW_BIG_CHICKEN) {
    BigChickenBlast(e);
  } else if (row == S1_ROW_SIGNAL) {
    SignalBlast(e);
  } else if (row == S1_ROW_RAIL) {
    RailBlast(e);
  } else if ((row >= S1_ROW_CHICK_FIRST && row <= S1_ROW_CHICK_LAST) || row == S1_ROW_DISC) {
    ChickBlast(e);
  } else if (row == S1_ROW_GIANT_BODY) {
    GiantChickBodyBlast(e);
  }
}

}  // namespace

bool Stage1DestroyEnemy(Enemy* enemy, DestroyCause cause) {
  if (enemy->type == S1_ROW_BOSS) return DestroyStage1Boss(enemy, cause);
  ShowDestruction(enemy);
  AwardEnemyKill(enemy, cause);
  return true;
}

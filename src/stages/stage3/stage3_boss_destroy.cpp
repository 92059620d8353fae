// How stage 3's mid-boss, its gloves and cards, the boss's weapons and the
// lion's parts go when they are shot down or cleared: their bursts and
// sounds, then the kill reward. The boss's own row breaks its forms.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"
#include "stages/stage_common.h"

namespace {

void HatFalls(const Enemy* hat) {
  SparkleBurst(hat->pos, 8);
  ExplosionBurst(hat->pos, EFFECT_EXPLOSION_LARGE, 8, 80, 3);
  Stage3Effect(EFFECT_RING_LARGE, hat->pos);
  Stage3Effect(EFFECT_LINEWORK_FAST, hat->pos);
  PlaySe(SE_BANG);
  StartScreenFlash(30, BLEND_ADD, 0.5f);
  StartScreenShake(20, 20);
  gBossKilled = 1;
}

// A row of seven explosions across the glove.
void GloveBursts(const Enemy* glove) {
  SparkleBurst(glove->pos, 5);
  for (int j = -3; j <= 3; ++j) {
    const float x = glove->pos.x + 30.0f * static_cast<float>(j) + static_cast<float>(RandomInt(30) - 15);
    const float y = glove->pos.y + static_cast<float>(RandomInt(30) - 15);
    Stage3Effect(EFFECT_EXPLOSION_LARGE, {x, y});
  }
  Stage3Effect(EFFECT_LINEWORK, glove->pos);
}

void Pop(const Enemy* e, int sparkles, int sound) {
  SparkleBurst(e->pos, sparkles);
  Stage3Effect(EFFECT_RING, e->pos);
  PlaySeWithCooldown(sound, 3);
}

void CageBursts(const Enemy* cage) {
  SparkleBurst(cage->pos, 8);
  ExplosionBurst(cage->pos, EFFECT_EXPLOSION_LARGE, 8, 80, 3);
  Stage3Effect(EFFECT_RING_LARGE, cage->pos);
  Stage3Effect(EFFECT_LINEWORK, cage->pos);
  PlaySe(SE_BANG);
}

// The bursts of a row; false when the row is not the mid-boss's or the boss's.
bool ShowBossRowDestruction(const Enemy* e) {
  switch (e->type) {
    case S3_ROW_MID_BOSS: HatFalls(e); return true;
    case S3_ROW_GLOVE: GloveBursts(e); return true;
    case S3_ROW_CARD:
      Stage3Effect(EFFECT_RING_SMALL, e->pos);
      PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
      return true;
    case S3_ROW_SWORD:
    case S3_ROW_DOLL: Pop(e, 5, SE_ENEMY_DESTROY); return true;
    case S3_ROW_CAGE: CageBursts(e); return true;
    case S3_ROW_FIREBALL: Stage3Effect(EFFECT_RING, e->pos); return true;
    case S3_ROW_CHAIR: Pop(e, 4, SE_EXPLOSION); return true;
    case S3_ROW_SWORD_RUNNER:
    case S3_ROW_LION:
    case S3_ROW_LION_UPPER:
    case S3_ROW_LION_BODY: return true;
    default: return false;
  }
}

}  // namespace

bool DestroyStage3BossRow(Enemy* e, DestroyCause cause, bool* erase) {
  if (e->type == S3_ROW_BOSS) {
    *erase = DestroyStage3Boss(e, cause);
    return true;
  }
  if (!ShowBossRowDestruction(e)) return false;
  AwardEnemyKill(e, cause);
  *erase = true;
  return true;
}

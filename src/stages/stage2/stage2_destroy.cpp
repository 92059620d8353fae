// Stage 2's destroy entry: the bursts, flashes and sounds of each kind of
// enemy, the crow's parting feathers, then the kill reward. The boss row is
// the break chain of its forms.
#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage_common.h"
#include "weapons/missiles.h"

namespace {

// Spawns one effect of the given type at a point on the given layer. The rings use layer -1,
// except the apple's small ring, which uses layer 2.
void Effect(int type, const Point& at, int layer) { SpawnEffect(type, 7, 0.0f, &at, 0, layer); }

// Sparkles, explosions and a ring: the common blast of the smaller enemies.
void Blast(const Enemy* e, int sparkles, int explosions) {
  // The plain pot passes zero sparkles and so skips the sparkle burst.
  if (sparkles > 0) SparkleBurst(e->pos, sparkles);
  ExplosionBurst(e->pos, EFFECT_EXPLOSION, explosions, 30, 5);
  Effect(EFFECT_RING, e->pos, -1);
}

void SmallPop(const Enemy* e) {
  SparkleBurst(e->pos, 3);
  Effect(EFFECT_RING, e->pos, -1);
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
}

void BigBlast(const Enemy* e, int linework) {
  SparkleBurst(e->pos, 8);
  ExplosionBurst(e->pos, EFFECT_EXPLOSION_LARGE, 8, 80, 3);
  Effect(EFFECT_RING_LARGE, e->pos, -1);
  Effect(linework, e->pos, -1);
}

// Feathers at right angles to the line to the heroine, both ways; the fans
// widen with the difficulty.
void ReleaseFeathers(const Enemy* e) {
  // Both fans centre on the two directions at right angles to the aim, one on each side of the
  // crow.
  const float aimed = AimAtHeroine(e);
  const float a = aimed + MATH_PI_F / 2.0f;
  const float b = aimed - MATH_PI_F / 2.0f;
  const int difficulty = StageDifficulty();
  const Point at = e->pos;
  // Easy throws 2 feathers and Normal throws 4, at ±0.25 rad about each side. Every other
  // difficulty throws 6: one straight out each side, plus two at ±0.45 rad on Super or ±0.35 rad
  // otherwise.
  if (difficulty == DIFFICULTY_EASY) {
    for (float angle : {a, b}) Stage2SpawnMissile(100, at, angle, e);
    return;
  }
  if (difficulty == DIFFICULTY_NORMAL) {
    for (float angle : {a - 0.25f, a + 0.25f, b - 0.25f, b + 0.25f}) Stage2SpawnMissile(100, at, angle, e);
    return;
  }
  const float spread = difficulty == DIFFICULTY_SUPER ? 0.45f : 0.35f;
  for (float angle : {a - spread, a + spread, a, b - spread, b + spread, b}) Stage2SpawnMissile(100, at, angle, e);
}

void CrowBlast(const Enemy* e) {
  Blast(e, 5, 5);
  ReleaseFeathers(e);
  PlaySe(SE_S2_CROW);
  PlaySe(SE_EXPLOSION);
}

void TreeBlast(const Enemy* e) {
  BigBlast(e, EFFECT_LINEWORK);
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  StartScreenShake(10, 10);
  PlaySe(SE_BANG);
}

void MidBossBlast(const Enemy* e) {
  BigBlast(e, EFFECT_LINEWORK_FAST);
  PlaySe(SE_BANG);
  StartScreenFlash(30, BLEND_ADD, 0.5f);
  StartScreenShake(20, 20);
  // Of the enemies handled in this file, only the mid-boss sets gBossKilled.
  gBossKilled = 1;
}

void ShowDestruction(const Enemy* e) {
  const int row = e->type;
  // The range covers all four butterfly rows, one row per colour.
  if (row >= S2_ROW_BUTTERFLY_FIRST && row <= S2_ROW_BUTTERFLY_LAST) {
    SmallPop(e);
    return;
  }
  switch (row) {
    case S2_ROW_CROW: CrowBlast(e); break;
    case S2_ROW_POT:
      Blast(e, 0, 2);
      PlaySe(SE_EXPLOSION);
      break;
    case S2_ROW_POT_SHOOTABLE:
    case S2_ROW_THORN:
      Blast(e, 5, 5);
      PlaySe(SE_EXPLOSION);
      break;
    case S2_ROW_TREE: TreeBlast(e); break;
    case S2_ROW_MID_BOSS: MidBossBlast(e); break;
    case S2_ROW_APPLE:
      SparkleBurst(e->pos, 4);
      Effect(EFFECT_RING_SMALL, e->pos, 2);
      PlaySe(SE_ENEMY_DESTROY);
      break;
    case S2_ROW_SPINNING_FLOWER:
    case S2_ROW_LARGE_FLOWER:
      Blast(e, 5, 5);
      PlaySe(SE_BANG);
      break;
    case S2_ROW_PETAL: SmallPop(e); break;
    // Rows with no case here, such as the vine or the mid-boss crown, show no effects but still
    // get the kill reward.
    default: break;
  }
}

}  // namespace

bool Stage2DestroyEnemy(Enemy* enemy, DestroyCause cause) {
  // The boss's forms skip the effects and reward here, and DestroyStage2Boss's result is returned
  // as it is.
  if (enemy->type == S2_ROW_BOSS) return DestroyStage2Boss(enemy, cause);
  ShowDestruction(enemy);
  AwardEnemyKill(enemy, cause);
  return true;
}

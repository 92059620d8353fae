// Stage 2's mid-boss: a huge tree that sinks into the top of the field,
// sways from side to side with the section frame, steams, and throws apples
// that rise, fall and burst into rings. Its crown is a rigid part drawn over
// the field.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_parts.h"
#include "play/run_state.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage_common.h"

namespace {

// By difficulty (Easy .. Super): sway period and amplitude, apple period and spread.
struct MidBossPace {
  int period;
  float amplitude;
  int throwPeriod;
  int spread;
};
const MidBossPace kPace[4] = {
    {600, 75.0f, 40, 30}, {600, 100.0f, 30, 30}, {400, 125.0f, 25, 40}, {600, 125.0f, 20, 50}};

// Steam under the tree; the outer puffs are drawn over the trunk.
void Steam(const Enemy* e) {
  const int k = RandomInt(100) % 21 - 10;
  const double a = static_cast<double>(k) / 12.0 * 3.14159265358979 + 3.14159265358979 / 2.0;
  const Point at = {e->pos.x + 120.0f * static_cast<float>(std::cos(a)),
                    e->pos.y + 80.0f * static_cast<float>(std::sin(a)) + 140.0f};
  SpawnEffect(EFFECT_SMOKE, 7, 0.0f, &at, 0, std::abs(k) >= 7 ? 1 : 0);
}

// Mostly toward the centre line: inward up to spread / 10 - 0.5, outward at most 0.5.
void ThrowApple(const Point from, int spread) {
  Enemy* apple = SpawnStage2Enemy(S2_APPLE);
  const float r = static_cast<float>(RandomInt(spread)) / 10.0f;
  if (apple == nullptr) return;
  apple->pos = from;
  apple->angle = -MATH_PI_F / 2.0f;
  apple->speed = from.x > 0.0f ? 0.5f - r : r - 0.5f;
  apple->auxValue = -3.0f;
  PlaySe(SE_STAGE_27);
}

}  // namespace

int SpawnStage2MidBoss() {
  Enemy tree = MakeEnemyRecord(ENEMY_ID_BOSS, S2_ROW_MID_BOSS, S2_MID_BOSS, 0);
  Enemy crown = MakeEnemyRecord(NextEnemyId(), S2_ROW_MID_BOSS_CROWN, 0, 2);
  tree.gaugeAlways = 1;
  tree.gaugePlace = 2;
  tree.armoured = 1;
  tree.childIds[0] = crown.id;
  crown.hittable = 0;
  crown.pos = {1000.0f, 1000.0f};
  crown.parentId = ENEMY_ID_BOSS;
  crown.partMode = PART_RIGID;
  crown.pivot = {0.0f, 0.0f};
  crown.mount = {0.0f, 0.0f};
  const int index = AppendEnemy(tree);
  AppendEnemy(crown);
  return index;
}

void UpdateStage2MidBoss(Enemy* midBoss) {
  const MidBossPace& pace = kPace[StageDifficulty()];
  const int sf = midBoss->stateFrame;
  if (sf >= 1000 && midBoss->armoured == 1) {
    midBoss->armoured = 0;
    PlaySe(SE_PATTERN_CHANGE);
  }
  if (midBoss->armoured == 0 && sf % 200 == 199) RaiseLinkDamageLevel();
  if (sf % 3 == 0) Steam(midBoss);
  if (midBoss->pos.y < -250.0f) midBoss->pos.y += 1.0f;
  const double phase = MATH_TWO_PI_F * static_cast<float>(gSectionFrame % pace.period) /
                       static_cast<float>(pace.period);
  midBoss->pos.x = pace.amplitude * static_cast<float>(std::sin(phase - 3.14159265358979 / 2.0));
  if (sf % pace.throwPeriod == 10) ThrowApple(midBoss->pos, pace.spread);
}

bool UpdateThrownApple(Enemy* e) {
  e->pos.x += e->speed;
  e->pos.y += e->auxValue;
  e->angle += 0.1f;
  e->auxValue += StageDifficulty() >= DIFFICULTY_HARD ? 0.065f : 0.05f;
  if (e->stateFrame == 150) Stage2FireBulletPattern(900, &e->pos, AimAtHeroine(e), 0.0f, e);
  Stage2ContactZone(e, 10.0f);
  return e->pos.y <= 350.0f;
}

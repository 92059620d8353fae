// The minions stage 1's boss calls in: falling chicks in columns, chicks that
// bounce up where the giant chick lands, spinning discs and toy blocks that
// drop, stack and fall again when their support goes.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/screen_fx.h"
#include "stages/enemy_state.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage1/stage1_weapons.h"

namespace {

// A falling chick's shot at the heroine by difficulty: Super fires early and
// often, the lower difficulties only once the chick is high on the field.
bool FallingChickFires(const Enemy* e) {
  const int sf = e->stateFrame;
  const float y = e->pos.y;
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER: return (sf <= 150 && sf % 25 == 0) || (sf % 50 == 0 && y <= 100.0f);
    case DIFFICULTY_HARD: return sf % 50 == 0 && y <= 50.0f;
    case DIFFICULTY_NORMAL: return sf % 100 == 0 && y <= 0.0f;
    default: return sf == 150 && y <= 0.0f;
  }
}

// Patterns 2200..2203 and 3200..3203 by the chick's colour row.
int ChickPattern(const Enemy* e, int family) { return family + (e->type - S1_ROW_CHICK_FIRST); }

void PushZone(const Enemy* e, float radius, int value) {
  const HitShape circle = {0.0f, 0.0f, radius};
  SpawnHitZone(&e->pos, &circle, e->angle, &e->id, value);
}

}  // namespace

bool UpdateFallingChick(Enemy* e) {
  if (e->stateFrame % 10 == 0) SmokePuff({e->pos.x + static_cast<float>(RandomInt(50) - 25), e->pos.y}, 1);
  if (FallingChickFires(e)) Stage1FireBulletPattern(ChickPattern(e, 2200), &e->pos, AimAtHeroine(e), e);
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x += e->speed * static_cast<float>(std::cos(heading));
  e->pos.y += e->speed * static_cast<float>(std::sin(heading));
  const bool onField = IsOnField(&e->pos, 20.0f);
  if (e->state == 0 && onField) {
    ChangeState(e, 100);
    e->hittable = 1;
  } else if (e->state == 100 && !onField) {
    return false;
  }
  return true;
}

bool UpdateBouncingChick(Enemy* e) {
  const int sf = e->stateFrame;
  if (e->state == 0) {
    e->alpha = std::fmin(e->alpha + 0.1f, 1.0f);
    if (sf <= 70) {
      e->pos.y += e->speed;
      e->speed += 0.1f;
    }
    if (sf == 70) e->hittable = 1;
    if (sf == 70 || sf == 75 || sf == 80 || sf == 85) {
      const float dx = static_cast<float>(RandomInt(30) - 15);
      const float dy = static_cast<float>(RandomInt(30) - 15);
      SmokePuff({e->pos.x + dx, e->pos.y + dy}, 1);
    }
    if (sf == 100) {
      SparkleBurst(e->pos, 3);
      Stage1FireBulletPattern(ChickPattern(e, 3200), &e->pos, 0.0f, e);
      ChangeState(e, 100);
      e->speed = -3.0f;
    }
    return true;
  }
  if (e->state == 100) {
    e->pos.y += e->speed;
    e->speed += 0.05f;
    if (e->pos.y > 350.0f) return false;
  }
  return true;
}

bool UpdateDisc(Enemy* e) {
  const int sf = e->stateFrame;
  if (e->side == 0) {
    e->angle += 0.1f;
    if (e->angle > MATH_PI_F) e->angle -= MATH_TWO_PI_F;
  } else {
    e->angle -= 0.1f;
    if (e->angle < -MATH_PI_F) e->angle += MATH_TWO_PI_F;
  }
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x += e->speed * static_cast<float>(std::cos(heading));
  e->pos.y += e->speed * static_cast<float>(std::sin(heading));
  e->baseAngle += e->side == 0 ? e->auxValue : -e->auxValue;
  if (sf > 20) e->auxValue *= 0.975f;
  if (sf < 20) {
    e->speed *= 0.95f;
  } else {
    e->speed += 0.02f;
  }
  if (sf <= 200 && sf % 50 == 10) Stage1FireBulletPattern(3100, &e->pos, e->baseAngle, e);
  PushZone(e, 30.0f, 1);
  return IsOnField(&e->pos, 0.0f);
}

namespace {

// ---- toy blocks -------------------------------------------------------------

constexpr int kLandedOnBlock = 100;
constexpr int kLandedOnFloor = 200;
constexpr float kFloorY = 280.0f;
constexpr float kStackStep = 35.0f;

bool Landed(const Enemy& e) { return e.state == kLandedOnBlock || e.state == kLandedOnFloor; }

// The first other landed block whose box overlaps this one's.
const Enemy* SupportBelow(const Enemy* e) {
  static const HitShape kBox = {40.0f, 35.0f, 0.0f};
  for (const Enemy& other : gEnemies) {
    if (&other == e || other.code != S1_BLOCK || !Landed(other)) continue;
    if (HitTestShapes(&e->pos, &other.pos, &kBox, &kBox, 0.0f, 0.0f)) return &other;
  }
  return nullptr;
}

void LandBlock(Enemy* e) {
  Stage1FireBulletPattern(3000, &e->pos, 0.0f, e);
  StartScreenShake(5, 5);
  PlaySe(SE_S1_BOING);
  for (int i = -4; i <= 4; ++i) {
    const double a = static_cast<double>(MATH_PI_F / 2.0f + static_cast<float>(i) * MATH_PI_F / 8.0f);
    SmokePuff({e->pos.x + 60.0f * static_cast<float>(std::cos(a)),
               e->pos.y + 30.0f * static_cast<float>(std::sin(a)) + 10.0f},
              std::abs(i) >= 3 ? 1 : 0);
  }
}

void DropBlock(Enemy* e) {
  e->speed += 0.05f;
  e->pos.y += e->speed;
  if (const Enemy* support = SupportBelow(e)) {
    e->state = kLandedOnBlock;
    e->linkId = support->id;
    e->pos.y = support->pos.y - kStackStep;
    LandBlock(e);
  } else if (e->pos.y > kFloorY) {
    e->pos.y = kFloorY;
    e->state = kLandedOnFloor;
    LandBlock(e);
  }
}

// A stacked block checks its support every five frames and falls again once it is gone.
void CheckSupport(Enemy* e) {
  if (e->stateFrame % 5 != 0) return;
  const int at = FindEnemyIndexById(e->linkId);
  if (at >= 0 && Landed(gEnemies[static_cast<size_t>(at)])) return;
  e->state = 0;
  e->speed = 0.0f;
}

}  // namespace

// Blocks keep counting their state frames across state changes and never leave by themselves.
bool UpdateToyBlock(Enemy* e) {
  if (e->state == 0) {
    DropBlock(e);
  } else if (e->state == kLandedOnBlock) {
    CheckSupport(e);
  }
  PushZone(e, 30.0f, 3);
  return true;
}

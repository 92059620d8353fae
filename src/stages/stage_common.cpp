// The small steps the behaviours of every stage share.
#include "stages/stage_common.h"

#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"

float AimAtHeroine(const Enemy* e) { return AngleToPlayer(&e->pos); }

// Only a gap of more than 100 px turns it: with the heroine at 180 and the enemy at 80 the gap is
// exactly 100, so the angle is 0.
void FaceHeroine(Enemy* e) {
  if (gPlayer.x - e->pos.x > 100.0f) {
    e->angle = -MATH_PI_F;
  } else if (e->pos.x - gPlayer.x > 100.0f) {
    e->angle = MATH_PI_F;
  } else {
    e->angle = 0.0f;
  }
}

// frames must be positive. For example, a target 30 right and 40 down over 10 frames gives speed 5
// and heading atan2(40, 30), so ten MoveAlongLeg steps land on it.
void SetLegTarget(Enemy* e, Point target, int frames) {
  const float dx = target.x - e->pos.x;
  const float dy = target.y - e->pos.y;
  e->speed = std::sqrt(dx * dx + dy * dy) / static_cast<float>(frames);
  e->baseAngle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

// Nothing here checks arrival: stepped past the leg's frames, it runs on beyond the target.
void MoveAlongLeg(Enemy* e) {
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x += e->speed * static_cast<float>(std::cos(heading));
  e->pos.y += e->speed * static_cast<float>(std::sin(heading));
}

// The angle of each sparkle is drawn before its type.
void SparkleBurst(const Point& at, int n) {
  for (int i = 0; i < n; ++i) {
    const float angle = MATH_TWO_PI_F * static_cast<float>(i) / static_cast<float>(n) -
                        0.01f * static_cast<float>(RandomInt(30));
    const int type = EFFECT_SPARKLE_FIRST + RandomInt(100) % 6;
    SpawnEffect(type, 7, angle, &at, 0, -1);
  }
}

void ExplosionBurst(const Point& at, int type, int count, int reach, int delay) {
  for (int k = 0; k < count; ++k) {
    // Each offset is RandomInt(2 * reach) minus reach, which centres the spread on the point;
    // delay 5 gives start values 0, -5, -10 and so on.
    const float dx = static_cast<float>(RandomInt(2 * reach) - reach);
    const float dy = static_cast<float>(RandomInt(2 * reach) - reach);
    const Point p = {at.x + dx, at.y + dy};
    SpawnEffect(type, 7, 0.0f, &p, -delay * k, -1);
  }
}

void SmokePuff(const Point& at, int layer) { SpawnEffect(EFFECT_SMOKE_SMALL, 7, 0.0f, &at, 0, layer); }


/*
 * One pattern request's bullets are built from a single EnemyBullet template. The constructor
 * fills the template, and the setters change it for every later push. Each Push sets the move and
 * display angles and the speed, then copies the template into gEnemyBullets at the front or the
 * back. The shape methods only enumerate angles and speeds and call Push. The free functions are
 * the per-frame steps that stage movers combine.
 */
#include "weapons/bullet_volley.h"

#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "play/enemies.h"
#include "play/field.h"
#include "play/run_state.h"


// For example, n 8 and i -4 give angle - pi. PushRing's loop runs no steps for n 0, so it never
// calls this with a zero divisor.
float RingStepAngle(float angle, int i, int n) {
  return angle + static_cast<float>(i) * MATH_TWO_PI_F / static_cast<float>(n);
}

// base_ keeps the request position so that SpawnOffset offsets from it. bullet_ is
// value-initialised, which leaves every field not set here zero.
BulletVolley::BulletVolley(int type, int color, int storedId, const Point* position, const Enemy* owner, int stage)
    : bullet_(), base_(*position) {
  bullet_.type = type;
  bullet_.color = color;
  bullet_.ownerId = owner != nullptr ? owner->id : 0;
  bullet_.age = 0;
  bullet_.patternId = storedId;
  bullet_.pos = *position;
  bullet_.origin = *position;
  bullet_.behaviour = stage;
}

// Once fixed, the display angle stays fixed for the rest of the volley; there is no unfix.
void BulletVolley::FixDisplayAngle(float angle) {
  displayFixed_ = true;
  bullet_.displayAngle = angle;
}

// Offsets are measured from base_, not from the last spawn point, so calling this repeatedly does
// not add up.
void BulletVolley::SpawnOffset(float dx, float dy) { SpawnAt({base_.x + dx, base_.y + dy}); }

void BulletVolley::SpawnAt(Point at) {
  bullet_.pos = at;
  bullet_.origin = at;
}

void BulletVolley::Push(float moveAngle, float speed) {
  bullet_.moveAngle = moveAngle;
  bullet_.speed = speed;
  if (!displayFixed_) bullet_.displayAngle = moveAngle;
  // Each front push lands ahead of the previous one, so front-pushed bullets end up in reverse
  // order.
  if (toFront_) {
    gEnemyBullets.PushFront(bullet_);
  } else {
    gEnemyBullets.PushBack(bullet_);
  }
}

// For example, k 3, s0 2 and d 0.5 push speeds 2, 2.5 and 3.
void BulletVolley::PushLine(float angle, int k, float s0, float d) {
  for (int i = 0; i < k; ++i) Push(angle, s0 + d * static_cast<float>(i));
}

void BulletVolley::PushGeometric(float angle, int k, float s0, float r) {
  float speed = s0;
  for (int i = 0; i < k; ++i) {
    // The speed is multiplied before the push, so the first bullet already moves at s0*r. For
    // example, s0 4, r 0.5 and k 3 push speeds 2, 1 and 0.5.
    speed *= r;
    Push(angle, speed);
  }
}

void BulletVolley::PushFan(float angle, float delta, int first, int last, float speed, bool skipCentre) {
  // The last index is included. For first -2, last 2 and skipCentre set, the loop pushes four
  // bullets.
  for (int i = first; i <= last; ++i) {
    if (skipCentre && i == 0) continue;
    Push(angle + delta * static_cast<float>(i), speed);
  }
}

void BulletVolley::PushRing(float angle, int n, float speed, int gapFirst, int gapLast) {
  // i runs over n values: -2..2 for n 5 and -2..1 for n 4. The default gap 1..0 holds no index, so
  // the ring is full.
  for (int i = -n / 2; i < n - n / 2; ++i) {
    if (i >= gapFirst && i <= gapLast) continue;
    Push(RingStepAngle(angle, i, n), speed);
  }
}

void BulletVolley::PushEllipticalRing(float a, float b, int n, float k, float phase) {
  for (int i = -n / 2; i < n - n / 2; ++i) {
    const float t = static_cast<float>(i) * MATH_TWO_PI_F / static_cast<float>(n) + phase;
    const float vx = a * static_cast<float>(std::cos(static_cast<double>(t)));
    const float vy = b * static_cast<float>(std::sin(static_cast<double>(t)));
    const float angle = static_cast<float>(std::atan2(static_cast<double>(vy), static_cast<double>(vx)));
    // The speed is k times the ellipse's radius at t, and the angle follows the velocity vector,
    // so the bullets spread unevenly around the circle when a differs from b.
    Push(angle, k * std::sqrt(vx * vx + vy * vy));
  }
}

void BulletVolley::PushOffsetEllipticalRing(float angle, float a, float b, float d, int n) {
  PushTurnedEllipse(angle, a, b, 60.0f, n, 1.0f, d);
}

void BulletVolley::PushTurnedEllipticalRing(float angle, float a, float b, int n, float k) {
  PushTurnedEllipse(angle, a, b, 0.0f, n, k, 1.0f);
}

// A fixed lead of 60 is added along the ellipse's major axis, then the vector is rotated by the
// base angle. For example, angle 0, a 2, b 1, n 4, k 1 and d 1: i -2 gives angle pi at speed 2,
// and i -1 gives angle -pi/2 at speed 1.
void BulletVolley::PushTurnedEllipse(float angle, float a, float b, float ahead, int n, float k, float d) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  for (int i = -n / 2; i < n - n / 2; ++i) {
    const double t = static_cast<double>(static_cast<float>(i) * MATH_TWO_PI_F / static_cast<float>(n));
    const float along = a * static_cast<float>(std::cos(t)) + ahead;
    const float across = b * static_cast<float>(std::sin(t));
    const float ux = c * along - s * across;
    const float uy = s * along + c * across;
    const float moveAngle = static_cast<float>(std::atan2(static_cast<double>(uy), static_cast<double>(ux)));
    Push(moveAngle, k * std::sqrt(ux * ux + uy * uy) / d);
  }
}

void AdvanceBullet(EnemyBullet* bullet) { AdvanceBulletAt(bullet, bullet->speed); }

// The stored speed is left unchanged, so a mover can take one off-speed step.
void AdvanceBulletAt(EnemyBullet* bullet, float speed) {
  const double angle = static_cast<double>(bullet->moveAngle);
  bullet->pos.x += static_cast<float>(std::cos(angle)) * speed;
  bullet->pos.y += static_cast<float>(std::sin(angle)) * speed;
}

void ApplySpeedWindow(EnemyBullet* bullet, const SpeedWindow& window) {
  // lastAge is inclusive. NO_WINDOW's -1 never applies, since ages start at 0.
  if (bullet->age <= window.lastAge) bullet->speed *= window.factor;
}

bool BulletOnField(const EnemyBullet* bullet) { return IsOnField(&bullet->pos, 0.0f); }

bool MoveInWindow(EnemyBullet* bullet, const SpeedWindow& window) {
  // The window is applied before the step, so the changed speed moves the bullet in this same
  // frame.
  ApplySpeedWindow(bullet, window);
  AdvanceBullet(bullet);
  return BulletOnField(bullet);
}

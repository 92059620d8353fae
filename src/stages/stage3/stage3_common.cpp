// The small steps stage 3's behaviours share: turning toward the heroine in
// fixed sprite directions, spawning through the stage's own spawn function, effects.
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "stages/stage3/stage3.h"

namespace {

constexpr float kDegree = MATH_PI_F / 180.0f;

constexpr float kPi = MATH_PI_F;

void Face(Enemy* e, int direction, float angle) {
  e->subState = direction;
  e->angle = angle;
}

}  // namespace

// The bands are uneven on purpose: wide straight below, and the whole upper
// half of the circle falls into the two end directions.
void Stage3SnapFacing7(Enemy* e) {
  const float d = AngleToPlayer(&e->pos);
  if (d <= -MATH_PI_F / 2.0f) {
    Face(e, 4, kPi);
  } else if (d <= 15.0f * kDegree) {
    Face(e, 7, 0.0f);
  } else if (d <= 45.0f * kDegree) {
    Face(e, 6, kPi / 6.0f);
  } else if (d <= 60.0f * kDegree) {
    Face(e, 5, kPi / 3.0f);
  } else if (d <= 120.0f * kDegree) {
    Face(e, 1, kPi / 2.0f);
  } else if (d <= 135.0f * kDegree) {
    Face(e, 2, 2.0f * kPi / 3.0f);
  } else if (d <= 165.0f * kDegree) {
    Face(e, 3, 5.0f * kPi / 6.0f);
  } else {
    Face(e, 4, kPi);
  }
}

void Stage3SnapFacing3(Enemy* e) {
  const float d = AngleToPlayer(&e->pos);
  if (d <= -MATH_PI_F / 2.0f) {
    Face(e, 2, 3.0f * kPi / 4.0f);
  } else if (d <= 60.0f * kDegree) {
    Face(e, 3, kPi / 4.0f);
  } else if (d <= 120.0f * kDegree) {
    Face(e, 1, kPi / 2.0f);
  } else {
    Face(e, 2, 3.0f * kPi / 4.0f);
  }
}

Enemy* SpawnStage3Enemy(int code) {
  const int index = Stage3SpawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &gEnemies[static_cast<size_t>(index)];
}

void Stage3Effect(int type, const Point& at, int layer) { SpawnEffect(type, 7, 0.0f, &at, 0, layer); }

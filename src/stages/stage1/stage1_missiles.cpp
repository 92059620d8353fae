// Stage 1's missiles: the chickens' feather (100), slowing in a straight
// line, and the big chicken's pair of curving feathers (200 and its mirror
// 210), which stop curving at age 100 and are dropped past x +-265.
#include "stages/stage1/stage1_weapons.h"
#include "weapons/missile_steps.h"

namespace {

constexpr int kFeather = 2;
constexpr int kCurvedFeather = 3;
constexpr float kLaunchSpeed = 6.0f;
constexpr float kSlowestSpeed = 2.0f;  // the slowing stops below this
constexpr int kCurveAges = 100;
constexpr float kCurveRate = 0.005f;  // turn per frame per unit of speed
constexpr float kSideLimit = 265.0f;  // field x, without the camera

bool MoveFeather(Missile* m) {
  if (m->speed >= kSlowestSpeed) m->speed *= 0.975f;
  AdvanceMissile(m);
  return MissileOnField(m);
}

// `turn` is -1 for pattern 200 (curving left of its launch) and +1 for 210.
bool MoveCurvedFeather(Missile* m, float turn) {
  if (m->speed >= kSlowestSpeed) m->speed *= 0.95f;
  if (m->age < kCurveAges) m->moveAngle += turn * m->speed * kCurveRate;
  m->displayAngle = m->moveAngle;
  AdvanceMissile(m);
  if (m->pos.x < -kSideLimit || m->pos.x > kSideLimit) return false;
  return MissileOnField(m);
}

}  // namespace

void Stage1SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  switch (patternId) {
    case 100: gMissiles.push_back(MakeMissile(kFeather, patternId, position, angle, kLaunchSpeed, owner)); break;
    case 200:
    case 210: gMissiles.push_back(MakeMissile(kCurvedFeather, patternId, position, angle, kLaunchSpeed, owner)); break;
    default: break;
  }
}

bool Stage1UpdateMissile(Missile* missile) {
  switch (missile->patternId) {
    case 100: return MoveFeather(missile);
    case 200: return MoveCurvedFeather(missile, -1.0f);
    case 210: return MoveCurvedFeather(missile, 1.0f);
    default: return true;
  }
}

void Stage1DrawMissile(Missile* missile) {
  if (missile->type == kFeather || missile->type == kCurvedFeather) DrawTwoFrameMissile(missile);
}

bool Stage1DestroyMissile(Missile* missile, int playerIndex) {
  if (missile->type == kFeather || missile->type == kCurvedFeather) {
    return DestroyMissileWithRing(missile, playerIndex);
  }
  return DestroyMissileQuietly(missile, playerIndex);
}

// Stage 4's missiles: the arm (100), which brakes, then homes on the heroine
// for a while; the invisible carrier (500), which drops tank bombs scattered
// ever wider as it flies; and the homing missile (2000), which fades in while
// braking and turning ever more sharply, then speeds up while its turning
// dies away, and blows up on leaving the field.
#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "weapons/bullet_volley.h"
#include "weapons/missile_steps.h"

namespace {

constexpr int kArm = 11;
constexpr int kCarrier = 12;
constexpr int kHomingMissile = 13;
constexpr int kHomingPhase = 100;
constexpr float kBlastBottom = 300.0f;  // field y

// By difficulty (Easy, Normal, Hard, Super): the carrier's speed, the frames
// between bombs and the frames per pixel of scatter.
struct CarrierPace {
  float speed;
  int bombPeriod;
  int framesPerPixel;
};
const CarrierPace kCarrierPace[4] = {{4.0f, 10, 10}, {5.0f, 8, 4}, {6.0f, 5, 2}, {7.5f, 5, 2}};

bool MoveArm(Missile* m) {
  if (m->age < 10) m->speed *= 0.9f;
  AdvanceMissile(m);
  if (m->age >= 10 && m->age <= 100) TurnMissileTowardPlayer(m, 0.015f);
  return MissileOnField(m);
}

bool MoveCarrier(Missile* m) {
  const CarrierPace& pace = kCarrierPace[PatternDifficulty()];
  m->speed = pace.speed;
  if (m->phaseFrames % pace.bombPeriod == 0) {
    const double a = static_cast<double>(static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F);
    const float r = static_cast<float>(m->phaseFrames / pace.framesPerPixel);
    const Point at = {m->pos.x + static_cast<float>(std::cos(a)) * r, m->pos.y + static_cast<float>(std::sin(a)) * r};
    SpawnEffect(EFFECT_TANK, 7, m->displayAngle, &at, 0, -1);
  }
  AdvanceMissile(m);
  return MissileOnField(m);
}

Missile MakeHomingMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  const float speed = 8.0f + static_cast<float>(RandomInt(10)) * 0.5f;
  Missile missile = MakeMissile(kHomingMissile, patternId, position, angle, speed, owner);
  missile.alpha = 0.0f;
  missile.scale = 1.0f;
  return missile;
}

void SteerWhileFadingIn(Missile* m) {
  m->alpha = std::min(m->alpha + 0.05f, 1.0f);
  m->speed *= 0.95f;
  TurnMissileTowardPlayer(m, std::max(0.0f, 0.1f - m->speed * 0.025f));
  if (m->phaseFrames > 50) {
    m->phase = kHomingPhase;
    m->phaseFrames = 0;
  }
}

void SteerWhileSpeeding(Missile* m) {
  if (m->speed < 10.0f) m->speed += 0.1f;
  TurnMissileTowardPlayer(m, std::max(0.0f, 0.15f - static_cast<float>(m->phaseFrames) / 200.0f));
}

// While fading in it may drift off the field and stay; once homing it blows
// up on leaving the field or passing the bottom line.
bool MoveHomingMissile(Missile* m) {
  if (m->phase == 0) {
    SteerWhileFadingIn(m);
  } else if (m->phase == kHomingPhase) {
    SteerWhileSpeeding(m);
  }
  AdvanceMissile(m);
  if (m->age > 20 && m->age % 4 == 0) PuffSmoke(m, EFFECT_SMOKE_SMALL, 32.0f);
  if (m->phase != kHomingPhase || (MissileOnField(m) && m->pos.y <= kBlastBottom)) return true;
  BlowUpMissile(m, SE_S4_BOMB, EFFECT_BLAST_4);
  return false;
}

void DrawArm(const Missile* m) {
  const double angle = static_cast<double>(m->displayAngle);
  SetBlendMode(BLEND_NONE, 255);
  if (MissileEvenFrame(m)) DrawMissilePicture(m, 4, 0.85, angle);
  DrawMissilePicture(m, (m->age / 4) % 4, 0.85, angle);
}

// The exhaust flame (the arm's glow pictures) flickers behind the body; the
// body and its glow fade in with the missile's alpha.
void DrawHomingMissile(const Missile* m) {
  const bool even = MissileEvenFrame(m);
  const double angle = static_cast<double>(m->displayAngle);
  const float k = even ? 1.0f : 1.25f;
  const Point exhaust = {m->pos.x - 32.0f * k * static_cast<float>(std::cos(angle)),
                         m->pos.y - 32.0f * k * static_cast<float>(std::sin(angle))};
  SetBlendMode(BLEND_ADD, 255);
  DrawMissilePictureAt(kArm, 6, exhaust, static_cast<double>(k) * 0.5, angle);
  DrawMissilePictureAt(kArm, 5, exhaust, static_cast<double>(k) * 0.5, angle);
  SetBlendMode(BLEND_NONE, 255);
  SetBlendMode(BLEND_ALPHA, static_cast<int>(m->alpha * 255.0f));
  if (even) DrawMissilePicture(m, 4, 0.75, angle);
  DrawMissilePicture(m, (m->age / 4) % 3, 0.75, angle);
  SetBlendMode(BLEND_ADD, static_cast<int>(m->alpha * (even ? 128.0f : 255.0f)));
  DrawMissilePicture(m, 3, 0.75, angle);
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

void Stage4SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  switch (patternId) {
    case 100: gMissiles.push_back(MakeMissile(kArm, patternId, position, angle, 5.0f, owner)); break;
    case 500: gMissiles.push_back(MakeMissile(kCarrier, patternId, position, angle, 6.0f, owner)); break;
    case 2000: gMissiles.push_back(MakeHomingMissile(patternId, position, angle, owner)); break;
    default: break;
  }
}

bool Stage4UpdateMissile(Missile* missile) {
  switch (missile->patternId) {
    case 100: return MoveArm(missile);
    case 500: return MoveCarrier(missile);
    case 2000: return MoveHomingMissile(missile);
    default: return true;
  }
}

// The carrier is never drawn.
void Stage4DrawMissile(Missile* missile) {
  if (missile->type == kArm) DrawArm(missile);
  if (missile->type == kHomingMissile) DrawHomingMissile(missile);
}

// The carrier cannot be shot; a clear pays it as any other.
bool Stage4DestroyMissile(Missile* missile, int playerIndex) {
  if (missile->type == kArm) return DestroyMissileWithRing(missile, playerIndex);
  if (missile->type == kHomingMissile) BlowUpMissile(missile, SE_S4_BOMB, EFFECT_BLAST_4);
  return DestroyMissileQuietly(missile, playerIndex);
}

/*
 * Building blocks that the stage missile behaviours call: moving along the move angle, on-field
 * and blink tests, homing, smoke and effects, the flame's life and look, drawing from the missile
 * picture vectors, and the two destroy paths that end in RewardMissileKill. MoveFlame depends on
 * the pool's update loop, which adds one to age and phaseFrames after each call that returns true.
 */
#include "weapons/missile_steps.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/picture_lists.h"

namespace {

constexpr int kEffectVariant = 7;
constexpr float kFlameFade = 0.03f;
constexpr float kFlameSwell = 0.02f;
constexpr float kFlameSpeed = 2.0f;
constexpr int kFlameHarmlessAt = 5;  // phase frames
constexpr int kFlameFrames = 6;      // pictures of the flame effect

}  // namespace

// The angle is in radians and speed is in pixels per call; for example, move angle 0 and speed 2
// move the missile 2 px along +x.
void AdvanceMissile(Missile* missile) {
  const double angle = static_cast<double>(missile->moveAngle);
  missile->pos.x += static_cast<float>(std::cos(angle)) * missile->speed;
  missile->pos.y += static_cast<float>(std::sin(angle)) * missile->speed;
}

bool MissileOnField(const Missile* missile) { return IsOnField(&missile->pos, 0.0f); }

bool MissileEvenFrame(const Missile* missile) { return (missile->age / 2) % 2 == 0; }

void TurnMissileTowardPlayer(Missile* missile, float step) {
  TurnAngleTowards(&missile->moveAngle, AngleToPlayer(&missile->pos), step);
  // The display angle is overwritten, so any separate turning of the picture is lost on each call.
  missile->displayAngle = missile->moveAngle;
}

void PuffSmoke(const Missile* missile, int type, float distance) {
  const double angle = static_cast<double>(missile->displayAngle);
  // The point lies opposite the display angle: angle 0 and distance 10 put the puff at x - 10.
  const Point at = {missile->pos.x - static_cast<float>(std::cos(angle)) * distance,
                    missile->pos.y - static_cast<float>(std::sin(angle)) * distance};
  SpawnEffect(type, kEffectVariant, missile->displayAngle, &at, 0, -1);
}

void SpawnMissileEffect(const Missile* missile, int type, float angle) {
  SpawnEffect(type, kEffectVariant, angle, &missile->pos, 0, -1);
}

Missile MakeFlame(int32_t type, int32_t patternId, Point position, float angle, const Enemy* owner) {
  Missile flame = MakeMissile(type, patternId, position, angle, kFlameSpeed, owner);
  flame.alpha = 1.0f;
  flame.scale = 1.0f;
  return flame;
}

bool MoveFlame(Missile* missile) {
  // Alpha starts at 1.0 and falls 0.03 each call: after 33 calls it is about 0.01, and the 34th
  // call goes below zero and returns false. By then the scale has grown to about 1.68.
  missile->alpha -= kFlameFade;
  missile->scale += kFlameSwell;
  AdvanceMissile(missile);
  // phaseFrames starts at 0 and is only counted up by the loop, so the sixth call clears hittable.
  // Only an exact match triggers this.
  if (missile->phaseFrames == kFlameHarmlessAt) missile->hittable = 0;
  return missile->alpha > 0.0f;
}

void DrawFlame(const Missile* missile) {
  const int fade = static_cast<int>(missile->alpha * 255.0f);
  SetBlendMode(BLEND_ADD, fade);
  // Red stays full while green and blue follow alpha, so the flame reddens as it fades.
  SetDrawBrightness(255, fade, fade);
  // The picture moves on every 6 frames and stays on the last one (5) from age 30.
  const int picture = std::min(missile->age / 6, kFlameFrames - 1);
  int x = 0;
  int y = 0;
  FieldToScreen(&missile->pos, &x, &y, 1);
  const int handle = PictureAt(gEffectImages[EFFECT_FLAME], picture);
  DrawImageRotated(x, y, static_cast<double>(missile->scale) * 0.5, static_cast<double>(missile->displayAngle), handle,
                   1, 0);
  // Plain blending and full brightness are restored so that later draws are unaffected.
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
}

void DrawMissilePicture(const Missile* missile, int picture, double scale, double angle) {
  DrawMissilePictureAt(missile->type, picture, missile->pos, scale, angle);
}

void DrawMissilePictureAt(int vector, int picture, const Point& at, double scale, double angle) {
  // A vector outside the picture set draws nothing.
  if (vector < 0 || vector >= static_cast<int>(gMissileImages.size())) return;
  int x = 0;
  int y = 0;
  FieldToScreen(&at, &x, &y, 1);
  const int handle = PictureAt(gMissileImages[static_cast<size_t>(vector)], picture);
  DrawImageRotated(x, y, scale, angle, handle, 1, 0);
}

void DrawTwoFrameMissile(const Missile* missile) {
  // Pictures 0 and 1 alternate every 4 frames.
  DrawMissilePicture(missile, (missile->age / 4) % 2, 1.0, static_cast<double>(missile->displayAngle));
}

void BlowUpMissile(const Missile* missile, int bombSound, int blastType) {
  SpawnMissileEffect(missile, EFFECT_RING_SMALL, 0.0f);
  PlaySeWithCooldown(bombSound, 3);
  SpawnMissileEffect(missile, blastType, missile->displayAngle);
}

bool DestroyMissileWithRing(Missile* missile, int playerIndex) {
  SpawnMissileEffect(missile, EFFECT_RING_SMALL, 0.0f);
  PlaySe(SE_ENEMY_DESTROY);
  return DestroyMissileQuietly(missile, playerIndex);
}

bool DestroyMissileQuietly(Missile* missile, int playerIndex) {
  RewardMissileKill(playerIndex, missile);
  return true;
}

/*
 * Building blocks for the stages' laser updates and draws. The laser's age decides its phase: a
 * warning phase before LASER_WARNING_FRAMES, then the active phase. A flicker toggles every two
 * frames. BeamPoint places every hit zone and beam piece along the laser's angle from its
 * position, which FollowOwner keeps on the owning enemy. The draw helpers set blend modes layer by
 * layer, so EndLaserDraw must follow them.
 */
#include "weapons/laser_steps.h"

#include <cmath>

#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/picture_lists.h"

bool FollowOwner(Laser* laser, int life) {
  const Enemy* owner = FindEnemyById(laser->ownerId);
  // The laser ends when its owner is no longer found by id or when its age reaches the given life.
  if (owner == nullptr || laser->age >= life) return false;
  laser->pos = owner->pos;
  return true;
}

Point BeamPoint(const Laser* laser, float distance) {
  const double angle = static_cast<double>(laser->angle);
  return {laser->pos.x + distance * static_cast<float>(std::cos(angle)),
          laser->pos.y + distance * static_cast<float>(std::sin(angle))};
}

bool LaserActive(const Laser* laser) { return laser->age >= LASER_WARNING_FRAMES; }

// Ages 0 and 1 give true and ages 2 and 3 give false, so the flicker repeats every four frames.
bool LaserEvenFrame(const Laser* laser) { return (laser->age / 2) % 2 == 0; }

bool BeyondBounds(const Point& p, float limitX, float limitY) {
  // The comparisons are strict, so a point exactly on a limit counts as inside.
  return p.x > limitX || p.x < -limitX || p.y > limitY || p.y < -limitY;
}

void PushLaserZone(const Laser* laser, const Point& at, float radius, int value) {
  const HitShape shape = {0.0f, 0.0f, radius};
  SpawnHitZone(&at, &shape, laser->angle, &laser->ownerId, value);
}

void PushBeamZones(const Laser* laser, int count) {
  // k starts at 0, so the first zone sits on the laser's position itself.
  for (int k = 0; k < count; ++k) {
    PushLaserZone(laser, BeamPoint(laser, LASER_ZONE_SPACING * static_cast<float>(k)), LASER_ZONE_RADIUS, 1);
  }
}

void SpawnLaserSpark(const Laser* laser, int variant) {
  // The random whole number is scaled from the range 0..360 to radians.
  const float angle = static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F;
  SpawnEffect(EFFECT_EMIT, variant, angle, &laser->pos, 0, -1);
}

void DrawLaserPicture(int set, int picture, const Point& at, double scale, double angle) {
  int x = 0;
  int y = 0;
  FieldToScreen(&at, &x, &y, 1);
  DrawImageRotated(x, y, scale, angle, PictureAt(gLaserImages[static_cast<size_t>(set)], picture), 1, 0);
}

void DrawLaserMuzzle(const Laser* laser, int set) {
  DrawLaserMuzzleSized(laser, set, LaserEvenFrame(laser) ? 2.0 : 2.5);
}

void DrawLaserMuzzleSized(const Laser* laser, int set, double scale) {
  SetBlendMode(BLEND_ALPHA, 225);
  // The larger alpha-blended picture 4 is drawn first, under the additive picture 3.
  DrawLaserPicture(set, 4, laser->pos, scale * 1.75, 0.0);
  SetBlendMode(BLEND_ADD, 255);
  DrawLaserPicture(set, 3, laser->pos, scale, 0.0);
}

void DrawBeamPiece(const Laser* laser, int set, const Point& at) {
  const double angle = static_cast<double>(laser->angle);
  if (!LaserActive(laser)) {
    DrawWarningPiece(laser, set, at, angle);
    return;
  }
  DrawBurningPiece(set, at, BurningWidth(laser), angle, 225, 255);
}

void DrawWarningPiece(const Laser* laser, int set, const Point& at, double angle) {
  // The alpha ramps with age up to 128. For example, halfway through the warning frames it is 64.
  const int v = static_cast<int>(static_cast<float>(laser->age) / LASER_WARNING_FRAMES * 128.0f);
  SetBlendMode(BLEND_ALPHA, v);
  DrawLaserPicture(set, 1, at, 1.0, angle);
  SetBlendMode(BLEND_ADD, v);
  DrawLaserPicture(set, 2, at, 1.0, angle);
}

void DrawBurningPiece(int set, const Point& at, double width, double angle, int alphaValue, int addValue) {
  SetBlendMode(BLEND_ALPHA, alphaValue);
  DrawLaserPicture(set, 1, at, width, angle);
  SetBlendMode(BLEND_ADD, addValue);
  DrawLaserPicture(set, 0, at, width, angle);
}

double BurningWidth(const Laser* laser) { return LaserEvenFrame(laser) ? 1.0 : 1.5; }

void DrawPlainBeam(const Laser* laser, int set) {
  if (LaserActive(laser)) DrawLaserMuzzle(laser, set);
  // 33 pieces are spaced 16 apart, from distance 32 to 544. The muzzle is drawn only in the active
  // phase.
  for (int i = 0; i < 33; ++i) DrawBeamPiece(laser, set, BeamPoint(laser, 32.0f + 16.0f * static_cast<float>(i)));
}

// Restores the plain blend that the picture passes above leave changed.
void EndLaserDraw() { SetBlendMode(BLEND_NONE, 255); }

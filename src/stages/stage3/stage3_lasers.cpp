// Stage 3's lasers: the pair of sweeping beams (codes 2000 and 2005) that
// stay where they were fired, turn toward each other, burn up to the field's
// edge with an impact there and knock debris loose; and the tether (1300)
// from an enemy's mouth to its tail, harmful from its first frame.
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "weapons/bullet_volley.h"
#include "weapons/laser_steps.h"

namespace {

constexpr int kSweepRight = 2000;  // turns by +rate
constexpr int kSweepLeft = 2005;   // turns by -rate
constexpr int kTether = 1300;
constexpr int kBeamLife = 200;
constexpr int kPictureSet = 3;
constexpr int kSparkVariant = 3;

// Zones and drawing end at the first point beyond these (field coordinates).
constexpr float kEdgeX = 260.0f;
constexpr float kEdgeY = 310.0f;
constexpr float kZoneReach = 900.0f;  // zones while d < this
constexpr float kDrawReach = 720.0f;  // pieces while d < this
constexpr float kImpactRadius = 50.0f;
constexpr int kImpactValue = 5;

// By difficulty (Easy, Normal, Hard, Super): sweep per frame and debris lift.
const float kSweepRate[4] = {0.0075f, 0.005f, 0.0075f, 0.01f};
const float kDebrisLift[4] = {2.5f, 3.0f, 3.6f, 4.0f};
constexpr int kDebrisCode = 1600;
constexpr int kDebrisPeriod = 10;

constexpr int kTetherLinks = 30;
constexpr float kTetherZoneTail = 50.0f;  // zones end this far behind the owner
constexpr float kTetherDrawTail = 75.0f;  // links end this far behind the owner

Point Lerp(const Point& from, const Point& to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

Point BehindOwner(const Enemy* owner, float distance) {
  const double angle = static_cast<double>(owner->angle);
  return {owner->pos.x - distance * static_cast<float>(std::cos(angle)),
          owner->pos.y - distance * static_cast<float>(std::sin(angle))};
}

// Zones every 20 px until a point past the edge (that one included) or
// d = 880; then the impact zone on the last point. Returns that point.
Point PushSweepZones(const Laser* laser) {
  Point last = laser->pos;
  for (float d = 0.0f; d < kZoneReach; d += LASER_ZONE_SPACING) {
    last = BeamPoint(laser, d);
    PushLaserZone(laser, last, LASER_ZONE_RADIUS, 1);
    if (BeyondBounds(last, kEdgeX, kEdgeY)) break;
  }
  PushLaserZone(laser, last, kImpactRadius, kImpactValue);
  return last;
}

// A piece of the floor thrown up where the beam strikes. The random numbers
// are drawn in this order whether or not the stage spawns the record.
void KnockDebrisLoose(float impactX) {
  const int index = IsPlayableStageIndex(gStageIndex) && CurrentStageDefinition()->spawnEnemy
                        ? CurrentStageDefinition()->spawnEnemy(kDebrisCode)
                        : -1;
  const float x = impactX + static_cast<float>(RandomInt(60) - 30);
  const int state = RandomInt(100);
  const float speed = -kDebrisLift[PatternDifficulty()] - static_cast<float>(RandomInt(20)) / 5.0f;
  const float aux = static_cast<float>(RandomInt(60)) / 10.0f - 3.0f;
  if (index >= 0 && index < static_cast<int>(gEnemies.size())) {
    Enemy& debris = gEnemies[static_cast<size_t>(index)];
    debris.pos = {x, 360.0f};
    debris.baseAngle = MATH_PI_F / 2.0f;
    debris.angle = MATH_PI_F / 2.0f;
    debris.state = state;
    debris.speed = speed;
    debris.auxValue = aux;
  }
  StartScreenShake(5, 5);
}

bool UpdateSweep(Laser* laser) {
  if (FindEnemyById(laser->ownerId) == nullptr || laser->age >= kBeamLife) return false;
  if (!LaserActive(laser)) return true;
  if (laser->age == LASER_WARNING_FRAMES) PlaySeWithCooldown(SE_LASER, 2);
  if (laser->age >= 60) PlaySeWithCooldown(SE_S3_BOMB, 15);
  const float rate = kSweepRate[PatternDifficulty()];
  laser->angle += laser->code == kSweepRight ? rate : -rate;
  const Point impact = PushSweepZones(laser);
  if (LaserEvenFrame(laser)) SpawnLaserSpark(laser, kSparkVariant);
  if (laser->age % kDebrisPeriod == 0) KnockDebrisLoose(impact.x);
  return true;
}

bool UpdateTether(Laser* laser) {
  const Enemy* owner = FindEnemyById(laser->ownerId);
  if (owner == nullptr) return false;
  const Point tail = BehindOwner(owner, kTetherZoneTail);
  for (int i = 0; i < kTetherLinks; ++i) {
    PushLaserZone(laser, Lerp(laser->pos, tail, static_cast<float>(i) / kTetherLinks), LASER_ZONE_RADIUS, 1);
  }
  return true;
}

void DrawSweep(const Laser* laser) {
  if (LaserActive(laser)) DrawLaserMuzzle(laser, kPictureSet);
  Point last = laser->pos;
  for (float d = 32.0f; d < kDrawReach; d += 16.0f) {
    last = BeamPoint(laser, d);
    DrawBeamPiece(laser, kPictureSet, last);
    if (BeyondBounds(last, kEdgeX, kEdgeY)) break;
  }
  if (!LaserActive(laser)) return;
  const bool even = LaserEvenFrame(laser);
  const double angle = static_cast<double>(laser->angle);
  SetBlendMode(BLEND_ADD, even ? 192 : 225);
  DrawLaserPicture(kPictureSet, 6, last, 4.0, angle);
  SetBlendMode(BLEND_ALPHA, 255);
  DrawLaserPicture(kPictureSet, 5, last, (even ? 1.0 : 1.5) * 2.0, angle);
}

// Links of bullet pictures: the even ones blue bullets, then the odd ones blue almonds.
void DrawTether(const Laser* laser) {
  const Enemy* owner = FindEnemyById(laser->ownerId);
  if (owner == nullptr) return;
  const Point tail = BehindOwner(owner, kTetherDrawTail);
  const int pictures[2] = {PictureAt(gBulletImages[BULLET_MEDIUM], 2),
                           PictureAt(gBulletImages[BULLET_ALMOND_MEDIUM], 1)};
  for (int parity = 0; parity < 2; ++parity) {
    for (int i = parity; i < kTetherLinks; i += 2) {
      const Point at = Lerp(laser->pos, tail, static_cast<float>(i) / kTetherLinks);
      int x = 0;
      int y = 0;
      FieldToScreen(&at, &x, &y, 1);
      DrawImageRotated(x, y, 0.8, static_cast<double>(laser->angle), pictures[parity], 1, 0);
    }
  }
}

}  // namespace

bool Stage3UpdateLaser(Laser* laser) {
  switch (laser->code) {
    case kSweepRight:
    case kSweepLeft: return UpdateSweep(laser);
    case kTether: return UpdateTether(laser);
    default: return true;
  }
}

void Stage3DrawLaser(Laser* laser) {
  switch (laser->code) {
    case kSweepRight:
    case kSweepLeft: DrawSweep(laser); break;
    case kTether: DrawTether(laser); break;
    default: return;
  }
  EndLaserDraw();
}

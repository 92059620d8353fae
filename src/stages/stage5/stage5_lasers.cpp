// Stage 5's lasers. The beams 2000 (at its owner) and 400 (50 px in front of
// it) take their owner's angle and grow out of it without a warning; the
// flash 2800 warns, burns for 11 frames, then drifts apart and fades; the
// swinging beams (2300 + n and the mirrored 2400 + n, n choosing the colour)
// grow out of their owner and bend one way and back every 200 frames.
#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/field.h"
#include "stages/stage5/stage5_weapons.h"
#include "weapons/bullet_volley.h"
#include "weapons/laser_steps.h"

namespace {

constexpr int kGrowingBeam = 2000;
constexpr int kFrontBeam = 400;
constexpr int kFlash = 2800;
constexpr int kSwingFirst = 2300;   // 2300..2303 bend one way
constexpr int kMirrorFirst = 2400;  // 2400..2403 the other
constexpr int kColours = 4;

constexpr float kFrontReach = 50.0f;
constexpr int kFrontLife = 150;
constexpr int kFlashLife = 100;
constexpr int kFlashBurnEnd = 60;  // harms ages 50..60
constexpr int kSwingLife = 400;    // removed past this age
constexpr int kSwingPoints = 36;
constexpr float kSwingSpacing = 16.0f;
constexpr float kSwingEdgeX = 280.0f;
constexpr float kSwingEdgeY = 350.0f;

// Pieces of the growing beams start at d = 32, 16 px apart.
constexpr float kFirstPiece = 32.0f;
constexpr float kPieceSpacing = 16.0f;

// By difficulty (Easy, Normal, Hard, Super).
const int kFrontGrowth[4] = {4, 3, 2, 1};  // frames per zone of beam 400
const float kSwingRate[4] = {0.005f, 0.0075f, 0.01f, 0.01f};
// By colour n: the spark variant.
const int kSwingSparks[kColours] = {1, 0, 3, 2};

bool IsSwing(int code) {
  return (code >= kSwingFirst && code < kSwingFirst + kColours) ||
         (code >= kMirrorFirst && code < kMirrorFirst + kColours);
}

Point Ahead(const Point& from, float angle, float distance) {
  const double a = static_cast<double>(angle);
  return {from.x + distance * static_cast<float>(std::cos(a)), from.y + distance * static_cast<float>(std::sin(a))};
}

// Beam 2000: zones every 20 px; beam 400: every 16 px, growing faster on harder levels.
int GrowingZones(const Laser* laser) {
  if (laser->code == kGrowingBeam) return std::min(laser->age / 10 + 2, 30);
  return std::min(laser->age / kFrontGrowth[PatternDifficulty()] + 2, 36);
}

bool UpdateGrowing(Laser* laser, const Enemy* owner) {
  if (laser->code == kFrontBeam && laser->age >= kFrontLife) return false;
  laser->angle = owner->angle;
  laser->pos = laser->code == kFrontBeam ? Ahead(owner->pos, laser->angle, kFrontReach) : owner->pos;
  if (laser->age == 1) PlaySeWithCooldown(SE_LASER, 1);
  const float spacing = laser->code == kFrontBeam ? 16.0f : LASER_ZONE_SPACING;
  const int zones = GrowingZones(laser);
  for (int k = 0; k < zones; ++k) {
    PushLaserZone(laser, BeamPoint(laser, spacing * static_cast<float>(k)), LASER_ZONE_RADIUS, 1);
  }
  if (LaserEvenFrame(laser)) SpawnLaserSpark(laser, laser->code == kFrontBeam ? 1 : 3);
  return true;
}

bool UpdateFlash(Laser* laser) {
  if (laser->age >= kFlashLife) return false;
  if (laser->age == LASER_WARNING_FRAMES) PlaySe(SE_LASER);
  if (laser->age < LASER_WARNING_FRAMES || laser->age > kFlashBurnEnd) return true;
  PushBeamZones(laser, 30);
  if (LaserEvenFrame(laser)) SpawnLaserSpark(laser, 3);
  return true;
}

// The bend per point, swinging with a period of 200 frames; straight at ages 0 and 100 of it.
float SwingBend(const Laser* laser) {
  const double phase = static_cast<double>(MATH_TWO_PI_F * static_cast<float>(laser->age % 200) / 200.0f);
  const float bend = static_cast<float>(std::sin(phase)) * kSwingRate[PatternDifficulty()];
  return laser->code >= kMirrorFirst ? -bend : bend;
}

bool BeyondSwingEdge(const Point& p) { return p.x > kSwingEdgeX || p.x < -kSwingEdgeX || p.y > kSwingEdgeY; }

// Calls visit(point, angle, i) for points i = 0..count-1 of the bent line,
// point i at 16 i px along its own angle; stops after the first point past the edge.
template <typename Visit>
void VisitSwingPoints(const Laser* laser, int count, Visit visit) {
  const float bend = SwingBend(laser);
  float angle = laser->angle;
  for (int i = 0; i < count; ++i) {
    const Point at = Ahead(laser->pos, angle, kSwingSpacing * static_cast<float>(i));
    visit(at, angle, i);
    if (BeyondSwingEdge(at)) return;
    angle += bend;
  }
}

bool UpdateSwing(Laser* laser, const Enemy* owner) {
  if (laser->age > kSwingLife) return false;
  laser->pos = owner->pos;
  laser->angle = owner->angle;
  if (laser->age == 1) PlaySeWithCooldown(SE_LASER, 1);
  VisitSwingPoints(laser, std::min(laser->age / 3, kSwingPoints),
                   [laser](const Point& at, float, int) { PushLaserZone(laser, at, LASER_ZONE_RADIUS, 1); });
  if (LaserEvenFrame(laser)) SpawnLaserSpark(laser, kSwingSparks[laser->code % 10]);
  return true;
}

void DrawGrowing(const Laser* laser) {
  const int set = laser->code == kFrontBeam ? 5 : 2;
  DrawLaserMuzzle(laser, set);
  const int pieces = GrowingZones(laser) - 2;
  const double width = BurningWidth(laser);
  const double angle = static_cast<double>(laser->angle);
  for (int i = 0; i < pieces; ++i) {
    const Point at = BeamPoint(laser, kFirstPiece + kPieceSpacing * static_cast<float>(i));
    DrawBurningPiece(set, at, width, angle, 225, 255);
  }
}

// From age 61 the pieces drift 1 px further apart each frame while width and strength fade out by age 100.
void DrawFlash(const Laser* laser) {
  constexpr int kSet = 2;
  const bool burning = laser->age >= LASER_WARNING_FRAMES;
  const bool fading = laser->age > kFlashBurnEnd;
  if (burning) DrawLaserMuzzleSized(laser, kSet, LaserEvenFrame(laser) ? 1.5 : 1.25);
  const float spacing = kPieceSpacing + (fading ? static_cast<float>(laser->age - kFlashBurnEnd) : 0.0f);
  const float fade = fading ? static_cast<float>(100 - laser->age) / 40.0f : 1.0f;
  const double width = (LaserEvenFrame(laser) ? 0.75 : 1.0) * static_cast<double>(fade);
  const double angle = static_cast<double>(laser->angle);
  for (int i = 2; i <= 34; ++i) {
    const Point at = BeamPoint(laser, static_cast<float>(i) * spacing);
    if (!IsOnField(&at, 0.0f)) break;
    if (!burning) {
      DrawWarningPiece(laser, kSet, at, angle);
    } else {
      DrawBurningPiece(kSet, at, width, angle, static_cast<int>(225.0f * fade), static_cast<int>(255.0f * fade));
    }
  }
}

// The first three points lie under the muzzle and are not drawn.
void DrawSwing(const Laser* laser) {
  const int set = 6 + laser->code % 10;
  DrawLaserMuzzle(laser, set);
  const double width = BurningWidth(laser);
  const int points = std::min(laser->age / 3 + 2, kSwingPoints);
  VisitSwingPoints(laser, points, [set, width](const Point& at, float angle, int i) {
    if (i >= 3) DrawBurningPiece(set, at, width, static_cast<double>(angle), 225, 255);
  });
}

}  // namespace

bool Stage5UpdateLaser(Laser* laser) {
  if (laser->code != kGrowingBeam && laser->code != kFrontBeam && laser->code != kFlash && !IsSwing(laser->code)) {
    return true;
  }
  const Enemy* owner = FindEnemyById(laser->ownerId);
  if (owner == nullptr) return false;
  if (laser->code == kFlash) return UpdateFlash(laser);
  if (IsSwing(laser->code)) return UpdateSwing(laser, owner);
  return UpdateGrowing(laser, owner);
}

void Stage5DrawLaser(Laser* laser) {
  if (laser->code == kGrowingBeam || laser->code == kFrontBeam) {
    DrawGrowing(laser);
  } else if (laser->code == kFlash) {
    DrawFlash(laser);
  } else if (IsSwing(laser->code)) {
    DrawSwing(laser);
  } else {
    return;
  }
  EndLaserDraw();
}

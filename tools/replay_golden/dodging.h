// The golden recordings that must reach a boss are flown by a heroine who
// looks a few steps ahead: every bullet and missile near her is taken to fly
// straight on at its speed, every zone to go on moving as it moved since her
// last look, and of the nine ways to move (in normal or slow mode) she takes
// one that keeps her clear longest, nearest to where she wants to be. She only reads the field; nothing here draws from the
// game's random generator or changes the run, so what she does is the
// replay's input words and nothing else.
#pragma once

#include <cmath>
#include <vector>

#include "app/maths.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "weapons/missiles.h"

namespace dodging {

// Steps she looks ahead, and how far around her fire is taken into account.
constexpr int kLookAhead = 12;
constexpr float kReach = 160.0f;
// Her own hit circle is 4 pixels; she keeps this much wider.
constexpr float kKeepClear = 9.0f;

struct Threat {
  Point pos;
  Point step;  // movement per game step
  HitShape shape;
  float angle;
};

inline Point StepOf(float angle, float speed) {
  return {static_cast<float>(std::cos(angle)) * speed, static_cast<float>(std::sin(angle)) * speed};
}

inline bool Near(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) < kReach && std::fabs(a.y - b.y) < kReach;
}

// Where the zones stood at her last look, by owner, in the order the owner
// pushed them: a zone's movement is taken to be what it moved since then.
struct ZoneMemory {
  std::vector<std::pair<int32_t, Point>> zones;

  Point StepOf(const HitZone& zone, int nth) const {
    int seen = 0;
    for (const auto& [owner, pos] : zones) {
      if (owner != zone.ownerId || seen++ != nth) continue;
      return {zone.pos.x - pos.x, zone.pos.y - pos.y};
    }
    return {0.0f, 0.0f};
  }
  void Remember() {
    zones.clear();
    for (const HitZone& zone : gHitZones) zones.emplace_back(zone.ownerId, zone.pos);
  }
};

inline ZoneMemory& Zones() {
  static ZoneMemory memory;
  return memory;
}

inline int NthOfOwner(const HitZone& zone, const std::vector<int32_t>& ownersBefore) {
  int nth = 0;
  for (int32_t owner : ownersBefore) nth += owner == zone.ownerId ? 1 : 0;
  return nth;
}

// What can hit her, as she sees it: bullets, hittable missiles and zones.
inline std::vector<Threat> ThreatsNear(const Point& heroine) {
  std::vector<Threat> threats;
  for (const EnemyBullet& bullet : gEnemyBullets) {
    if (bullet.type < 0 || bullet.type >= BULLET_TYPE_COUNT || !Near(bullet.pos, heroine)) continue;
    threats.push_back(
        {bullet.pos, StepOf(bullet.moveAngle, bullet.speed), gBulletHitShapes[bullet.type], bullet.displayAngle});
  }
  for (const Missile& missile : gMissiles) {
    if (!missile.hittable || !Near(missile.pos, heroine)) continue;
    threats.push_back(
        {missile.pos, StepOf(missile.moveAngle, missile.speed), missile.playerShape, missile.displayAngle});
  }
  std::vector<int32_t> owners;
  for (const HitZone& zone : gHitZones) {
    // Zones can be wide: take every one.
    const Point step = Zones().StepOf(zone, NthOfOwner(zone, owners));
    owners.push_back(zone.ownerId);
    threats.push_back({zone.pos, step, zone.shape, zone.angle});
  }
  Zones().Remember();
  return threats;
}

// Where a held direction takes her after `steps` steps, held inside the field.
inline Point Ahead(const Point& from, int dx, int dy, float speed, int steps) {
  Point p = {from.x + dx * speed * steps, from.y + dy * speed * steps};
  p.x = std::fmin(std::fmax(p.x, gCameraX - 250.0f), gCameraX + 250.0f);
  p.y = std::fmin(std::fmax(p.y, -300.0f), 300.0f);
  return p;
}

// The first step ahead at which a threat would touch her (kLookAhead + 1 when none does).
inline int StepsClear(const std::vector<Threat>& threats, const Point& from, int dx, int dy, float speed) {
  static const HitShape kWide = {0.0f, 0.0f, kKeepClear};
  for (int t = 0; t <= kLookAhead; ++t) {
    const Point at = Ahead(from, dx, dy, speed, t);
    for (const Threat& threat : threats) {
      const Point pos = {threat.pos.x + threat.step.x * t, threat.pos.y + threat.step.y * t};
      if (HitTestShapes(&at, &pos, &kWide, &threat.shape, 0.0f, threat.angle)) return t;
    }
  }
  return kLookAhead + 1;
}

// The direction and slow key to hold this step: the move that stays clear
// longest, then the one that ends nearest (goalX, goalY), normal speed before
// slow.
inline ActionMask Choose(float goalX, float goalY) {
  // Away from the field's edges, which move with the camera, there is room to sidestep.
  goalX = std::fmin(std::fmax(goalX, gCameraX - 200.0f), gCameraX + 200.0f);
  const Point from = {gPlayer.x, gPlayer.y};
  const std::vector<Threat> threats = ThreatsNear(from);
  const float speed = FormationRow(gPlayer.currentFormation).heroineSpeed;
  ActionMask best = 0;
  int bestClear = -1;
  float bestDistance = 0.0f;
  for (int slow = 0; slow <= 1; ++slow) {
    const float v = slow ? speed * 0.5f : speed;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int clear = StepsClear(threats, from, dx, dy, v);
        const Point end = Ahead(from, dx, dy, v, 1);
        const float distance = std::fabs(end.x - goalX) + std::fabs(end.y - goalY);
        if (clear < bestClear || (clear == bestClear && distance >= bestDistance)) continue;
        bestClear = clear;
        bestDistance = distance;
        best = (dx < 0 ? ACTION_BIT_LEFT : 0) | (dx > 0 ? ACTION_BIT_RIGHT : 0) | (dy < 0 ? ACTION_BIT_UP : 0) |
               (dy > 0 ? ACTION_BIT_DOWN : 0) | (slow ? ACTION_BIT_SLOW : 0);
      }
    }
  }
  return best;
}

}  // namespace dodging

// Bullet trails: homing snakes of bullets (stage 5 fires them); the pool,
// its tables and its update run in every stage.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "app/maths.h"

struct Enemy;

struct TrailPoint {
  float x;
  float y;
  float angle;
};

constexpr int BULLET_TRAIL_POINTS = 50;
constexpr int BULLET_TRAIL_STAGE_COUNT = 6;

struct BulletTrail {
  int32_t kind;
  int32_t ownerId;
  int32_t age;
  uint8_t active;
  int32_t headIndex;
  TrailPoint points[BULLET_TRAIL_POINTS];
  float heading;
  float turnRate;
  float speed;
};

extern std::list<BulletTrail> gBulletTrails;

using BulletTrailUpdateFunction = bool (*)(BulletTrail* trail);
using BulletTrailDrawFunction = void (*)(BulletTrail* trail);
extern BulletTrailUpdateFunction gBulletTrailUpdateTable[BULLET_TRAIL_STAGE_COUNT];
extern BulletTrailDrawFunction gBulletTrailDrawTable[BULLET_TRAIL_STAGE_COUNT];

// Two picture arrays that nothing loads; stage start empties them.
extern std::array<std::vector<int>, 2> gBulletTrailImages;

void InitBulletTrailTables();
void UpdateBulletTrails();
void CancelBulletTrailsInCircle(Point centre, float radius);
void ClearBulletTrailsByOwner(int ownerId);
void FreeBulletTrailImages();

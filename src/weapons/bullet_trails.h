// Bullet trails: homing snakes of bullets. An invisible head flies, turns
// toward the heroine for a while and leaves its last 50 positions in a ring;
// some of them are drawn with the enemy bullet pictures and made harmful
// through hit zones. Stage 5 fires them; the pool runs in every stage.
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
constexpr int BULLET_TRAIL_LIFE = 300;  // the update at this age erases the trail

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

// Two picture arrays that nothing loads; stage start empties them.
extern std::array<std::vector<int>, 2> gBulletTrailImages;

// Builds a trail of kind 100 or 900 (any other kind stays still and unseen) and appends it.
void SpawnBulletTrail(int kind, const Point* position, float angle, const Enemy* owner);
void UpdateBulletTrails();
bool UpdateBulletTrail(BulletTrail* trail);
void DrawBulletTrail(BulletTrail* trail);
// Erases every active trail whose head touches the circle (no stars).
void CancelBulletTrailsInCircle(Point centre, float radius);
void ClearBulletTrailsByOwner(int ownerId);
void FreeBulletTrailImages();

// Hit zones: invisible harmful areas (a boss's body, a laser, a blast) that
// their spawners push again on every frame. The game step empties the pool
// before the enemies update, so a zone lives for one frame.
#pragma once

#include <cstdint>

#include "app/maths.h"
#include "play/pool.h"

struct HitZone {
  int32_t ownerId;  // id of the enemy that pushed it
  Point pos;
  float angle;  // turns the rectangle
  HitShape shape;
  int32_t value;  // a tag passed by the spawner; nothing reads it
};

extern Pool<HitZone> gHitZones;

// Appends one zone.
void SpawnHitZone(const Point* position, const HitShape* shape, float angle, const int* ownerId, int value);
// Empties the pool (start of every game step, stage start and exit).
void ClearHitZones();
// Turns every zone of the owner (all for ENEMY_ID_ALL) into a star of `kind`.
void CancelHitZonesOfOwner(const int* ownerId, int kind);
// Turns every zone whose unturned shape touches the circle into a big star.
void CancelHitZonesInCircle(const Point* centre, float radius);

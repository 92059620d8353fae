/*
 * Keeps each frame's hit zones in one pool; spawning copies a zone in, and both cancel paths hand
 * the pool to the shared star-cancel routines.
 */
#include "play/hit_zones.h"

#include "play/star_cancel.h"

Pool<HitZone> gHitZones;

// The owner id and shape are copied out of the pointers, so the caller may reuse them at once.
void SpawnHitZone(const Point* position, const HitShape* shape, float angle, const int* ownerId, int value) {
  HitZone zone = {};
  zone.ownerId = *ownerId;
  zone.pos = *position;
  zone.angle = angle;
  zone.shape = *shape;
  zone.value = value;
  gHitZones.PushBack(zone);
}

void ClearHitZones() { gHitZones.Clear(); }

void CancelHitZonesOfOwner(const int* ownerId, int kind) { CancelRecordsOfOwner(&gHitZones, *ownerId, kind); }

void CancelHitZonesInCircle(const Point* centre, float radius) {
  CancelRecordsInCircle(&gHitZones, centre, radius, [](const HitZone& zone) -> const HitShape& { return zone.shape; });
}

#include "play/hit_zones.h"

#include "play/enemies.h"
#include "play/stars.h"

Pool<HitZone> gHitZones;

void SpawnHitZone(const Point* position, const HitShape* shape, float angle, const int* ownerId,
                  int value) {
  HitZone zone = {};
  zone.ownerId = *ownerId;
  zone.pos = *position;
  zone.angle = angle;
  zone.shape = *shape;
  zone.value = value;
  gHitZones.PushBack(zone);
}

void ClearHitZones() { gHitZones.Clear(); }

void CancelHitZonesOfOwner(const int* ownerId, int kind) {
  const int owner = *ownerId;
  gHitZones.RemoveIf([owner, kind](const HitZone& zone) {
    if (owner != ENEMY_ID_ALL && zone.ownerId != owner) return false;
    SpawnCancelStar(&zone.pos, kind);
    return true;
  });
}

void CancelHitZonesInCircle(const Point* centre, float radius) {
  const HitShape circle = {0, 0, radius};
  gHitZones.RemoveIf([centre, &circle](const HitZone& zone) {
    if (!HitTestShapes(&zone.pos, centre, &zone.shape, &circle, 0, 0)) return false;
    SpawnCancelStar(&zone.pos, STAR_BIG);
    return true;
  });
}

// Turning pool records (enemy bullets, hit zones) into stars where they are:
// by owner, or where they touch a circle. Each record needs `ownerId` and `pos`.
#pragma once

#include "app/maths.h"
#include "play/enemies.h"
#include "play/pool.h"
#include "play/stars.h"

// Every record of the owner (every record for ENEMY_ID_ALL) becomes a star of `kind`.
template <typename Record>
void CancelRecordsOfOwner(Pool<Record>* pool, int owner, int kind) {
  pool->RemoveIf([owner, kind](const Record& record) {
    if (owner != ENEMY_ID_ALL && record.ownerId != owner) return false;
    SpawnCancelStar(&record.pos, kind);
    return true;
  });
}

// Every record whose shape (unturned) touches the circle becomes a big star.
template <typename Record, typename ShapeOf>
void CancelRecordsInCircle(Pool<Record>* pool, const Point* centre, float radius, ShapeOf shapeOf) {
  const HitShape circle = {0, 0, radius};
  pool->RemoveIf([centre, &circle, &shapeOf](const Record& record) {
    if (!HitTestShapes(&record.pos, centre, &shapeOf(record), &circle, 0, 0)) return false;
    SpawnCancelStar(&record.pos, STAR_BIG);
    return true;
  });
}

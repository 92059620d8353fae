// The bullet-trail pool with its per-stage tables. No stage before stage 5
// fires trails; until those exist the callbacks are stand-ins.
#include "weapons/bullet_trails.h"

#include "play/picture_lists.h"
#include "play/run_state.h"

std::list<BulletTrail> gBulletTrails;
BulletTrailUpdateFunction gBulletTrailUpdateTable[BULLET_TRAIL_STAGE_COUNT];
BulletTrailDrawFunction gBulletTrailDrawTable[BULLET_TRAIL_STAGE_COUNT];
std::array<std::vector<int>, 2> gBulletTrailImages;

namespace {

bool KeepTrail(BulletTrail*) { return true; }
void DrawNoTrail(BulletTrail*) {}

}  // namespace

void InitBulletTrailTables() {
  for (int stage = 0; stage < BULLET_TRAIL_STAGE_COUNT; ++stage) {
    gBulletTrailUpdateTable[stage] = KeepTrail;
    gBulletTrailDrawTable[stage] = DrawNoTrail;
  }
}

void UpdateBulletTrails() {
  if (!IsPlayableStageIndex(gStageIndex) || gBulletTrailUpdateTable[gStageIndex] == nullptr) return;
  for (auto it = gBulletTrails.begin(); it != gBulletTrails.end();) {
    if (gBulletTrailUpdateTable[gStageIndex](&*it)) {
      it->age += 1;
      ++it;
    } else {
      it = gBulletTrails.erase(it);
    }
  }
}

void CancelBulletTrailsInCircle(Point, float) {}

void ClearBulletTrailsByOwner(int ownerId) {
  gBulletTrails.remove_if([ownerId](const BulletTrail& trail) {
    return ownerId == 10 || trail.ownerId == ownerId;
  });
}

void FreeBulletTrailImages() { FreePictureArrays(&gBulletTrailImages); }

// The laser pool with its per-stage tables. So far the stage callbacks are
// stand-ins: a laser is kept and pushes no hit zone and draws nothing.
#include "weapons/lasers.h"

#include "play/enemies.h"
#include "play/picture_lists.h"
#include "play/run_state.h"

std::list<Laser> gLasers;
LaserSpawnFunction gLaserSpawnTable[LASER_STAGE_COUNT];
LaserUpdateFunction gLaserUpdateTable[LASER_STAGE_COUNT];
LaserDrawFunction gLaserDrawTable[LASER_STAGE_COUNT];
LaserImageSet gLaserImages;

namespace {

bool KeepLaser(Laser*) { return true; }
void DrawNoLaser(Laser*) {}

}  // namespace

void InitLaserTables() {
  for (int stage = 0; stage < LASER_STAGE_COUNT; ++stage) {
    gLaserSpawnTable[stage] = SpawnLaser;
    gLaserUpdateTable[stage] = KeepLaser;
    gLaserDrawTable[stage] = DrawNoLaser;
  }
}

void LoadLaserImages(LaserImageSet* images, int) {
  for (std::vector<int>& pictures : *images) pictures.clear();
}

void FreeLaserImages(LaserImageSet* images) { FreePictureArrays(images); }

void SpawnLaser(int32_t code, Point position, float angle, const Enemy* owner) {
  gLasers.push_back({code, owner != nullptr ? owner->id : 0, 0, position, angle});
}

void UpdateLasers() {
  if (!IsPlayableStageIndex(gStageIndex) || gLaserUpdateTable[gStageIndex] == nullptr) return;
  for (auto it = gLasers.begin(); it != gLasers.end();) {
    if (gLaserUpdateTable[gStageIndex](&*it)) {
      it->age += 1;
      ++it;
    } else {
      it = gLasers.erase(it);
    }
  }
}

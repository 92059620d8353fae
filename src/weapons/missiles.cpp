// The missile pool with its per-stage tables. Only what the play field and the
// test stage reach is here so far: the pool, its update loop and field clear,
// and stand-in stage callbacks (the test stage's spawner adds nothing yet).
#include "weapons/missiles.h"

#include "play/picture_lists.h"
#include "play/run_state.h"

std::list<Missile> gMissiles;
MissileType gMissileTypes[MISSILE_TYPE_COUNT];
MissileSpawnFunction gMissileSpawnTable[MISSILE_STAGE_COUNT];
MissileUpdateFunction gMissileUpdateTable[MISSILE_STAGE_COUNT];
MissileDrawFunction gMissileDrawTable[MISSILE_STAGE_COUNT];
MissileDestroyFunction gMissileDestroyTable[MISSILE_STAGE_COUNT];
MissileImageSet gMissileImages;

namespace {

bool KeepMissile(Missile*) { return true; }
void DrawNoMissile(Missile*) {}
bool EraseMissile(Missile*, int) { return true; }

}  // namespace

void InitMissileTables() {
  for (int stage = 0; stage < MISSILE_STAGE_COUNT; ++stage) {
    gMissileSpawnTable[stage] = TestStageSpawnMissile;
    gMissileUpdateTable[stage] = KeepMissile;
    gMissileDrawTable[stage] = DrawNoMissile;
    gMissileDestroyTable[stage] = EraseMissile;
  }
}

void LoadMissileImages(MissileImageSet* images, int) {
  for (std::vector<int>& pictures : *images) pictures.clear();
}

void FreeMissileImages(MissileImageSet* images) { FreePictureArrays(images); }

void UpdateMissiles() {
  if (!IsPlayableStageIndex(gStageIndex) || gMissileUpdateTable[gStageIndex] == nullptr) return;
  for (auto it = gMissiles.begin(); it != gMissiles.end();) {
    if (gMissileUpdateTable[gStageIndex](&*it)) {
      it->age += 1;
      it->phaseFrames += 1;
      ++it;
    } else {
      it = gMissiles.erase(it);
    }
  }
}

void ClearMissiles() { gMissiles.clear(); }

void TestStageSpawnMissile(int32_t, Point, float, const Enemy*) {}

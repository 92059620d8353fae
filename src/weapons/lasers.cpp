// The laser pool: the per-stage tables, the update loop and the picture sets.
#include "weapons/lasers.h"

#include <string>

#include "play/enemies.h"
#include "play/picture_lists.h"
#include "play/run_state.h"

std::list<Laser> gLasers;
LaserSpawnFunction gLaserSpawnTable[LASER_STAGE_COUNT];
LaserUpdateFunction gLaserUpdateTable[LASER_STAGE_COUNT];
LaserDrawFunction gLaserDrawTable[LASER_STAGE_COUNT];
LaserImageSet gLaserImages;

namespace {

// Stage 1 fires no laser and shares the test stage's callbacks.
const LaserUpdateFunction kUpdates[LASER_STAGE_COUNT] = {TestStageUpdateLaser, TestStageUpdateLaser,
                                                         Stage2UpdateLaser,    Stage3UpdateLaser,
                                                         Stage4UpdateLaser,    Stage5UpdateLaser};
const LaserDrawFunction kDraws[LASER_STAGE_COUNT] = {TestStageDrawLaser, TestStageDrawLaser, Stage2DrawLaser,
                                                     Stage3DrawLaser,    Stage4DrawLaser,    Stage5DrawLaser};

// Pictures under ".\model\LASER\": for the stages first..last, vector `set`
// takes frames 0..frames-1 of a name holding one "%d".
struct LaserPictures {
  int firstStage;
  int lastStage;
  int set;
  const wchar_t* name;
  int frames;
};
const LaserPictures kPictures[] = {
    {0, 5, 2, L"テストレーザー%d.bmp", 5}, {0, 3, 3, L"lionLaser0%d.bmp", 7},
    {4, 4, 4, L"テストレーザー%d.bmp", 5}, {5, 5, 5, L"stllaser0%d.bmp", 5},
    {5, 5, 6, L"stllaser0%d.bmp", 5},      {5, 5, 7, L"laser_red%d.bmp", 5},
    {5, 5, 8, L"テストレーザー%d.bmp", 5}, {5, 5, 9, L"laser_green%d.bmp", 5},
};

}  // namespace

void InitLaserTables() {
  for (int stage = 0; stage < LASER_STAGE_COUNT; ++stage) {
    gLaserSpawnTable[stage] = SpawnLaser;
    gLaserUpdateTable[stage] = kUpdates[stage];
    gLaserDrawTable[stage] = kDraws[stage];
  }
}

void LoadLaserImages(LaserImageSet* images, int stage) {
  for (std::vector<int>& pictures : *images) pictures.clear();
  const std::wstring folder = L".\\model\\LASER\\";
  for (const LaserPictures& set : kPictures) {
    if (stage < set.firstStage || stage > set.lastStage) continue;
    AppendPictureFrames(&(*images)[static_cast<size_t>(set.set)], (folder + set.name).c_str(), set.frames);
  }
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

// The laser pool: the update loop through the stage's laser steps, and the picture sets.
#include "weapons/lasers.h"

#include <string>

#include "play/enemies.h"
#include "play/picture_lists.h"
#include "play/run_state.h"
#include "play/stage_definition.h"

std::list<Laser> gLasers;
LaserImageSet gLaserImages;

namespace {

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
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage == nullptr || stage->updateLaser == nullptr) return;
  for (auto it = gLasers.begin(); it != gLasers.end();) {
    if (stage->updateLaser(&*it)) {
      it->age += 1;
      ++it;
    } else {
      it = gLasers.erase(it);
    }
  }
}

// The laser pool: the update loop through the stage's laser steps, and the picture sets.
#include "weapons/lasers.h"

#include "play/enemies.h"
#include "play/picture_lists.h"
#include "play/run_state.h"
#include "play/stage_definition.h"

// The pool of live lasers, kept in spawn order; each entry is updated in place and erased once its
// stage step returns false.
std::list<Laser> gLasers;
LaserImageSet gLaserImages;

void LoadLaserImages(LaserImageSet* images, int stage) {
  const StageDefinition* definition = FindStageDefinition(stage);
  LoadPictureRuns(images, L".\\model\\LASER\\",
                  definition != nullptr ? definition->laserPictures : RowList<PictureRun>());
}

void FreeLaserImages(LaserImageSet* images) { FreePictureArrays(images); }

void SpawnLaser(int32_t code, Point position, float angle, const Enemy* owner) {
  // A laser without an owner gets owner id 0, and every laser starts at age 0.
  gLasers.push_back({code, owner != nullptr ? owner->id : 0, 0, position, angle});
}

void UpdateLasers() {
  const StageDefinition* stage = CurrentStageDefinition();
  // With no stage record or no laser step, lasers are neither aged nor erased.
  if (stage == nullptr || stage->updateLaser == nullptr) return;
  for (auto it = gLasers.begin(); it != gLasers.end();) {
    if (stage->updateLaser(&*it)) {
      it->age += 1;
      ++it;
    } else {
      // Erase returns the next element, so the loop goes on without skipping any laser.
      it = gLasers.erase(it);
    }
  }
}

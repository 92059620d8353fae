// The enemy picture sets: each stage's record lists its picture families,
// every family appended to the array of its type row.
#include "play/enemies.h"
#include "play/enemy_types.h"
#include "play/picture_lists.h"
#include "play/stage_definition.h"

// One array per type row; the rows are known once the stages are installed
// (InstallStages sizes it), not while static data is made.
EnemyImageSet gEnemyImages;

void LoadEnemyImages(int stageIndex) {
  const StageDefinition* stage = FindStageDefinition(stageIndex);
  LoadPictureRuns(&gEnemyImages, L".\\model\\", stage != nullptr ? stage->enemyPictures : RowList<PictureRun>());
}

void FreeEnemyImages() { FreePictureArrays(&gEnemyImages); }

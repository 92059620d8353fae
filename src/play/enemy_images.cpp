// The enemy picture sets: each stage's record lists its picture families,
// every family appended to the array of its type row.
#include "play/enemies.h"
#include "play/enemy_types.h"
#include "play/picture_lists.h"
#include "play/stage_definition.h"

EnemyImageSet gEnemyImages(static_cast<size_t>(EnemyTypeCount()));

void LoadEnemyImages(int stageIndex) {
  const StageDefinition* stage = FindStageDefinition(stageIndex);
  LoadPictureRuns(&gEnemyImages, L".\\model\\", stage != nullptr ? stage->enemyPictures : RowList<PictureRun>());
}

void FreeEnemyImages() { FreePictureArrays(&gEnemyImages); }

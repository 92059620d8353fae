// The stage registry: the test stage and stages 1 to 5 by index, each
// record holding its own stage's functions and music, every slot filled, and
// nothing listed outside 0..5.
#include <gtest/gtest.h>

#include "app/sound.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/background_stages.h"
#include "presentation/backgrounds.h"
#include "stages/stage_registry.h"
#include "stages/stage_tables.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

struct Expected {
  int stage;
  bool (*timeline)();
  int music;
  EnemyUpdateFunction updateEnemy;
  MissileDestroyFunction destroyMissile;
  LaserUpdateFunction updateLaser;
  BackgroundFunction updateBackground;
};

TEST(StageRegistryTest, EachIndexHoldsItsOwnStagesFunctionsAndMusic) {
  const Expected kStages[] = {
      {0, TestStageTimeline, BGM_NONE, TestStageUpdateEnemy, TestStageDestroyMissile, TestStageUpdateLaser,
       NoBackgroundStep},
      {1, Stage1Timeline, BGM_STAGE1, Stage1UpdateEnemy, Stage1DestroyMissile, TestStageUpdateLaser, NoBackgroundStep},
      {2, Stage2Timeline, BGM_STAGE2, Stage2UpdateEnemy, Stage2DestroyMissile, Stage2UpdateLaser,
       Stage2UpdateBackground},
      {3, Stage3Timeline, BGM_STAGE3, Stage3UpdateEnemy, Stage3DestroyMissile, Stage3UpdateLaser,
       Stage3UpdateBackground},
      {4, Stage4Timeline, BGM_STAGE4, Stage4UpdateEnemy, Stage4DestroyMissile, Stage4UpdateLaser,
       Stage4UpdateBackground},
      {5, Stage5Timeline, BGM_STAGE5, Stage5UpdateEnemy, Stage5DestroyMissile, Stage5UpdateLaser,
       Stage5UpdateBackground},
  };
  ASSERT_EQ(StageDefinitionCount(), 6);
  for (const Expected& e : kStages) {
    const StageDefinition* d = FindStageDefinition(e.stage);
    ASSERT_NE(d, nullptr) << "stage " << e.stage;
    EXPECT_EQ(d->timeline, e.timeline) << "stage " << e.stage;
    EXPECT_EQ(d->music, e.music) << "stage " << e.stage;
    EXPECT_EQ(d->updateEnemy, e.updateEnemy) << "stage " << e.stage;
    EXPECT_EQ(d->destroyMissile, e.destroyMissile) << "stage " << e.stage;
    EXPECT_EQ(d->updateLaser, e.updateLaser) << "stage " << e.stage;
    EXPECT_EQ(d->updateBackground, e.updateBackground) << "stage " << e.stage;
  }
}

// The play field calls any slot of the current stage without asking first.
TEST(StageRegistryTest, EveryRecordFillsEverySlot) {
  for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
    const StageDefinition& d = *FindStageDefinition(stage);
    const bool filled = d.timeline && d.spawnEnemy && d.updateEnemy && d.drawEnemy && d.destroyEnemy &&
                        d.spawnMissile && d.updateMissile && d.drawMissile && d.destroyMissile && d.spawnLaser &&
                        d.updateLaser && d.drawLaser && d.spawnBulletTrail && d.updateBulletTrail &&
                        d.drawBulletTrail && d.loadBackground && d.freeBackground && d.updateBackground &&
                        d.drawBackground && d.hashBackgroundCues;
    EXPECT_TRUE(filled) << "stage " << stage;
  }
}

bool RunsFitArrays(RowList<PictureRun> runs, int arrayCount) {
  for (const PictureRun& run : runs) {
    if (run.array < 0 || run.array >= arrayCount || run.frames < 1) return false;
  }
  return true;
}

// A run outside its set would load nothing, and an effect in a common slot
// would outlive the stage: the stage exit releases only the stage slots.
TEST(StageRegistryTest, EveryStageLoadsPicturesIntoItsSetsAndEffectsIntoStageSlots) {
  for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
    const StageDefinition& d = *FindStageDefinition(stage);
    EXPECT_FALSE(d.enemyPictures.empty()) << "stage " << stage;
    EXPECT_FALSE(d.missilePictures.empty()) << "stage " << stage;
    EXPECT_TRUE(RunsFitArrays(d.enemyPictures, ENEMY_TYPE_COUNT)) << "stage " << stage;
    EXPECT_TRUE(RunsFitArrays(d.missilePictures, MISSILE_TYPE_COUNT)) << "stage " << stage;
    EXPECT_TRUE(RunsFitArrays(d.laserPictures, LASER_IMAGE_SETS)) << "stage " << stage;
    EXPECT_EQ(d.soundEffects.empty(), stage == 0) << "the test stage alone has no effects of its own";
    for (const SeFile& effect : d.soundEffects) {
      EXPECT_TRUE(effect.id >= SE_FIRST_STAGE_ID && effect.id <= SE_LAST_STAGE_ID) << "stage " << stage;
    }
  }
}

TEST(StageRegistryTest, NoStageIsListedOutsideZeroToFive) {
  for (int index : {-1, 6, 7, 1000}) {
    EXPECT_EQ(FindStageDefinition(index), nullptr) << index;
    EXPECT_FALSE(IsPlayableStageIndex(index)) << index;
  }
  EXPECT_TRUE(IsPlayableStageIndex(0));
  EXPECT_TRUE(IsPlayableStageIndex(5));
}

// Until the stages layer installs its list, the play field finds no stage:
// every lookup gives null rather than reading a list that is not there.
TEST(StageRegistryTest, WithoutAnInstalledListEveryLookupFindsNothing) {
  InstallStageRegistry(nullptr, 6);
  EXPECT_EQ(StageDefinitionCount(), 0);
  for (int index : {-1, 0, 1, 5}) {
    EXPECT_EQ(FindStageDefinition(index), nullptr) << index;
    EXPECT_EQ(EditStageDefinition(index), nullptr) << index;
  }
  EXPECT_EQ(CurrentStageDefinition(), nullptr);
  InstallStages();
  EXPECT_EQ(StageDefinitionCount(), 6);
  EXPECT_EQ(CurrentStageDefinition(), FindStageDefinition(gStageIndex));
}

}  // namespace

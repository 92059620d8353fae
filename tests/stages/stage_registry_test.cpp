// The stage registry: the test stage and stages 1 to 5 by index, each
// record holding its own stage's functions, music, type rows, cut-ins and
// trophies, every slot filled, the stages' numbers apart, and nothing listed
// outside 0..5.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/sound.h"
#include "play/enemy_bullets.h"
#include "play/enemy_types.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/backgrounds.h"
#include "presentation/cutins.h"
#include "records/record_ranges.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage1/stage1_weapons.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_background.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_background.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/stage_registry.h"
#include "stages/test_stage/test_stage.h"
#include "stages/test_stage/test_stage_weapons.h"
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
  BulletBehaviour moveBullet;
};

TEST(StageRegistryTest, EachIndexHoldsItsOwnStagesFunctionsAndMusic) {
  const Expected kStages[] = {
      {0, TestStageTimeline, BGM_NONE, TestStageUpdateEnemy, TestStageDestroyMissile, TestStageUpdateLaser,
       NoBackgroundStep, MoveBulletStraight},
      {1, Stage1Timeline, BGM_STAGE1, Stage1UpdateEnemy, Stage1DestroyMissile, TestStageUpdateLaser, NoBackgroundStep,
       Stage1MoveBullet},
      {2, Stage2Timeline, BGM_STAGE2, Stage2UpdateEnemy, Stage2DestroyMissile, Stage2UpdateLaser,
       Stage2UpdateBackground, Stage2MoveBullet},
      {3, Stage3Timeline, BGM_STAGE3, Stage3UpdateEnemy, Stage3DestroyMissile, Stage3UpdateLaser,
       Stage3UpdateBackground, Stage3MoveBullet},
      {4, Stage4Timeline, BGM_STAGE4, Stage4UpdateEnemy, Stage4DestroyMissile, Stage4UpdateLaser,
       Stage4UpdateBackground, Stage4MoveBullet},
      {5, Stage5Timeline, BGM_STAGE5, Stage5UpdateEnemy, Stage5DestroyMissile, Stage5UpdateLaser,
       Stage5UpdateBackground, Stage5MoveBullet},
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
    EXPECT_EQ(d->moveBullet, e.moveBullet) << "stage " << e.stage;
    EXPECT_EQ(gBulletBehaviourTable[e.stage], e.moveBullet) << "a stage's bullets carry its index";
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
                        d.drawBackground && d.hashBackgroundCues && d.moveBullet;
    EXPECT_TRUE(filled) << "stage " << stage;
  }
}

// One stage's rows of a table numbered across the stages.
struct RowRange {
  int stage;
  int first;
  int count;
};

// Every row number an enemy or missile stores must name one row: each stage
// holds rows of its own inside the table's numbers, and no two stages share one.
void ExpectRangesApartInside(const std::vector<RowRange>& ranges, int lowest, int end, const char* table) {
  for (const RowRange& r : ranges) {
    EXPECT_GT(r.count, 0) << table << " stage " << r.stage;
    EXPECT_GE(r.first, lowest) << table << " stage " << r.stage;
    EXPECT_LE(r.first + r.count, end) << table << " stage " << r.stage;
    for (const RowRange& other : ranges) {
      const bool apart = r.first + r.count <= other.first || other.first + other.count <= r.first;
      EXPECT_TRUE(other.stage == r.stage || apart) << table << " stages " << r.stage << " and " << other.stage;
    }
  }
}

TEST(StageRegistryTest, StagesHoldSeparateRangesOfTheTypeTables) {
  std::vector<RowRange> enemies;
  std::vector<RowRange> missiles;
  for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
    const StageDefinition& d = *FindStageDefinition(stage);
    enemies.push_back({stage, d.firstEnemyType, d.enemyTypes.count});
    missiles.push_back({stage, d.firstMissileType, d.missileTypes.count});
  }
  ExpectRangesApartInside(enemies, 0, EnemyTypeCount(), "enemy types");
  // Missile row 0 is no stage's: a zero-filled missile names no type.
  ExpectRangesApartInside(missiles, 1, MissileTypeCount(), "missile types");
  // Stored numbers never move: stages 0-5 hold enemy types 0-154 and missile
  // types 1-15, and a picture set stands ready for every one.
  EXPECT_EQ(EnemyTypeCount(), 155);
  EXPECT_EQ(MissileTypeCount(), 16);
  EXPECT_EQ(gEnemyImages.size(), static_cast<size_t>(EnemyTypeCount()));
  EXPECT_EQ(gMissileImages.size(), static_cast<size_t>(MissileTypeCount()));
}

// The music service tells tracks apart by id, the run hash covers the cut-in
// flags by number and the stored trophy table has a row for each trophy: no
// two stages share one. Stages 1-5 hold cut-ins 0-7, tracks 8-20 after the
// shared 0-7, and trophies 9-18; the last stage a save or replay may reach
// is 5.
TEST(StageRegistryTest, StagesHoldSeparateCutinsTracksAndTrophies) {
  std::vector<RowRange> cutins;
  std::vector<int> tracks;
  std::vector<int> trophies;
  for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
    const StageDefinition& d = *FindStageDefinition(stage);
    if (!d.cutins.empty()) cutins.push_back({stage, d.firstCutin, d.cutins.count});
    for (const BgmTrack& track : d.tracks) tracks.push_back(track.id);
    for (int trophy : {d.noHitTrophy, d.chainTrophy}) {
      if (trophy != 0) trophies.push_back(trophy);
    }
  }
  ExpectRangesApartInside(cutins, 0, CutinCount(), "cut-ins");
  EXPECT_EQ(CutinCount(), 8);
  EXPECT_EQ(gCutinActive.size(), 8u);
  std::sort(tracks.begin(), tracks.end());
  EXPECT_EQ(tracks, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  for (int id = 0; id <= 20; ++id) EXPECT_NE(FindBgmTrack(id), nullptr) << id;
  EXPECT_EQ(FindBgmTrack(21), nullptr);
  EXPECT_EQ(FindBgmTrack(-1), nullptr);
  std::sort(trophies.begin(), trophies.end());
  EXPECT_EQ(trophies, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(LastStage(), 5);
}

// The game's start-up installs the stages after every static set is made, so
// the install itself must give the picture sets their arrays: made from the
// counts at static time they would hold none, and the first enemy drawn
// would read past them.
TEST(StageRegistryTest, InstallingTheStagesSizesThePictureSets) {
  gEnemyImages.clear();
  gMissileImages.clear();
  InstallStages();
  EXPECT_EQ(gEnemyImages.size(), 155u);
  EXPECT_EQ(gMissileImages.size(), 16u);
}

// The lookup reaches every stage's rows whichever stage plays, and a number
// no stage holds reads as the all-zero row instead of past a table.
TEST(StageRegistryTest, TypeLookupsFindEveryStagesRowsFromAnyStage) {
  const int savedStage = gStageIndex;
  for (int playing : {0, 3, 5, -1, 99}) {
    gStageIndex = playing;
    for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
      const StageDefinition& d = *FindStageDefinition(stage);
      for (int i = 0; i < d.enemyTypes.count; ++i) {
        EXPECT_EQ(&EnemyTypeRow(d.firstEnemyType + i), &d.enemyTypes.rows[i]) << "playing " << playing;
      }
      for (int i = 0; i < d.missileTypes.count; ++i) {
        EXPECT_EQ(&MissileTypeRow(d.firstMissileType + i), &d.missileTypes.rows[i]) << "playing " << playing;
      }
    }
    for (int type : {-1, EnemyTypeCount(), 100000}) {
      EXPECT_EQ(EnemyTypeRow(type).hp, 0) << type;
      EXPECT_EQ(EnemyTypeRow(type).shape.radius, 0.0f) << type;
    }
    for (int type : {-1, 0, MissileTypeCount()}) EXPECT_EQ(MissileTypeRow(type).hp, 0) << type;
    EXPECT_EQ(gBulletBehaviourTable[-1], nullptr);
    EXPECT_EQ(gBulletBehaviourTable[StageDefinitionCount()], nullptr);
  }
  gStageIndex = savedStage;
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
    EXPECT_TRUE(RunsFitArrays(d.enemyPictures, EnemyTypeCount())) << "stage " << stage;
    EXPECT_TRUE(RunsFitArrays(d.missilePictures, MissileTypeCount())) << "stage " << stage;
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
  EXPECT_EQ(FindBgmTrack(BGM_STAGE1), nullptr) << "no stage, no stage track";
  EXPECT_NE(FindBgmTrack(BGM_TITLE), nullptr);
  EXPECT_EQ(LastStage(), -1);
  InstallStages();
  EXPECT_EQ(StageDefinitionCount(), 6);
  EXPECT_EQ(CurrentStageDefinition(), FindStageDefinition(gStageIndex));
}

}  // namespace

// Stage 5 played through the in-game scene from its intro to its end, on
// every difficulty, with a scripted heroine (invincible, so that every run
// reaches the end) and the dialogue skipped: the three wave sections, the
// mid-boss in both its forms, the bumpers and ships, the boss's entry and
// three forms, the final form with its three cut-ins and the final
// formation handed over, its fight, the last talk and the result, then the
// all clear's ending and the menu.
#include <cstring>

#include "records/save_files.h"
#include "stage5_fixture.h"
#include "stages/stage5/stage5.h"

namespace {

class Stage5RunTest : public Stage5Test, public ::testing::WithParamInterface<int> {
 protected:
  // The all clear earns trophies and a ranking row and may unlock a play
  // style; none of it may reach the next test.
  void SetUp() override {
    Stage5Test::SetUp();
    savedSystemData_ = gSystemData;
    std::memcpy(savedRankings_, gRankings, sizeof(gRankings));
  }
  void TearDown() override {
    gSystemData = savedSystemData_;
    std::memcpy(gRankings, savedRankings_, sizeof(gRankings));
    FreeEnding();
    Stage5Test::TearDown();
  }

 private:
  SystemData savedSystemData_ = {};
  RankingRow savedRankings_[DIFFICULTY_COUNT][RANKING_ROW_COUNT] = {};
};

TEST_P(Stage5RunTest, TheStagePlaysFromItsIntroThroughEveryBossFormToTheEnding) {
  gConfig.skipDialogue = 1;
  StartRunOn(5, STYLE_ORTHODOX, GetParam());
  const Stage5Run run = PlayStage5(Hunter, true);
  EXPECT_EQ(run.sections,
            (std::vector<int>{SECTION_INTRO, 2, 3, 4, 7, 9, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT, SECTION_BOSS_TALK_2,
                              SECTION_SUB_BOSS, SECTION_BOSS_DOWN, SECTION_LAST_TALK, SECTION_RESULT, SECTION_NONE}));
  EXPECT_EQ(run.midBossCodes, (std::set<int>{S5_MID_BOSS, S5_MID_BOSS_RAGING}));
  EXPECT_EQ(run.bossCodes, (std::set<int>{S5_BOSS, S5_BOSS_FIRST, S5_BOSS_SECOND, S5_BOSS_THIRD, S5_BOSS_FINAL}));
  EXPECT_EQ(run.cutins, (std::vector<int>{CUTIN_FINAL_FIRST, CUTIN_FINAL_SECOND, CUTIN_FINAL_THIRD}))
      << "the final form's cut-ins run in order with the talks skipped";
  EXPECT_TRUE(run.flewFinalFormation) << "the final formation was handed over";
  for (int phase : {100, 200, 300, 400}) {
    EXPECT_EQ(run.backgroundPhases.count(phase), 1u) << "background phase " << phase;
  }
  for (int code : {S5_FIGHTER,
                   S5_ORBITING_FIGHTER,
                   S5_GUNNER,
                   S5_ORBITING_GUNNER,
                   S5_CARRIER,
                   S5_CARRIER_SATELLITE,
                   S5_HEAVY_CRAFT,
                   S5_SIDE_GUN,
                   S5_SHIP_HEAD,
                   S5_SHIP_SEGMENT,
                   S5_SHIP_TAIL,
                   S5_SATELLITE,
                   S5_MID_BOSS_SEGMENT,
                   S5_MID_BOSS_TIP,
                   S5_HOMING_FIGHTER,
                   S5_BUMPER,
                   S5_BUMPER + 1,
                   S5_BUMPER + 2,
                   S5_BUMPER_LAST,
                   S5_LAUNCHER,
                   S5_STAKE,
                   S5_BLOCK,
                   S5_BLOCK_FIRING,
                   S5_SWEEPER,
                   S5_ORBITER,
                   S5_PROJECTILE,
                   S5_MINE_CARRIER,
                   S5_MINE}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "code " << code << " appeared";
  }
  EXPECT_EQ(run.endReason, END_ALL_CLEAR);
  EXPECT_TRUE(run.sawEnding) << "a live all clear runs the ending";
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_MENU) << "and then goes to the menu";
  EXPECT_EQ(gRun.stageIndex, 6);
  EXPECT_GT(gReplayHeader.stages[5].score, 0);
  EXPECT_GT(run.mostBullets, 100u);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage5RunTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

}  // namespace

// Stage 3 played through the in-game scene from its intro to its end, on
// every difficulty, with a scripted heroine (invincible, so that every run
// reaches the end) and the dialogue skipped: the three wave sections, the
// top hat with its gloves, the fourth wave section, the rain of bats, the
// boss's entry and three forms with the third form's cut-in and the move
// inside the tent, the boss down, the closing talk and the result, then on
// to stage 4.
#include "stage3_fixture.h"

namespace {

class Stage3RunTest : public Stage3Test, public ::testing::WithParamInterface<int> {};

TEST_P(Stage3RunTest, TheStagePlaysFromItsIntroThroughMidBossAndBossFormsToItsEnd) {
  gConfig.skipDialogue = 1;
  StartRunOn(3, STYLE_ORTHODOX, GetParam());
  const Stage3Run run = PlayStage3(Hunter, true);
  EXPECT_EQ(run.sections,
            (std::vector<int>{SECTION_INTRO, 2, 3, SECTION_SUB_BOSS, 7, 11, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT,
                              SECTION_BOSS_DOWN, SECTION_CLEAR_TALK, SECTION_RESULT, SECTION_NONE}));
  EXPECT_TRUE(run.Saw(S3_MID_BOSS));
  EXPECT_EQ(run.bossCodes, (std::set<int>{S3_BOSS, S3_BOSS_FIRST, S3_BOSS_THIRD}));
  EXPECT_FALSE(run.cutins.empty()) << "the third form's cut-in ran";
  EXPECT_EQ(run.backgroundPhases.count(1), 1u) << "the town after the fourth waves";
  EXPECT_EQ(run.backgroundPhases.count(110), 1u) << "inside the tent after the second break";
  for (int code : {S3_GLOVE, S3_CARD, S3_HAT_PIGEON, S3_WHEEL, S3_BAT, S3_SWORD, S3_DOLL, S3_APPEARING_DOLL, S3_CAGE,
                   S3_LION, S3_FIREBALL}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "code " << code << " appeared";
  }
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gRun.stageIndex, 4) << "on to the next stage";
  EXPECT_GT(gReplayHeader.stages[3].score, 0);
  EXPECT_GT(run.mostBullets, 100u);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage3RunTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

}  // namespace

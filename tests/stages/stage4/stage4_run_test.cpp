// Stage 4 played through the in-game scene from its intro to its end, on
// every difficulty, with a scripted heroine (invincible, so that every run
// reaches the end) and the dialogue skipped: the two wave sections, the
// flying machine's approach, its two pods and its core while the camera pans
// left, right and back, the wait while it sinks away, the boss's entry and
// four forms with the last form's talk and figure, the boss down, the
// closing talk and the result, then on to stage 5.
#include "stage4_fixture.h"

namespace {

class Stage4RunTest : public Stage4Test, public ::testing::WithParamInterface<int> {};

TEST_P(Stage4RunTest, TheStagePlaysFromItsIntroThroughMidBossAndBossFormsToItsEnd) {
  gConfig.skipDialogue = 1;
  StartRunOn(4, STYLE_ORTHODOX, GetParam());
  const Stage4Run run = PlayStage4(Hunter, true);
  ASSERT_TRUE(run.exited) << "stopped in section " << gStage.stageSection << " frame " << gStage.sectionFrame;
  EXPECT_EQ(run.sections, (std::vector<int>{SECTION_INTRO, 2, 3, 6, 7, 8, 9, 11, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT,
                                            SECTION_BOSS_DOWN, SECTION_CLEAR_TALK, SECTION_RESULT, SECTION_NONE}));
  // The last form's talk takes the fight into its own section and back; with
  // no talk to wait for, both happen within one game step, so the fight's
  // section is seen to start anew once.
  EXPECT_TRUE(run.SawBoss(S4_BOSS_LAST, 90));
  EXPECT_EQ(run.fightRestarts, 1);
  for (int code : {S4_FLY_OVER, S4_MIDBOSS, S4_MIDBOSS_CORE, S4_MIDBOSS_LEFT_POD, S4_MIDBOSS_RIGHT_POD,
                   S4_MIDBOSS_LOWER_LEFT, S4_MIDBOSS_LOWER_RIGHT, S4_MIDBOSS_LEFT_OUTER_GUN, S4_MIDBOSS_RIGHT_OUTER_GUN,
                   S4_MIDBOSS_LEFT_INNER_GUN, S4_MIDBOSS_RIGHT_INNER_GUN, S4_MIDBOSS_DART}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "mid-boss code " << code << " appeared";
  }
  // The pods are shot down (their guns first), not waited out.
  EXPECT_LT(run.lastFrameIn.at(7), 4000);
  EXPECT_LT(run.lastFrameIn.at(8), 4000);
  EXPECT_EQ(run.bossCodes, (std::set<int>{S4_BOSS, S4_BOSS_FIRST, S4_BOSS_SECOND, S4_BOSS_THIRD, S4_BOSS_LAST}));
  for (int code : {S4_TRUMP, S4_BOSS_DART, S4_ROULETTE, S4_ROULETTE_BALL, S4_DICE, S4_CARD, S4_FIGURE, S4_FIGURE_BODY,
                   S4_FIGURE_HEAD, S4_FIGURE_ARM, S4_SHIELD}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "boss code " << code << " appeared";
  }
  EXPECT_GT(run.codesSeen.count(S4_HAMMER) + run.codesSeen.count(S4_SIDE_HAMMER), 0u) << "the figure's hammers";
  EXPECT_EQ(run.cameraPhases, (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(run.backgroundCues, (std::vector<int>{0, 1, 0}));
  EXPECT_FLOAT_EQ(run.leastCameraX, -250.0f);
  EXPECT_FLOAT_EQ(run.mostCameraX, 250.0f);
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gRun.stageIndex, 5) << "on to the next stage";
  EXPECT_GT(gReplayHeader.stages[4].score, 0);
  EXPECT_GT(run.mostBullets, 100u);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage4RunTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

}  // namespace

// Stage 1 played through the in-game scene from its intro to its end, on
// every difficulty, with a scripted heroine (invincible, so that every run
// reaches the end): every wave section, the boss's three forms with the
// third form's talk and cut-in and the giant chick, the boss down, the
// closing talk and the result, then on to stage 2. The tests have no
// conversation scripts, so every talk ends at once: the third form's talk
// (section 16) is set and left within one frame.
#include "stage1_fixture.h"

namespace {

class Stage1RunTest : public Stage1Test, public ::testing::WithParamInterface<int> {};

TEST_P(Stage1RunTest, TheStagePlaysFromItsIntroThroughTheBossFormsToItsEnd) {
  StartRunOn(1, STYLE_ORTHODOX, GetParam());
  const StageRun run = Play(S1_ROW_BOSS, Hunter, true);
  EXPECT_EQ(run.sections, (std::vector<int>{SECTION_INTRO, 2, 3, 4, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT,
                                            SECTION_BOSS_DOWN, SECTION_CLEAR_TALK, SECTION_RESULT, SECTION_NONE}));
  EXPECT_EQ(run.bossCodes, (std::set<int>{S1_BOSS, S1_BOSS_SECOND, S1_BOSS_THIRD}));
  EXPECT_TRUE(run.SawBoss(S1_BOSS_THIRD, 95)) << "the third form waited out its own talk";
  EXPECT_TRUE(run.Saw(S1_GIANT_BODY));
  EXPECT_FALSE(run.cutins.empty()) << "the third form's cut-in ran";
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gRun.stageIndex, 2) << "on to the next stage";
  EXPECT_GT(gReplayHeader.stages[1].score, 0);
  EXPECT_GT(run.mostBullets, 100u);
  gRun.stageIndex = 1;
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage1RunTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

// With the dialogue skipped the talks pass in a frame each, and the first
// form still waits out its 200-frame entry before it can be hit.
TEST_F(Stage1Test, WithDialogueSkippedTheStageStillEndsAndTheBossWaitsOutItsEntry) {
  gConfig.skipDialogue = 1;
  StartRunOn(1, STYLE_AGGRESSIVE, DIFFICULTY_HARD);
  int entryFrames = -1;
  int talkFrames = 0;
  const StageRun run = Play(
      S1_ROW_BOSS,
      [&](int frame) {
        const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
        if (boss != nullptr && boss->code == S1_BOSS && boss->state == 0) entryFrames = boss->stateFrame;
        if (gStage.stageSection == SECTION_BOSS_TALK || gStage.stageSection == SECTION_CLEAR_TALK) talkFrames += 1;
        return Hunter(frame);
      },
      true);
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(entryFrames, 200) << "the first form starts fighting after its 200-frame entry";
  EXPECT_LE(talkFrames, 2) << "each talk section passes in one frame";
  gRun.stageIndex = 1;
}

// A heroine who never acts is shot down; the game over tallies, and once
// the result is passed the run returns to the menu.
TEST_F(Stage1Test, AHeroineWhoNeverActsLosesTheRunInTheWaves) {
  const StageRun run = Play(S1_ROW_BOSS, Idle, false, 20000);
  ASSERT_GE(run.sections.size(), 4u);
  EXPECT_EQ(std::vector<int>(run.sections.end() - 3, run.sections.end()),
            (std::vector<int>{SECTION_GAME_OVER, SECTION_RESULT, SECTION_NONE}));
  EXPECT_LE(run.sections[run.sections.size() - 4], 4) << "lost in the waves";
  EXPECT_EQ(run.endReason, END_GAME_OVER);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
  gRun.stageIndex = 1;
}

}  // namespace

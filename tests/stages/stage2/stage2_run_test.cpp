// Stage 2 played through the in-game scene from its intro to its end, on
// every difficulty, with a scripted heroine (invincible, so that every run
// reaches the end): both wave sections, the tree mid-boss, the boss's entry
// and three forms with the third form's talk and cut-in, the boss down, the
// closing talk and the result, then on to stage 3. The tests have no
// conversation scripts, so every talk ends at once: the third form's talk
// (section 16) is set and left within one game step.
#include "stage2_fixture.h"

namespace {

class Stage2RunTest : public Stage2Test, public ::testing::WithParamInterface<int> {};

TEST_P(Stage2RunTest, TheStagePlaysFromItsIntroThroughMidBossAndBossFormsToItsEnd) {
  StartRunOn(2, STYLE_ORTHODOX, GetParam());
  const StageRun run = Play(S2_ROW_BOSS, Hunter, true);
  EXPECT_EQ(run.sections,
            (std::vector<int>{SECTION_INTRO, 2, SECTION_SUB_BOSS, 4, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT,
                              SECTION_BOSS_DOWN, SECTION_CLEAR_TALK, SECTION_RESULT, SECTION_NONE}));
  EXPECT_TRUE(run.Saw(S2_MID_BOSS));
  EXPECT_EQ(run.bossCodes, (std::set<int>{S2_BOSS, S2_BOSS_FIRST, S2_BOSS_SECOND, S2_BOSS_THIRD}));
  EXPECT_TRUE(run.SawBoss(S2_BOSS_THIRD, 90)) << "the third form waited out its own talk";
  EXPECT_FALSE(run.cutins.empty()) << "the third form's cut-in ran";
  for (int code : {S2_CROW_FROM_SIDE, S2_CROW_FROM_BELOW, S2_CROW, S2_BUTTERFLY, S2_POT, S2_TREE, S2_APPLE, S2_THORN,
                   S2_VINE, S2_LARGE_FLOWER, S2_PETAL, S2_CURLING_THORN}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "code " << code << " appeared";
  }
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gRun.stageIndex, 3) << "on to the next stage";
  EXPECT_GT(gReplayHeader.stages[2].score, 0);
  EXPECT_GT(run.mostBullets, 100u);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage2RunTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

// With the dialogue skipped the boss still sinks for its 201 frames, and the
// fight starts once section 15 has passed frame 250.
TEST_F(Stage2Test, WithDialogueSkippedTheBossSinksAndTheFightStartsAfterFrame250) {
  gConfig.skipDialogue = 1;
  StartRunOn(2, STYLE_AGGRESSIVE, DIFFICULTY_HARD);
  float entryEndY = 0.0f;
  int talkFrames = 0;
  const StageRun run = Play(
      S2_ROW_BOSS,
      [&](int frame) {
        const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
        if (boss != nullptr && boss->code == S2_BOSS_FIRST && boss->state == 90 && boss->stateFrame == 1) {
          entryEndY = boss->pos.y;
        }
        if (gStage.stageSection == SECTION_BOSS_TALK) talkFrames += 1;
        return Hunter(frame);
      },
      true);
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_TRUE(run.exited);
  EXPECT_FLOAT_EQ(entryEndY, -199.0f);
  EXPECT_GE(talkFrames, 250);
  EXPECT_LE(talkFrames, 252);
}

// A heroine who never acts is shot down; the game over tallies, and once
// the result is passed the run returns to the menu.
TEST_F(Stage2Test, AHeroineWhoNeverActsLosesTheRun) {
  const StageRun run = Play(S2_ROW_BOSS, Idle, false, 30000);
  ASSERT_GE(run.sections.size(), 4u);
  EXPECT_EQ(std::vector<int>(run.sections.end() - 3, run.sections.end()),
            (std::vector<int>{SECTION_GAME_OVER, SECTION_RESULT, SECTION_NONE}));
  EXPECT_EQ(run.sections[run.sections.size() - 4], 2) << "lost in the first waves";
  EXPECT_GT(run.frames, 400) << "not before the waves began";
  EXPECT_EQ(run.endReason, END_GAME_OVER);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
}

}  // namespace

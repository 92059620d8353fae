// The tail every stage's timeline shares, stage by stage: the boss down
// waits for 100 frames and the stars, then the closing talk, the tally and
// the result; a form break in the fight clears all but the boss; a game
// over tallies at its frame 200 and empties the field.
#include "app/sound.h"
#include "presentation/conversation.h"
#include "records/result_screen.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "support/stage_fixture.h"

namespace {

// One stage's expected tail: which section holds the closing talk, which end reason the clear
// sets, and the records the form-break test puts on the field.
struct Tail {
  int stage;
  int talkSection;  // the closing talk's section
  int endReason;    // what the clear sets
  int bossRow;      // the boss's record, for the form break
  int bossCode;
  int otherRow;  // two more records a break clears
  int otherCode;
};

// Parameterised on Tail, so every test below runs once per stage; SetUp starts that stage on
// Normal before each one.
class StageTailTest : public StageTest, public ::testing::WithParamInterface<Tail> {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartStageOn(GetParam().stage, DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    StageTest::TearDown();
    // The stage index goes back to 0 after the base teardown, so the stage started here does not
    // carry into the next test.
    gRun.stageIndex = 0;
  }

  // Calls whichever timeline the registry holds for the current stage, so one test body drives
  // each stage's own timeline.
  static bool Timeline() { return CurrentStageDefinition()->timeline(); }
};

// Failure messages name the parameter by its stage, and TailName gives test names such as Stage5.
void PrintTo(const Tail& tail, std::ostream* out) { *out << "stage " << tail.stage; }
std::string TailName(const ::testing::TestParamInfo<Tail>& info) { return "Stage" + std::to_string(info.param.stage); }

// From frame 0 of the boss down, 100 ticks are not enough alone; a star spawned then holds the
// section 50 more ticks, and the tick after the stars are cleared opens the closing talk.
TEST_P(StageTailTest, TheBossDownWaitsAHundredFramesAndForTheStarsThenTheTalkAndTheResult) {
  const Tail& c = GetParam();
  EnterSection(SECTION_BOSS_DOWN, 0);
  Tick(100);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN) << "not before frame 100";
  const Point at = {0.0f, 0.0f};
  SpawnStar(&at);
  Tick(50);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN) << "a star is still out";
  gStars.Clear();
  Tick(1);
  EXPECT_EQ(gStage.stageSection, c.talkSection);
  EXPECT_EQ(gStage.endReason, c.endReason);
  gConversationActive = 1;
  Tick(5);
  EXPECT_EQ(gStage.stageSection, c.talkSection) << "the talk runs";
  gConversationActive = 0;
  Tick(1);
  EXPECT_EQ(gStage.stageSection, SECTION_RESULT);
  EXPECT_EQ(gResultScreen.active, 1) << "tallied";
  EXPECT_EQ(gBgm.requested, BGM_STAGE_CLEAR);
  EXPECT_EQ(gBgm.loop, 0);
  // The timeline returns false while the result screen is open, true once when it has closed
  // (leaving no section), and false again afterwards.
  EXPECT_FALSE(Timeline()) << "the result is open";
  gResultScreen.active = 0;
  EXPECT_TRUE(Timeline());
  EXPECT_EQ(gStage.stageSection, SECTION_NONE);
  EXPECT_FALSE(Timeline()) << "over once";
}

TEST_P(StageTailTest, WithoutStarsTheBossDownMovesOnAtFrame100) {
  EnterSection(SECTION_BOSS_DOWN, 0);
  Tick(100);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
  Tick(1);
  EXPECT_EQ(gStage.stageSection, GetParam().talkSection);
}

// With the fight under way and the form broken, one tick removes both ordinary records and keeps
// only the boss, resetting the break and chain-timer flags without leaving the fight section.
TEST_P(StageTailTest, AFormBreakClearsTheWholeFieldButTheBoss) {
  const Tail& c = GetParam();
  EnterSection(SECTION_BOSS_FIGHT, 10);
  AppendEnemy(MakeEnemyRecord(ENEMY_ID_BOSS, c.bossRow, c.bossCode, 1));
  AddRecord(c.otherRow, c.otherCode);
  AddRecord(c.otherRow, c.otherCode);
  gStage.bossLinkActive = 1;  // the fight is under way
  gStage.chainTimerRunning = 1;
  gStage.bossFormBroken = 1;
  Tick(1);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gEnemies[0].id, ENEMY_ID_BOSS);
  EXPECT_EQ(gStage.bossFormBroken, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
}

// After 200 ticks the game over still holds and the record stays; the next tick opens the result
// and empties the field.
TEST_P(StageTailTest, AGameOverTalliesAtFrame200AndEmptiesTheField) {
  EnterSection(SECTION_GAME_OVER, 0);
  gStage.endReason = END_GAME_OVER;
  AddRecord(1, 1);
  Tick(200);
  EXPECT_EQ(gStage.stageSection, SECTION_GAME_OVER);
  EXPECT_FALSE(gEnemies.empty());
  Tick(1);
  EXPECT_EQ(gStage.stageSection, SECTION_RESULT);
  EXPECT_EQ(gResultScreen.active, 1);
  EXPECT_TRUE(gEnemies.empty());
}

// Stage 5 alone closes with the last talk and an all clear; stages 1 to 4 end with the clear talk
// and a stage clear.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageTailTest,
    ::testing::Values(
        Tail{1, SECTION_CLEAR_TALK, END_STAGE_CLEAR, S1_ROW_BOSS, S1_BOSS_SECOND, S1_ROW_CHICKEN, S1_CHICKEN},
        Tail{2, SECTION_CLEAR_TALK, END_STAGE_CLEAR, S2_ROW_BOSS, S2_BOSS_SECOND, S2_ROW_CROW, S2_CROW},
        Tail{3, SECTION_CLEAR_TALK, END_STAGE_CLEAR, S3_ROW_BOSS, S3_BOSS, S3_ROW_CHAIR, S3_CHAIR},
        Tail{4, SECTION_CLEAR_TALK, END_STAGE_CLEAR, S4_ROW_BOSS, S4_BOSS_SECOND, S4_ROW_DICE, S4_DICE},
        Tail{5, SECTION_LAST_TALK, END_ALL_CLEAR, S5_ROW_BOSS, S5_BOSS_FIRST, S5_ROW_FIGHTER, S5_FIGHTER}),
    TailName);

}  // namespace

/*
 * Exercises the end-of-stage tally and the result screen that shows it. Each test sets the global
 * run, stage, player and replay-header state, then calls TallyStageResult once. It then reads back
 * the result values, the run record, the stage score list, the ranking, the system data and the
 * uploads recorded by SteamStandIn. The result screen tests then drive UpdateResultScreen frame by
 * frame, with input written into gPlayUiInput, and check the states passed, the pending save flags
 * and the draws made by DrawResultScreen. TallyStageResult must run first, because it activates
 * the screen and sets its first state.
 */
#include <string>

#include "app/announce.h"
#include "play/hud.h"
#include "records_fixture.h"
#include "support/case_names.h"
#include "support/recorded_draws.h"

namespace {

// Uses the RecordsFixture set-up and adds a shorthand for filling in the heroine's stage counts.
class StageTallyTest : public RecordsFixture {
 protected:
  // Arguments, in order: small, big and burst star counts, star points, longest chain and bonus.
  // All of them go straight to HeroineTally.
  void Heroine(int32_t small, int32_t big, int32_t burst, int32_t points, int32_t chain, int32_t bonus) {
    HeroineTally(small, big, burst, points, chain, bonus);
  }
};

TEST_F(StageTallyTest, ScoreAndRPointsFollowTheStarsChainAndBonus) {
  // The stage score is points plus 50 per chain link plus bonus: 1234567 + 300 x 50 + 150000. The
  // R-points are twice the sum of the star term 2, 150000 / 10000 = 15 and 1234567 / 100000 = 12.
  Heroine(200, 40, 10, 1234567, 300, 150000);
  gStage.endReason = END_STAGE_CLEAR;
  TallyStageResult();
  const int32_t* values = gResultScreen.values;
  EXPECT_EQ(values[RESULT_R_POINTS], 58);  // 2 x (2 + 15 + 12)
  EXPECT_EQ(values[RESULT_STAGE_SCORE], 1234567 + 15000 + 150000);
  EXPECT_EQ(values[RESULT_CHAIN_BONUS], 15000 + 150000);
  EXPECT_EQ(values[RESULT_BURST_STARS], 10);
  EXPECT_EQ(values[RESULT_BIG_STARS], 40);
  EXPECT_EQ(values[RESULT_SMALL_STARS], 200);
  EXPECT_EQ(values[RESULT_STAR_POINTS], 1234567);
  EXPECT_EQ(values[RESULT_MAX_CHAIN], 300);
  // The first sixteen values are slide offsets, not totals. Each starts fully out, so the rows
  // slide in from off screen once the screen runs.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(values[i], RESULT_SLIDE_OUT);
  EXPECT_EQ(gResultScreen.active, 1);
  EXPECT_EQ(gResultScreen.state, RESULT_FADE_IN);
  // The tally adds the earned R-points to the system data right away, here starting from zero.
  EXPECT_EQ(gSystemData.rPoints, 58);
}

TEST_F(StageTallyTest, RPointsDivideTheStarSumSignedAndTheScoresUnsigned) {
  // Bonus and points above 2^31 count as large unsigned values.
  EXPECT_EQ(StageRPoints(0, 0, 0, -1, 0), 2 * (4294967295u / 100000u));
  EXPECT_EQ(StageRPoints(0, 0, 0, 0, -1), 2 * (4294967295u / 10000u));
  EXPECT_EQ(StageRPoints(-150, 0, 0, 0, 0), -2);  // a negative star sum truncates toward zero
  // One chain link adds 50, and the sum passes 2^31. The test expects the signed value of the
  // wrapped unsigned sum, not a clamped one.
  EXPECT_EQ(StageScore(2147483647, 1, 0), static_cast<int32_t>(2147483647u + 50u));
}

TEST_F(StageTallyTest, LiveTallyStoresTheStageInTheRunRecord) {
  // Index 3 picks both the header slot and the replay input buffer; that buffer's length becomes
  // the stage's word count.
  gRun.stageIndex = 3;
  gStage.endReason = END_STAGE_CLEAR;
  gReplayInput[3].assign(1234, 0);
  Heroine(10, 20, 30, 40, 50, 60);
  gPlayer.hyperCount = 4;
  gPlayer.bossesWithoutHyper = 2;
  gPlayer.misses = 1;
  gPlayer.hyperBreaks = 3;
  TallyStageResult();
  const StageStartState& slot = gReplayHeader.stages[3];
  // 40 points + 50 links x 50 + 60 bonus.
  EXPECT_EQ(slot.score, 40 + 2500 + 60);
  EXPECT_EQ(slot.maxChain, 50);
  EXPECT_EQ(slot.smallStars, 10);
  EXPECT_EQ(slot.bigStars, 20);
  EXPECT_EQ(slot.burstStars, 30);
  EXPECT_EQ(slot.hypersUsed, 4);
  EXPECT_EQ(slot.bossesWithoutHyper, 2);
  EXPECT_EQ(slot.misses, 1);
  EXPECT_EQ(slot.hypersBroken, 3);
  EXPECT_EQ(slot.cleared, 1);
  EXPECT_EQ(slot.startRbits, 6);  // the start values stay
  EXPECT_EQ(gReplayHeader.wordCounts[3], 1234);
  EXPECT_TRUE(gStageScoreList.empty());  // mid-run: no list
  // A game-over tally rewrites the same slot and clears its cleared flag.
  gStage.endReason = END_GAME_OVER;
  TallyStageResult();
  EXPECT_EQ(gReplayHeader.stages[3].cleared, 0);
}

TEST_F(StageTallyTest, RPointsStopAtTheCapAndEarnTheirTrophyOnce) {
  Heroine(1000, 0, 0, 0, 0, 0);  // 20 R-points
  // 99979 + 20 lands exactly on 99999, which earns no trophy; only a sum above the cap does.
  gSystemData.rPoints = 99979;
  TallyStageResult();
  EXPECT_EQ(gSystemData.rPoints, 99999);  // exactly the cap: nothing more
  EXPECT_EQ(gSystemData.trophyEarned[TROPHY_MAX_R_POINTS][0], 0);
  // Now 99999 + 20 goes over the cap, so the value is clamped and the trophy is set for every
  // difficulty.
  TallyStageResult();
  EXPECT_EQ(gSystemData.rPoints, 99999);
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) EXPECT_EQ(gSystemData.trophyEarned[TROPHY_MAX_R_POINTS][d], 1);
  gSystemData.rPoints = 2147483600;  // taken over from the earlier game without a cap
  // The clamp applies to any value above the cap, not only to one reached by this tally.
  TallyStageResult();
  EXPECT_EQ(gSystemData.rPoints, 99999);
}

TEST_F(StageTallyTest, ReplayTallyShowsTheScreenButChangesNoRecord) {
  StartSteam();
  gRun.playMode = PLAY_REPLAY;
  gRun.stageIndex = 2;
  gStage.endReason = END_GAME_OVER;
  gReplayHeader.stages[1].score = 700;
  gReplayHeader.stages[2].score = 800;
  Heroine(5000, 0, 0, 99999999, 10000, 0);
  // The snapshots are compared in encoded form, so a change to any field fails the test, not only
  // to the fields checked by name.
  SystemData systemBefore = gSystemData;
  ReplayHeader runBefore = gReplayHeader;
  TallyStageResult();
  EXPECT_EQ(gResultScreen.active, 1);
  EXPECT_EQ(gResultScreen.values[RESULT_MAX_CHAIN], 10000);
  EXPECT_EQ(EncodeSystemData(gSystemData), EncodeSystemData(systemBefore));
  EXPECT_EQ(EncodeReplayHeader(gReplayHeader), EncodeReplayHeader(runBefore));
  ASSERT_EQ(gStageScoreList.size(), 3u);  // the list is still built
  // The list reads the header slots, which a replay leaves untouched. Its total row is therefore
  // 700 + 800 = 1500 and leaves out this tally's score.
  EXPECT_EQ(gStageScoreList[2].score, 1500);
  EXPECT_EQ(gResultScreen.values[RESULT_RANKING_POSITION], RANKING_NOT_PLACED);
  EXPECT_EQ(gTallyOutcome.rankingRow, RANKING_NOT_PLACED);
  // A replay makes no uploads and writes no ranking file.
  EXPECT_TRUE(SteamStandIn::Uploads().empty());
  EXPECT_FALSE(Exists(FilePath("game.rkg")));
}

TEST_F(StageTallyTest, LiveArcadeEndUploadsAndEntersTheRanking) {
  StartSteam();
  StartLiveRun(MODE_ARCADE, DIFFICULTY_HARD);
  // The run's name and chosen ids go into the ranking.
  gRunSettings.name[0] = 25;
  gRunSettings.formations[0] = FORMATION_NATURAL;
  gReplayHeader.formations[0] = gReplayHeader.formations[1] = gReplayHeader.formations[2] = FORMATION_NATURAL;
  gRun.stageIndex = 3;
  gStage.endReason = END_GAME_OVER;
  gReplayHeader.stages[1].score = 50000;
  gReplayHeader.stages[2].score = 30000;
  // The tally writes 15000 into stage 3's slot, so the total row holds 50000 + 30000 + 15000 =
  // 95000.
  Heroine(0, 0, 0, 15000, 0, 0);
  TallyStageResult();
  // One row for each of stages 1 to 3, plus the total row.
  ASSERT_EQ(gStageScoreList.size(), 4u);
  EXPECT_EQ(gStageScoreList[0].stage, 1);
  EXPECT_EQ(gStageScoreList[2].score, 15000);
  EXPECT_EQ(gStageScoreList[3].stage, STAGE_SCORE_TOTAL_ROW);
  EXPECT_EQ(gStageScoreList[3].score, 95000);
  EXPECT_EQ(gResultScreen.values[RESULT_RANKING_POSITION], 1);  // behind the default 100000
  EXPECT_EQ(gTallyOutcome.rankingRow, 1);
  // The run takes row 1, and row 0's default score stays ahead of it.
  EXPECT_EQ(gRankings[DIFFICULTY_HARD][1].score, 95000u);
  EXPECT_EQ(gRankings[DIFFICULTY_HARD][1].formations[0], FORMATION_NATURAL);
  EXPECT_EQ(gRankings[DIFFICULTY_HARD][1].formations[1], 2);
  EXPECT_EQ(gRankings[DIFFICULTY_HARD][1].name[0], 25);
  // First the stage score goes to its stage-and-difficulty board, then the run total goes to the
  // total board.
  ASSERT_EQ(SteamStandIn::Uploads().size(), 2u);
  EXPECT_EQ(SteamStandIn::Uploads()[0].board, "LEADERBOARD_STAGE3_HARD");
  EXPECT_EQ(SteamStandIn::Uploads()[0].score, 15000);
  EXPECT_EQ(SteamStandIn::Uploads()[1].board, "LEADERBOARD_SCORE_TOTAL");
  EXPECT_EQ(SteamStandIn::Uploads()[1].score, 95000);
}

TEST_F(StageTallyTest, ARunWithoutTheClientPlaysTheSameOtherwise) {
  // Plays the same Super all-clear twice, the second time with the services deleted. This shows
  // that the tally's records do not depend on the client.
  auto playRun = [this] {
    StartLiveRun(MODE_ARCADE, DIFFICULTY_SUPER);
    gRun.stageIndex = 5;
    gStage.endReason = END_ALL_CLEAR;
    Heroine(100, 10, 1, 200000, 111, 300000);
    TallyStageResult();
  };
  StartSteam();
  playRun();
  SystemData withClient = gSystemData;
  ReplayHeader runWithClient = gReplayHeader;
  std::vector<StageScoreRow> listWithClient = gStageScoreList;
  EXPECT_FALSE(SteamStandIn::Uploads().empty());
  EXPECT_FALSE(SteamStandIn::UnlockedAchievements().empty());

  // Resets everything the first run changed, so the second run starts from the same defaults.
  DeleteSteamServices();
  SteamStandIn::Reset();
  SetSystemDataDefaults(&gSystemData);
  SetDefaultRankings(gRankings);
  playRun();
  // The system data and run record match byte for byte; the only difference is that no upload is
  // made.
  EXPECT_EQ(EncodeSystemData(gSystemData), EncodeSystemData(withClient));
  EXPECT_EQ(EncodeReplayHeader(gReplayHeader), EncodeReplayHeader(runWithClient));
  ASSERT_EQ(gStageScoreList.size(), listWithClient.size());
  EXPECT_EQ(gStageScoreList.back().score, listWithClient.back().score);
  EXPECT_TRUE(SteamStandIn::Uploads().empty());
}

// The stage score goes to board 1 + 4 (stage - 1) + difficulty whenever that
// lies in 0..20; the test stage (index 0) reaches only board 0, on Super.
struct BoardCase {
  int stage;
  int difficulty;
  const char* board;  // null: no upload
};

TEST_F(StageTallyTest, TheStageScoreGoesToTheBoardOfItsStageAndDifficulty) {
  const BoardCase cases[] = {
      {1, DIFFICULTY_EASY, "LEADERBOARD_STAGE1_EASY"},    // board 1
      {2, DIFFICULTY_HARD, "LEADERBOARD_STAGE2_HARD"},    // board 7
      {5, DIFFICULTY_SUPER, "LEADERBOARD_STAGE5_SUPER"},  // board 20
      {0, DIFFICULTY_SUPER, "LEADERBOARD_SCORE_TOTAL"},   // board 0
      {0, DIFFICULTY_HARD, nullptr},                      // board -1
      {0, DIFFICULTY_EASY, nullptr},                      // board -3
  };
  for (const BoardCase& c : cases) {
    // Labels each failure with its stage and difficulty.
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", difficulty " + std::to_string(c.difficulty));
    StartSteam();
    // Each case expects at most one upload: the stage score, or nothing when the board index falls
    // outside 0..20.
    StartLiveRun(MODE_CONQUEST, c.difficulty);
    gRun.stageIndex = c.stage;
    gStage.endReason = END_STAGE_CLEAR;
    Heroine(0, 0, 0, 4321, 0, 0);
    TallyStageResult();
    if (c.board == nullptr) {
      EXPECT_TRUE(SteamStandIn::Uploads().empty());
    } else {
      ASSERT_EQ(SteamStandIn::Uploads().size(), 1u);
      EXPECT_EQ(SteamStandIn::Uploads()[0].board, c.board);
      EXPECT_EQ(SteamStandIn::Uploads()[0].score, 4321);
    }
    // Tears down the services and clears the recorder after each case, so the next case counts
    // only its own upload.
    DeleteSteamServices();
    SteamStandIn::Reset();
  }
}

// ---- the result screen ------------------------------------------------------------

struct ScreenPath {
  // Label used for the test name and for printing the parameter.
  const char* what;
  int mode;
  int playMode;
  int endReason;
  std::vector<int> states;  // the states the screen passes through, in order
  // Whether the path ends with gConquestSavePending set; replayAsked does the same for
  // gReplaySavePending.
  bool progressAsked;
  bool replayAsked;
};

// Lets gtest print a case by its label instead of as raw bytes.
void PrintTo(const ScreenPath& path, std::ostream* out) { *out << path.what; }

class ResultPathTest : public RecordsFixture, public ::testing::WithParamInterface<ScreenPath> {};

TEST_P(ResultPathTest, PassesTheStatesOfItsCaseAndAnswersYes) {
  const ScreenPath& path = GetParam();
  StartLiveRun(path.mode, DIFFICULTY_NORMAL);
  gRun.playMode = path.playMode;
  gRunSettings.playMode = path.playMode;
  gRun.stageIndex = 2;
  gStage.endReason = path.endReason;
  TallyStageResult();
  // The first state is recorded before any update, so the fade-in counts as part of the path.
  std::vector<int> seen = {gResultScreen.state};
  // The 2000-frame limit ends the loop even if the screen never closes.
  for (int frame = 0; frame < 2000 && gResultScreen.active; ++frame) {
    // Left (yes) and accept pressed together on every other frame.
    InputStates input{};
    // Presses come on even frames only, with an empty frame between any two.
    if (frame % 2 == 0) {
      input[INPUT_LEFT] = KEY_PRESSED;
      input[INPUT_ACCEPT] = KEY_PRESSED;
    }
    gPlayUiInput = input;
    UpdateResultScreen();
    if (gResultScreen.state != seen.back()) seen.push_back(gResultScreen.state);
    // On every frame, each slide offset of the tally rows and list rows must stay between 0 and
    // RESULT_SLIDE_OUT.
    for (int i = 0; i < RESULT_LIST_ROWS + RESULT_SLIDE_LIST; ++i) {
      ASSERT_GE(gResultScreen.values[i], 0);
      ASSERT_LE(gResultScreen.values[i], RESULT_SLIDE_OUT);
    }
    // Drawing after each update runs DrawResultScreen in every state the path passes.
    DrawResultScreen();
  }
  EXPECT_EQ(gResultScreen.active, 0) << path.what;
  EXPECT_EQ(seen, path.states) << path.what;
  EXPECT_EQ(gConquestSavePending, path.progressAsked ? 1 : 0) << path.what;
  EXPECT_EQ(gReplaySavePending, path.replayAsked ? 1 : 0) << path.what;
}

const int W = RESULT_WAIT, L = RESULT_STAGE_LIST, P = RESULT_ASK_PROGRESS, R = RESULT_ASK_REPLAY, T = RESULT_TROPHIES,
          F = RESULT_FADE_OUT, I = RESULT_FADE_IN;

// A replay never asks anything, and a replay stage clear shows no list either. A Conquest clear
// asks about progress and then the replay, while a Conquest game over asks about the replay only.
// An Arcade game over or all clear shows the stage list before asking about the replay, and an
// Arcade stage clear goes from waiting straight to trophies.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultPathTest,
    ::testing::Values(
        ScreenPath{"Arcade stage clear", MODE_ARCADE, PLAY_LIVE, END_STAGE_CLEAR, {I, W, T, F}, false, false},
        ScreenPath{"Conquest stage clear", MODE_CONQUEST, PLAY_LIVE, END_STAGE_CLEAR, {I, W, P, R, T, F}, true, true},
        ScreenPath{"Arcade game over", MODE_ARCADE, PLAY_LIVE, END_GAME_OVER, {I, W, L, R, T, F}, false, true},
        ScreenPath{"Arcade all clear", MODE_ARCADE, PLAY_LIVE, END_ALL_CLEAR, {I, W, L, R, T, F}, false, true},
        ScreenPath{"Conquest all clear", MODE_CONQUEST, PLAY_LIVE, END_ALL_CLEAR, {I, W, P, R, T, F}, true, true},
        ScreenPath{"Conquest game over", MODE_CONQUEST, PLAY_LIVE, END_GAME_OVER, {I, W, R, T, F}, false, true},
        ScreenPath{"replay stage clear", MODE_ARCADE, PLAY_REPLAY, END_STAGE_CLEAR, {I, W, F}, false, false},
        ScreenPath{"Arcade replay end", MODE_ARCADE, PLAY_REPLAY, END_GAME_OVER, {I, W, L, F}, false, false},
        ScreenPath{"Conquest replay end", MODE_CONQUEST, PLAY_REPLAY, END_ALL_CLEAR, {I, W, F}, false, false}),
    [](const ::testing::TestParamInfo<ScreenPath>& info) { return NameFromLabel(info.param.what); });

// Press sets exactly the listed inputs for one frame and runs one update; Idle runs that many
// frames with nothing pressed.
class ResultScreenTest : public StageTallyTest {
 protected:
  void Press(std::initializer_list<int> inputs) {
    InputStates input{};
    for (int i : inputs) input[i] = KEY_PRESSED;
    gPlayUiInput = input;
    UpdateResultScreen();
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Press({});
  }
};

// A replay's mode is the running game's, restored from the replay; the set-up
// pages' mode may still be that of an earlier Conquest session.
TEST_F(ResultScreenTest, AnArcadeReplayAfterAConquestSessionStillListsTheStages) {
  // The running game is Arcade, while gRunSettings still says Conquest.
  StartLiveRun(MODE_ARCADE, DIFFICULTY_NORMAL);
  gRunSettings.mode = MODE_CONQUEST;
  gRun.playMode = PLAY_REPLAY;
  gRunSettings.playMode = PLAY_REPLAY;
  gRun.stageIndex = 2;
  gStage.endReason = END_GAME_OVER;
  TallyStageResult();
  // Sets the state straight to waiting, skipping the fade-in.
  gResultScreen.state = RESULT_WAIT;
  InputStates input{};
  input[INPUT_ACCEPT] = KEY_PRESSED;
  gPlayUiInput = input;
  UpdateResultScreen();
  // The list appears because the running game's mode is Arcade, not the Conquest left in
  // gRunSettings.
  EXPECT_EQ(gResultScreen.state, RESULT_STAGE_LIST);
  EXPECT_EQ(gResultScreen.showStageList, 1);
}

TEST_F(ResultScreenTest, LeftAndRightInOneFrameChooseNo) {
  StartLiveRun(MODE_CONQUEST, DIFFICULTY_NORMAL);
  gStage.endReason = END_STAGE_CLEAR;
  TallyStageResult();
  // Twenty idle frames take the screen from fade-in to waiting.
  Idle(20);
  ASSERT_EQ(gResultScreen.state, RESULT_WAIT);
  // Cancel leaves the wait state here, the same way accept would.
  Press({INPUT_CANCEL});
  ASSERT_EQ(gResultScreen.state, RESULT_ASK_PROGRESS);
  Press({INPUT_ACCEPT});  // no answer chosen yet: nothing happens
  EXPECT_EQ(gResultScreen.state, RESULT_ASK_PROGRESS);
  Press({INPUT_CANCEL});  // cancel does nothing in a prompt
  EXPECT_EQ(gResultScreen.state, RESULT_ASK_PROGRESS);
  // Both directions in one frame settle on 1, which this test treats as no.
  Press({INPUT_LEFT, INPUT_RIGHT});
  EXPECT_EQ(gResultScreen.yesNo, 1);
  Press({INPUT_ACCEPT});
  EXPECT_EQ(gResultScreen.state, RESULT_ASK_REPLAY);
  EXPECT_EQ(gConquestSavePending, 0);
  // The answer is reset to unchosen for the next prompt.
  EXPECT_EQ(gResultScreen.yesNo, -1);
}

TEST_F(ResultScreenTest, WithoutNewTrophiesTheTrophyStepLastsTwoFrames) {
  gStage.endReason = END_STAGE_CLEAR;
  gPlayer.misses = 1;  // no stage trophy to show
  gPlayer.maxChain = 5;
  TallyStageResult();
  Idle(20);
  Press({INPUT_ACCEPT});
  ASSERT_EQ(gResultScreen.state, RESULT_TROPHIES);
  // With nothing new to show, one more frame moves on to fade-out.
  Press({});
  EXPECT_EQ(gResultScreen.state, RESULT_FADE_OUT);
  EXPECT_TRUE(Exists(FilePath("game.sys")));  // the tally's R-points are saved here
  int frames = 0;
  while (gResultScreen.active && frames < 100) Press({}), ++frames;
  // The fade-out lasts 20 frames, then the screen turns itself off.
  EXPECT_EQ(frames, 20);
}

// While a prompt is asked, the gradation tiles along y 186 and 350 (x 112 to
// 624, step 64) and the black box (0, 250)-(800, 350) dim the screen at
// opacity 128; the question band after them is at the screen's own 255.
TEST_F(ResultScreenTest, TheAskedPromptDimsTheScreenAtOpacity128) {
  // Swaps in a blank 64x128 image so the gradation's draws can be picked out by their texture. The
  // saved handle is put back at the end.
  const int savedGradation = gHudImages.gradation;
  gHudImages.gradation = CreateBlankImage(64, 128, 0);
  StartLiveRun(MODE_CONQUEST, DIFFICULTY_NORMAL);
  gStage.endReason = END_STAGE_CLEAR;
  TallyStageResult();
  Idle(20);
  Press({INPUT_CANCEL});
  for (int prompt : {RESULT_ASK_PROGRESS, RESULT_ASK_REPLAY}) {
    ASSERT_EQ(gResultScreen.state, prompt);
    // The prompt is at full screen opacity, so any 128 seen must come from the dimming.
    ASSERT_EQ(gResultScreen.alpha, 1.0f);
    StartDrawRecording();
    DrawResultScreen();
    Headless().SetRecording(false);
    std::vector<std::pair<int, int>> tiles;
    bool boxSeen = false;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      // Records tile corners in the order they are drawn.
      if (draw.kind == RecordedDraw::Kind::Sprite && draw.sprite.texture == TextureOfHandle(gHudImages.gradation)) {
        tiles.push_back({static_cast<int>(draw.sprite.cornerX[0]), static_cast<int>(draw.sprite.cornerY[0])});
        EXPECT_EQ(draw.state.blendMode, BLEND_ALPHA);
        EXPECT_EQ(draw.state.blendValue, 128) << "prompt " << prompt;
      }
      const ShapeDraw& s = draw.shape;
      if (draw.kind == RecordedDraw::Kind::Shape && s.x1 == 0 && s.y1 == 250 && s.x2 == 800 && s.y2 == 350) {
        EXPECT_EQ(s.color, MakeColorCode(0, 0, 0));
        EXPECT_EQ(draw.state.blendMode, BLEND_ALPHA);
        EXPECT_EQ(draw.state.blendValue, 128) << "prompt " << prompt;
        boxSeen = true;
      }
      // This is the question band, from x 0 and y 185 to 215.
      if (draw.kind == RecordedDraw::Kind::Shape && s.x1 == 0 && s.y1 == 185 && s.y2 == 215) {
        EXPECT_EQ(draw.state.blendValue, 255) << "the question band of prompt " << prompt;
      }
    }
    EXPECT_TRUE(boxSeen) << "prompt " << prompt;
    std::vector<std::pair<int, int>> expectedTiles;
    // Nine x positions from 112 to 624, each giving the tile at y 186 and then the one at y 350,
    // in draw order.
    for (int x = 112; x <= 624; x += 64) expectedTiles.push_back({x, 186}), expectedTiles.push_back({x, 350});
    EXPECT_EQ(tiles, expectedTiles) << "prompt " << prompt;
    // Answering yes moves from the progress prompt to the replay prompt, and then out of it.
    Press({INPUT_LEFT});
    Press({INPUT_ACCEPT});
  }
  DeleteHandle(gHudImages.gradation);
  gHudImages.gradation = savedGradation;
}

TEST_F(ResultScreenTest, TallyRowsSlideInOneAfterAnother) {
  gStage.endReason = END_STAGE_CLEAR;
  TallyStageResult();
  Idle(20);
  ASSERT_EQ(gResultScreen.state, RESULT_WAIT);
  // Five frames into the slide, row 0 is already further in than row 7.
  Idle(5);
  EXPECT_LT(gResultScreen.values[0], gResultScreen.values[7]);
  Idle(60);
  // After 60 more frames every tally row sits at 0. The list rows stay out, because an Arcade
  // stage clear shows no list.
  for (int k = 0; k < RESULT_TALLY_ROWS; ++k) EXPECT_EQ(gResultScreen.values[k], 0) << k;
  for (int k = 0; k < RESULT_LIST_ROWS; ++k) EXPECT_EQ(gResultScreen.values[RESULT_SLIDE_LIST + k], RESULT_SLIDE_OUT);
}

TEST_F(ResultScreenTest, ReplayPromptAsksWithTheNextFreeNumberAndClaimsNothingSaved) {
  // Only the templates this test needs are set. They are erased at the end so later tests do not
  // see them.
  gAnnounce.texts["ANNOUNCE_RESULT_REPLAY"] = L"zuli2_***.rpl saved";
  gAnnounce.texts["ANNOUNCE_RESULT_REPLAY_ASK"] = L"Save as zuli2_***.rpl?";
  // Replays numbered 000 to 002 exist, so the next free number is 003, and it replaces the
  // asterisks in the prompt.
  for (int n = 0; n < 3; ++n) WriteBytes(Folder() + "/replay/zuli2_00" + std::to_string(n) + ".rpl", {1});
  AnnounceReplaySavePrompt();
  EXPECT_EQ(gAnnounce.text, L"Save as zuli2_\xFF10\xFF10\xFF13.rpl?");
  EXPECT_EQ(gAnnounce.iconFlags, 10);
  EXPECT_EQ(gAnnounce.duration, -1);
  // Asking only announces the prompt; no replay file is written.
  EXPECT_FALSE(Exists(Folder() + "/replay/zuli2_003.rpl"));
  gAnnounce.texts.erase("ANNOUNCE_RESULT_REPLAY");
  gAnnounce.texts.erase("ANNOUNCE_RESULT_REPLAY_ASK");
}

}  // namespace

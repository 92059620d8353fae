// The stage tally: the stage's score and R-points from the heroine's counts;
// in live play the results, R-points, trophies and leaderboard uploads; at
// the run's end the stage list, the total and the ranking.
#include <cstring>

#include "play/player.h"
#include "play/run_state.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "records/trophies.h"

namespace {

// Skips a board number out of range, and skips any upload while reporting is unavailable or no
// leaderboard object exists.
void UploadScore(int board, int32_t score) {
  if (board < 0 || board >= LEADERBOARD_COUNT || !IsSteamReportingAvailable()) return;
  if (gSteam->leaderboards) gSteam->leaderboards->UploadBoardScore(board, score);
}

void OpenResultScreen(int32_t rPoints, int32_t stageScore) {
  ResultScreen& screen = gResultScreen;
  screen.active = 1;
  screen.state = RESULT_FADE_IN;
  screen.stateFrames = 0;
  screen.frameCount = 0;
  screen.showStageList = 0;
  screen.alpha = 0.0f;
  // Every slide and list row starts as RESULT_SLIDE_OUT; the lines below then fill in the stage's
  // own values.
  for (int i = 0; i < RESULT_SLIDE_LIST + RESULT_LIST_ROWS; ++i) screen.values[i] = RESULT_SLIDE_OUT;
  screen.values[RESULT_BURST_STARS] = gPlayer.burstStars;
  screen.values[RESULT_BIG_STARS] = gPlayer.bigStars;
  screen.values[RESULT_SMALL_STARS] = gPlayer.smallStars;
  screen.values[RESULT_STAR_POINTS] = gPlayer.stageScore;
  screen.values[RESULT_MAX_CHAIN] = gPlayer.maxChain;
  // Computed unsigned, so a large chain wraps instead of overflowing a signed int. Example: chain
  // 120 and bonus 3000 give 9000.
  screen.values[RESULT_CHAIN_BONUS] =
      static_cast<int32_t>(50u * static_cast<uint32_t>(gPlayer.maxChain) + static_cast<uint32_t>(gPlayer.bonusScore));
  screen.values[RESULT_R_POINTS] = rPoints;
  screen.values[RESULT_STAGE_SCORE] = stageScore;
  // No ranking unless a live Arcade run's end enters one below.
  screen.values[RESULT_RANKING_POSITION] = RANKING_NOT_PLACED;
}

void StoreStageResults(int32_t stageScore) {
  int slot = gRun.stageIndex;
  if (slot < 0 || slot >= STAGE_SLOT_COUNT) return;
  StageStartState& result = gReplayHeader.stages[slot];
  result.score = stageScore;
  result.maxChain = gPlayer.maxChain;
  result.smallStars = gPlayer.smallStars;
  result.bigStars = gPlayer.bigStars;
  result.burstStars = gPlayer.burstStars;
  result.hypersUsed = gPlayer.hyperCount;
  result.bossesWithoutHyper = gPlayer.bossesWithoutHyper;
  result.misses = gPlayer.misses;
  result.hypersBroken = gPlayer.hyperBreaks;
  // The slot's word count is taken from the input words recorded for it so far.
  gReplayHeader.wordCounts[slot] = static_cast<int32_t>(gReplayInput[slot].size());
  result.cleared = (gStage.endReason == END_ALL_CLEAR || gStage.endReason == END_STAGE_CLEAR) ? 1 : 0;
}

void AddRPoints(int32_t rPoints) {
  // In 64 bits: transferred points may already stand near the int limit.
  int64_t total = static_cast<int64_t>(gSystemData.rPoints) + rPoints;
  // Example: 99950 + 80 = 100030 is cut to 99999 and the trophy is awarded. This happens again on
  // every later tally that would pass the cap.
  if (total > R_POINTS_CAP) {
    total = R_POINTS_CAP;
    AwardTrophyOnAllDifficulties(TROPHY_MAX_R_POINTS);
  }
  gSystemData.rPoints = static_cast<int32_t>(total);
}

void EnterRanking(int32_t total) {
  RankingRow row{};
  std::memcpy(row.name, gRunSettings.name, sizeof(row.name));
  row.score = static_cast<uint32_t>(total);
  std::memcpy(row.formations, gRunSettings.formations, sizeof(row.formations));
  gResultScreen.values[RESULT_RANKING_POSITION] = InsertRankingRow(row, gRun.difficulty);
}

// Sums the stage scores of slots 1 up to the current stage, leaving out test slot 0, in unsigned
// arithmetic; the total row always comes last.
void TallyRunEnd(bool live) {
  gStageScoreList.clear();
  uint32_t total = 0;
  for (int stage = 1; stage <= gRun.stageIndex && stage < STAGE_SLOT_COUNT; ++stage) {
    int32_t score = gReplayHeader.stages[stage].score;
    gStageScoreList.push_back(StageScoreRow{stage, 0, score});
    total += static_cast<uint32_t>(score);
  }
  // Only a live run whose gRun.runGameMode is Arcade uploads the total and enters the ranking,
  // while the Arcade clear trophies check gRunSettings.mode instead.
  bool liveArcade = live && gRun.runGameMode == MODE_ARCADE;
  if (liveArcade) UploadScore(LEADERBOARD_TOTAL, static_cast<int32_t>(total));
  gStageScoreList.push_back(StageScoreRow{STAGE_SCORE_TOTAL_ROW, 0, static_cast<int32_t>(total)});
  if (liveArcade) EnterRanking(static_cast<int32_t>(total));
  // The rankings page blinks the run's row, or none.
  gTallyOutcome.rankingRow = gResultScreen.values[RESULT_RANKING_POSITION];
  if (gStage.endReason == END_ALL_CLEAR && live) {
    CheckClearTrophies();
    if (gRunSettings.mode == MODE_ARCADE) CheckArcadeClearTrophies();
  }
}

}  // namespace

// Each term is cut down by integer division, then the sum is doubled. Example: 250 stars, bonus
// 25000 and 350000 star points give 2 + 2 + 3 = 7, so 14 R-points.
int32_t StageRPoints(int32_t smallStars, int32_t bigStars, int32_t burstStars, int32_t starPoints, int32_t bonusScore) {
  int64_t stars = static_cast<int64_t>(smallStars) + bigStars + burstStars;
  int64_t sum = stars / 100 + static_cast<uint32_t>(bonusScore) / 10000u + static_cast<uint32_t>(starPoints) / 100000u;
  return static_cast<int32_t>(2 * sum);
}

int32_t StageScore(int32_t starPoints, int32_t maxChain, int32_t bonusScore) {
  // Summed unsigned, as on the result screen. Example: 350000 + 50 × 120 + 25000 = 381000.
  uint32_t score = static_cast<uint32_t>(starPoints) + 50u * static_cast<uint32_t>(maxChain) +
                   static_cast<uint32_t>(bonusScore);
  return static_cast<int32_t>(score);
}

// The result screen opens for live and replayed play alike, while uploads, stored results,
// R-points and stage trophies are live only. Opening the screen first resets the ranking position,
// which TallyRunEnd copies out when the run ends.
void TallyStageResult() {
  int32_t rPoints = StageRPoints(gPlayer.smallStars, gPlayer.bigStars, gPlayer.burstStars, gPlayer.stageScore,
                                 gPlayer.bonusScore);
  int32_t stageScore = StageScore(gPlayer.stageScore, gPlayer.maxChain, gPlayer.bonusScore);
  OpenResultScreen(rPoints, stageScore);
  bool live = gRun.playMode == PLAY_LIVE;
  if (live) {
    // Only the board number is range-checked, so the test stage on Super
    // (1 - 4 + 3 = 0) posts to the total board and on other difficulties
    // posts nowhere.
    UploadScore(1 + 4 * (gRun.stageIndex - 1) + gRun.difficulty, stageScore);
    StoreStageResults(stageScore);
    AddRPoints(rPoints);
    CheckStageTrophies();
  }
  // Game over and all clear end the run; any other end reason skips the run's tally.
  if (gStage.endReason == END_GAME_OVER || gStage.endReason == END_ALL_CLEAR) TallyRunEnd(live);
}

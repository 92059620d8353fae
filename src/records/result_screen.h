// The stage tally and the result screen shown in place of the HUD at a
// stage's end, with the two requests it leaves for stage exit.
#pragma once

#include <cstdint>
#include <vector>

// ResultState
constexpr int RESULT_FADE_IN = 0;
constexpr int RESULT_WAIT = 100;
constexpr int RESULT_STAGE_LIST = 200;
constexpr int RESULT_ASK_PROGRESS = 300;
constexpr int RESULT_ASK_REPLAY = 400;
constexpr int RESULT_TROPHIES = 800;
constexpr int RESULT_FADE_OUT = 900;

// Indexes into ResultScreen::values.
constexpr int RESULT_TALLY_ROWS = 8;  // slide counters 0..7
constexpr int RESULT_SLIDE_PROGRESS = 8;
constexpr int RESULT_SLIDE_REPLAY = 9;
constexpr int RESULT_SLIDE_LIST = 10;  // 10..15, six stage-list rows
constexpr int RESULT_LIST_ROWS = 6;
constexpr int RESULT_BURST_STARS = 16;
constexpr int RESULT_BIG_STARS = 17;
constexpr int RESULT_SMALL_STARS = 18;
constexpr int RESULT_STAR_POINTS = 19;
constexpr int RESULT_MAX_CHAIN = 20;
constexpr int RESULT_CHAIN_BONUS = 21;
constexpr int RESULT_R_POINTS = 22;
constexpr int RESULT_STAGE_SCORE = 23;
constexpr int RESULT_RANKING_POSITION = 24;
constexpr int RESULT_VALUE_COUNT = 25;
constexpr int RESULT_SLIDE_OUT = 24;  // a slide counter out of sight

struct ResultScreen {
  uint8_t active;
  int32_t state;  // ResultState
  int32_t stateFrames;
  int32_t frameCount;
  int32_t yesNo;  // -1 none yet, 0 yes, 1 no
  int32_t showStageList;
  float alpha;
  int32_t values[RESULT_VALUE_COUNT];
};

// One row of the stage-score list (stage 6 is the total).
struct StageScoreRow {
  int32_t stage;
  int32_t unused;
  int32_t score;
};
constexpr int STAGE_SCORE_TOTAL_ROW = 6;

extern ResultScreen gResultScreen;

// What the last tally leaves for the menu, which opens at the rankings after
// a live Arcade run and blinks the row the run entered.
struct TallyOutcome {
  int32_t rankingRow;  // 0..10, RANKING_NOT_PLACED when the run entered no row
};
extern TallyOutcome gTallyOutcome;
extern std::vector<StageScoreRow> gStageScoreList;
// Set by a "yes" at the prompts, acted on and cleared at stage exit and start.
extern uint8_t gConquestSavePending;
extern uint8_t gReplaySavePending;
// The stage start: the result screen closed and no save owed.
void ResetResultScreenForStage();

// Called once by a timeline at the stage's end, after the end reason is set.
void TallyStageResult();
void UpdateResultScreen();
void DrawResultScreen();
// "ANNOUNCE_RESULT_REPLAY" with the next free replay number.
void AnnounceReplaySavePrompt();

// The stage's R-points and score from the heroine's counts (signed star sum,
// unsigned bonus and points, as the tally divides them).
int32_t StageRPoints(int32_t smallStars, int32_t bigStars, int32_t burstStars, int32_t starPoints, int32_t bonusScore);
int32_t StageScore(int32_t starPoints, int32_t maxChain, int32_t bonusScore);

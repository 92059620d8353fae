// Drawing the result screen: the tally rows, the stage list, the prompts and
// the trophy popup, sliding in and out with their counters.
#include "app/announce.h"
#include "platform/kit.h"
#include "play/hud.h"
#include "play/picture_lists.h"
#include "play/run_state.h"
#include "play/stars.h"
#include "records/result_screen.h"
#include "records/trophies.h"

namespace {

// Cells of the result sheets (every cell not fixed by the screen layout is
// this program's own choice, and the asset generator draws the same).
struct Cell {
  int x, y, width, height;
};
const Cell kDigitCell = {0, 0, 19, 19};  // digit d at x = 20d
constexpr int kDigitPitch = 20;
const Cell kTimesSign = {200, 0, 19, 19};    // before the count of a star row
const Cell kPiecesSign = {220, 0, 19, 19};   // after it
const Cell kRowLabel = {0, 20, 160, 19};     // tally rows 3..7, 20 px apart
const Cell kStageLabel = {0, 120, 160, 19};  // stages 1..5 and the total, 20 px apart
const Cell kUnit = {256, 20, 64, 31};        // tally rows 3..7 and the list, 32 px apart
const Cell kRankingBadge = {384, 0, 96, 64};
const Cell kTitleStrip = {0, 0, 255, 31};  // row showStageList, 32 px apart
const Cell kQuestion = {0, 0, 255, 31};    // progress; replay 32 px below
const Cell kYes = {0, 64, 160, 64};
const Cell kNo = {160, 64, 160, 64};
const Cell kGradation = {0, 64, 64, 64};  // "item names" sheet of the menus

constexpr int kListUnitRow = 5;
// The tiles and box that dim the screen behind the prompt being asked; a
// prompt is only asked while the screen stands at full opacity.
constexpr int kPromptDimOpacity = 128;

// The values of the eight tally rows, top to bottom.
const int kTallyRowValues[RESULT_TALLY_ROWS] = {
    RESULT_BURST_STARS, RESULT_BIG_STARS,   RESULT_SMALL_STARS, RESULT_MAX_CHAIN,
    RESULT_STAR_POINTS, RESULT_CHAIN_BONUS, RESULT_R_POINTS,    RESULT_STAGE_SCORE,
};

uint32_t Black() { return MakeColorCode(0, 0, 0); }

void DrawCell(int x, int y, const Cell& cell, int dy, int image) {
  if (image != NO_PICTURE) DrawImagePart(x, y, cell.x, cell.y + dy, cell.width, cell.height, image, 1);
}

void DrawBandRow(int y) {
  DrawRectangle(0, y - 15, 800, y + 15, MakeColorCode(251, 221, 124), 1);
  DrawLineSegment(0, y - 15, 800, y - 15, Black());
  DrawLineSegment(0, y + 14, 800, y + 14, Black());
}

// Right-aligned, digit j from the right at x = 558 - 18j, no leading zeros.
void DrawNumber(int y, int32_t value) {
  uint32_t rest = static_cast<uint32_t>(value);
  for (int j = 1; j <= 9; ++j) {
    int digit = static_cast<int>(rest % 10);
    if (gHudImages.result != NO_PICTURE) {
      DrawImagePart(558 - 18 * j, y - 10, kDigitCell.x + kDigitPitch * digit, kDigitCell.y, kDigitCell.width,
                    kDigitCell.height, gHudImages.result, 1);
    }
    rest /= 10;
    if (rest == 0) break;
  }
}

int SlideOffset(int counter) { return counter * counter; }

void DrawTallyRow(int k) {
  const ResultScreen& screen = gResultScreen;
  int y = 160 + 36 * k + (k == 7 ? 36 : 0) + SlideOffset(screen.values[k]);
  DrawBandRow(y);
  if (k < 3) {
    const std::vector<int>& stars = k < 2 ? gStarImages[3] : gStarImages[2];
    int frame = screen.frameCount / 5 % 6;
    int picture = PictureAt(stars, frame);
    if (picture != NO_PICTURE) DrawImageRotated(230, y, k == 0 ? 0.4 : 0.3, 0.0, picture, 1);
    DrawCell(260, y - 10, kTimesSign, 0, gHudImages.result);
    DrawCell(570, y - 10, kPiecesSign, 0, gHudImages.result);
  } else {
    DrawCell(200, y - 10, kRowLabel, 20 * (k - 3), gHudImages.result);
    DrawCell(570, y - 16, kUnit, 32 * (k - 3), gHudImages.result);
  }
  DrawNumber(y, screen.values[kTallyRowValues[k]]);
}

void DrawStageListRow(int w, const StageScoreRow& row) {
  const ResultScreen& screen = gResultScreen;
  bool total = row.stage == STAGE_SCORE_TOTAL_ROW;
  int counter = w < RESULT_LIST_ROWS ? screen.values[RESULT_SLIDE_LIST + w] : RESULT_SLIDE_OUT;
  int y = 160 + 36 * w + (total ? 36 : 0) + SlideOffset(counter);
  DrawBandRow(y);
  int labelRow = row.stage >= 1 && row.stage <= STAGE_SCORE_TOTAL_ROW ? row.stage - 1 : 0;
  DrawCell(200, y - 10, kStageLabel, 20 * labelRow, gHudImages.result);
  DrawNumber(y, row.score);
  DrawCell(570, y - 16, kUnit, 32 * kListUnitRow, gHudImages.result);
  int position = screen.values[RESULT_RANKING_POSITION];
  if (total && gRun.playMode == PLAY_LIVE && position >= 0 && position < 10) {
    DrawCell(540, y - 75, kRankingBadge, 0, gHudImages.result);
  }
}

void DrawPrompt(int promptState, int slideIndex, int questionRow, int alpha) {
  const ResultScreen& screen = gResultScreen;
  bool current = screen.state == promptState;
  int c = SlideOffset(screen.values[slideIndex]);
  if (current) {
    SetBlendMode(BLEND_ALPHA, kPromptDimOpacity);
    for (int x = 112; x <= 624; x += 64) {
      DrawCell(x, 186, kGradation, 0, gHudImages.gradation);
      DrawCell(x, 350, kGradation, 0, gHudImages.gradation);
    }
    DrawRectangle(0, 250, 800, 350, Black(), 1);
    SetBlendMode(BLEND_ALPHA, alpha);
  }
  DrawRectangle(0, 185 + c, 800, 215 + c, MakeColorCode(251, 221, 124), 1);
  DrawCell(272, 184 + c, kQuestion, 32 * questionRow, gHudImages.result2);
  int yesLevel = current && screen.yesNo == 0 ? 255 : 128;
  int noLevel = current && screen.yesNo == 1 ? 255 : 128;
  SetDrawBrightness(yesLevel, yesLevel, yesLevel);
  DrawCell(210 - c, 255, kYes, 0, gHudImages.result2);
  SetDrawBrightness(noLevel, noLevel, noLevel);
  DrawCell(410 + c, 255, kNo, 0, gHudImages.result2);
  SetDrawBrightness(255, 255, 255);
}

void DrawTitleBand() {
  DrawRectangle(0, 56, 800, 104, MakeColorCode(251, 221, 124), 1);
  DrawRectangle(0, 60, 800, 100, MakeColorCode(247, 192, 99), 1);
  DrawLineSegment(0, 56, 800, 56, Black());
  DrawLineSegment(0, 103, 800, 103, Black());
  DrawCell(172, 64, kTitleStrip, 32 * gResultScreen.showStageList, gHudImages.itemNames);
}

}  // namespace

void DrawResultScreen() {
  const ResultScreen& screen = gResultScreen;
  if (!screen.active) return;
  SetBlendMode(BLEND_ALPHA, static_cast<int>(screen.alpha * 128.0f));
  DrawRectangle(0, 0, 800, 600, MakeColorCode(255, 144, 64), 1);
  int alpha = static_cast<int>(screen.alpha * 255.0f);
  SetBlendMode(BLEND_ALPHA, alpha);
  DrawTitleBand();
  for (int k = 0; k < RESULT_TALLY_ROWS; ++k) DrawTallyRow(k);
  for (size_t w = 0; w < gStageScoreList.size(); ++w) DrawStageListRow(static_cast<int>(w), gStageScoreList[w]);
  DrawPrompt(RESULT_ASK_PROGRESS, RESULT_SLIDE_PROGRESS, 0, alpha);
  DrawPrompt(RESULT_ASK_REPLAY, RESULT_SLIDE_REPLAY, 1, alpha);
  if (screen.state == RESULT_ASK_REPLAY) DrawAnnounce();
  DrawTrophyPopup();
  SetBlendMode(BLEND_NONE, 0);
  SetDrawBrightness(255, 255, 255);
}

// The rankings page: the ten best Arcade runs of one difficulty, the run
// just played blinking on its own difficulty's list.
#include "app/run_settings.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "frontend/page_helpers.h"
#include "platform/kit.h"
#include "records/record_ranges.h"
#include "records/save_files.h"

namespace {

constexpr int kShownRows = 10;
constexpr int kBlinkPeriod = 16;
constexpr int kScoreDigits = 10;

int Square(int v) { return v * v; }

// The rows slide in again, one after another.
void ChangeDifficulty(int step) {
  gMenu.recordDifficulty = Wrap(gMenu.recordDifficulty + step, DIFFICULTY_COUNT);
  for (int32_t& slide : gMenu.recordSlide) slide = SLIDE_START;
  gMenu.stateFrames = 0;
  PlaySe(SE_CURSOR);
}

// Scores are unsigned: a run past 2^31 shows its full value.
void DrawScore(uint32_t score, int y) {
  for (int i = 0; i < kScoreDigits; ++i) {
    DrawImagePart(434 - 16 * i, y, 260 + 20 * static_cast<int>(score % 10u), 96, 19, 19, gMenu.images.roomSheet, 1);
    score /= 10u;
    if (score == 0) break;
  }
}

void DrawRankingRow(const RankingRow& row, int rank, float alpha) {
  const int y = 190 + 32 * rank + Square(gMenu.recordSlide[rank]);
  SetPanelBlend(alpha);
  DrawFramedBand(y - 15, y + 15, 0);
  const bool newRow = gMenu.recordDifficulty == gRunSettings.difficulty && rank == gMenu.recordBlinkRow;
  if (newRow && gMenu.frameCount / kBlinkPeriod % 2 == 0) {
    DrawRectangle(0, y - 12, 800, y + 12, MakeColorCode(247, 192, 96), 1);
  }
  DrawImagePart(70, y - 10, 460, 80 + 20 * rank, 49, 19, gMenu.images.replayItem, 1);
  if (!IsRankingRowInRange(row)) return;  // a damaged row shows as an empty place
  DrawName(row.name, 170, y, 14, 0.6);
  DrawScore(row.score, y - 10);
  DrawImagePart(455, y - 16, 260, 32, 39, 31, gMenu.images.roomSheet, 1);
}

}  // namespace

void UpdateRecordPage() {
  if (Pressed(INPUT_LEFT)) ChangeDifficulty(-1);
  if (Pressed(INPUT_RIGHT)) ChangeDifficulty(1);
  if (!Pressed(INPUT_CANCEL)) return;
  SetMenuState(MENU_MAIN);
  PlaySe(SE_CANCEL);
  AnnounceMainMenuItem();
  RequestBgm(BGM_TITLE, BGM_FLAG_RESTART | BGM_FLAG_LOOP);
}

void DrawRecordPage() {
  const float alpha = gMenu.recordAlpha;
  const int difficulty = Wrap(gMenu.recordDifficulty, DIFFICULTY_COUNT);
  SetPanelBlend(alpha);
  DrawFramedBand(132, 168, 5);
  DrawImagePart(50, 140, 0, 400 + 20 * difficulty, 199, 19, gMenu.images.replayItem, 1);
  for (int rank = 0; rank < kShownRows; ++rank) DrawRankingRow(gRankings[difficulty][rank], rank, alpha);
  EndPageDrawing();
}

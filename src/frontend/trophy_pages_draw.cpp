// Drawing of the trophy list (ten rows of names or "not yet" captions under
// a header with the view and the earned count) and of one trophy's
// description band.
#include <algorithm>

#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "frontend/page_helpers.h"
#include "platform/kit.h"
#include "records/save_files.h"
#include "records/trophies.h"

namespace {

// Ten list rows are shown at a 32 px pitch.
constexpr int kVisibleRows = 10;
// The name sheet holds 25 strips per 256 px column: id 30 is read from column 1 (x 256), row 5 (y
// 100).
constexpr int kNamesPerColumn = 25;

bool IsTrophyId(int id) { return id >= 0 && id < TROPHY_ID_COUNT; }

// Earned on the view's difficulty, or on any for view 0.
bool EarnedInView(int id, int view) {
  // Ids outside the table never count as earned, which also keeps the flag lookup in range.
  if (!IsTrophyId(id)) return false;
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    // View 0 accepts any difficulty; view v counts only difficulty v-1.
    if ((view == 0 || view - 1 == d) && gSystemData.trophyEarned[id][d] == 1) return true;
  }
  return false;
}

void DrawNameStrip(int id, int x, int y) {
  DrawImagePart(x, y, id / kNamesPerColumn * 256, id % kNamesPerColumn * 20, 255, 19, gMenu.images.trophyNames, 1);
}

void DrawGradeIcon(int id, int x, int y, double scale) {
  const int grade = gTrophyDefs[id].grade;
  // A grade outside 0 to 2 draws no icon.
  if (grade < 0 || grade > 2) return;
  DrawImageRotated(x, y, scale, 0.0, gMenu.images.trophyGrades[grade], 1);
}

void DrawListHeader(float alpha) {
  const int sheet = gMenu.images.replayItem;
  SetPanelBlend(alpha);
  DrawFramedBand(132, 168, 5);
  // The view caption is chosen from a stack of 20 px strips, one per view.
  DrawImagePart(80, 140, 0, 300 + 20 * Wrap(gMenu.trophyView, 5), 139, 19, sheet, 1);
  // Earned count, a separator, then the total row count.
  DrawSmallDigits(gMenu.trophyCount, 616, 142, 2);
  DrawImagePart(628, 142, 230, 280, 15, 15, sheet, 1);
  DrawSmallDigits(TROPHY_LIST_ROWS, 652, 142, 2);
  DrawImagePart(670, 140, 140, 300, 19, 19, sheet, 1);
}

void DrawListRow(int row, int top, float alpha) {
  DrawRowBand(top, top + 28, row == gMenu.trophyCursor, alpha);
  SetPanelBlend(alpha);
  DrawImagePart(35, top + 6, 200, 280, 29, 15, gMenu.images.replayItem, 1);
  // Row numbers are drawn with three digits.
  DrawSmallDigits(row, 86, top + 6, 3);
  const int id = gTrophyOrder[row];
  if (EarnedInView(id, gMenu.trophyView)) {
    DrawNameStrip(id, 112, top + 4);
    DrawGradeIcon(id, 390, top + 14, 0.25);
  } else {
    // A row that is not earned in the current view shows a fixed caption instead of the name.
    DrawImagePart(205, top - 2, 300, 32, 69, 31, gMenu.images.roomSheet, 1);
  }
}

}  // namespace

void DrawTrophyListPage() {
  const float alpha = gMenu.trophyListAlpha;
  DrawListHeader(alpha);
  // The cursor stays sixth from the top where it can: cursor 0 gives 0, cursor 12 gives 7, and the
  // first row never passes the row count minus ten.
  const int first = std::min(std::max(0, gMenu.trophyCursor - 5), TROPHY_LIST_ROWS - kVisibleRows);
  for (int k = 0; k < kVisibleRows; ++k) DrawListRow(first + k, 176 + 32 * k, alpha);
  SetPanelBlend(alpha);
  const int p = gMenu.frameCount / 12 % 2;
  if (first > 0) DrawImagePart(455, 165 - 5 * p, 420, 240, 49, 49, gMenu.images.slotItem, 1);
  if (first + kVisibleRows < TROPHY_LIST_ROWS)
    DrawImagePart(455, 455 + 5 * p, 420, 290, 49, 49, gMenu.images.slotItem, 1);
  EndPageDrawing();
}

void DrawTrophyDetailPage() {
  SetPanelBlend(gMenu.trophyDetailAlpha);
  DrawFramedBand(246, 354, 4);
  // The wrapped cursor picks the trophy even if the cursor is out of range.
  const int id = gTrophyOrder[Wrap(gMenu.trophyCursor, TROPHY_LIST_ROWS)];
  if (IsTrophyId(id)) {
    DrawNameStrip(id, 220, 276);
    DrawGradeIcon(id, 180, 300, 1.0);
  }
  // Only the part of the description typed out so far is drawn, so the text grows a character a
  // frame.
  DrawTextWithFont(250, 308, gMenu.shownText.c_str(), MakeColorCode(32, 32, 32), gMenu.font);
  EndPageDrawing();
}

// Drawing of the difficulty page, the slot and save lists and the name entry.
#include <algorithm>

#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "frontend/setup_lists.h"
#include "platform/kit.h"
#include "records/save_files.h"

namespace {

// Centres of the four difficulty rows, 90 px apart.
constexpr int kDifficultyCentres[4] = {175, 265, 355, 445};
constexpr int kVisibleRows = 5;
constexpr int kListTop = 133;
// The 75 px pitch and 64 px row height leave an 11 px gap between rows.
constexpr int kRowPitch = 75;
constexpr int kRowHeight = 64;

int Square(int v) { return v * v; }

// The first row shown: the cursor sits third from the top where it can.
int FirstVisibleRow(int cursor, int count) {
  // With 10 entries, cursor 0 gives 0, cursor 5 gives 3 and cursor 9 is held at 5 so the last page
  // stays full; with 3 entries the middle step goes negative and the final max brings it back to
  // 0.
  int first = std::max(0, cursor - 2);
  first = std::min(first, count - kVisibleRows);
  return std::max(0, first);
}

void DrawTwoDigits(int number, int x1, int x2, int y) {
  const int sheet = gMenu.images.slotItem;
  // Only the tens and units digits are drawn: 7 shows as 07 and 123 as 23, and digit glyphs are 32
  // px apart from source x 80.
  DrawImagePart(x1, y, 80 + 32 * (number / 10 % 10), 0, 31, 31, sheet, 1);
  DrawImagePart(x2, y, 80 + 32 * (number % 10), 0, 31, 31, sheet, 1);
}

void DrawScrollArrows(int first, int count) {
  // p flips every 12 frames, so the arrows bob 5 px outward.
  const int p = gMenu.frameCount / 12 % 2;
  // The up arrow shows when rows are hidden above, the down arrow when rows are hidden below.
  if (first > 0) DrawImagePart(755, 125 - 5 * p, 420, 240, 49, 49, gMenu.images.slotItem, 1);
  if (first + kVisibleRows < count) DrawImagePart(755, 455 + 5 * p, 420, 290, 49, 49, gMenu.images.slotItem, 1);
}

// The A, B, C labels and the formation names of a used entry.
void DrawEntryFormations(const int32_t formations[3], int labelX, int nameX, int bottom) {
  for (int j = 0; j < 3; ++j) {
    DrawImagePart(labelX + 130 * j, bottom - 52, 160, 32 + 16 * j, 99, 15, gMenu.images.slotItem, 1);
    DrawFormationNameCell(formations[j], nameX + 130 * j, bottom - 35);
  }
}

void DrawUsedSlot(const SettingSlot& slot, int index, int bottom) {
  const int sheet = gMenu.images.slotItem;
  DrawImagePart(50, bottom - 48, 0, 0, 79, 31, sheet, 1);
  DrawTwoDigits(index, 135, 160, bottom - 48);
  DrawImagePart(212, bottom - 46, 224, 80, 49, 31, sheet, 1);
  DrawName(slot.name, 270, bottom - 42, 14, 0.6);
  // Style strips start three rows down the sheet, 16 px each: style 1 is read at source y 64.
  DrawImagePart(260, bottom - 30, 280, 16 * (slot.style + 3), 99, 15, sheet, 1);
  DrawEntryFormations(slot.formations, 380, 350, bottom);
}

void DrawUsedSave(const ConquestSave& save, int index, int bottom) {
  const int sheet = gMenu.images.slotItem;
  DrawImagePart(20, bottom - 48, 400, 0, 79, 31, sheet, 1);
  DrawTwoDigits(index, 105, 130, bottom - 48);
  DrawImagePart(160, bottom - 48, 380, 64, 79, 31, sheet, 1);
  DrawName(save.name, 240, bottom - 41, 14, 0.6);
  // Difficulty strips start at row 8 and stage strips at row 5, both 16 px apart.
  DrawImagePart(234, bottom - 31, 280, 16 * (save.difficulty + 8), 79, 15, sheet, 1);
  DrawImagePart(299, bottom - 31, 380, 16 * (save.stagesReached + 5), 49, 15, sheet, 1);
  DrawEntryFormations(save.formations, 360, 330, bottom);
}

// The rows of a slot or save list; `emptyCaptionY` is the caption row of an
// empty entry (the spare last entry uses the one 64 px lower).
template <class Entry, class DrawUsed>
void DrawEntryList(const std::vector<Entry>& list, int cursor, float alpha, int emptyCaptionY, DrawUsed drawUsed) {
  const int count = static_cast<int>(list.size());
  const int first = FirstVisibleRow(cursor, count);
  for (int k = 0; k < kVisibleRows && first + k < count; ++k) {
    const int index = first + k;
    const int top = kListTop + kRowPitch * k;
    const int bottom = top + kRowHeight;
    DrawRowBand(top, bottom, index == cursor, alpha);
    SetPanelBlend(alpha);
    const Entry& entry = list[static_cast<size_t>(index)];
    // A used entry is drawn by the callback given for its list kind.
    if (entry.used) {
      drawUsed(entry, index, bottom);
      continue;
    }
    // This is the same spare that the chosen-entry helper appends; once the list is at its limit,
    // the last empty entry gets the plain empty caption.
    const bool spare = index == count - 1 && count < SAVE_LIST_MAX_ENTRIES;
    DrawImagePart(320, top, 0, emptyCaptionY + (spare ? 64 : 0), 159, 63, gMenu.images.slotItem, 1);
  }
  SetPanelBlend(alpha);
  DrawScrollArrows(first, count);
  EndPageDrawing();
}

}  // namespace

void DrawDifficultyPage() {
  const float alpha = gMenu.difficultyAlpha;
  for (int row = 0; row < 4; ++row) {
    const int centre = kDifficultyCentres[row];
    if (row == gMenu.difficultyCursor) {
      // The selected band opens with the highlight: with alpha 1 and a highlight of 0.5 its
      // half-height is 20, so the band is 40 px tall.
      const int half = static_cast<int>(40.0f * alpha * gMenu.difficultyHighlight);
      DrawRowBand(centre - half, centre + half, true, alpha);
      // The clip keeps the row image inside the opening band.
      SetClipRect(0, centre - half, 800, centre + half);
      SetPanelBlend(alpha);
      // The image slides in from x 194 at highlight 0 to x -6 at highlight 1.
      const int x = static_cast<int>(200.0f * (1.0f - gMenu.difficultyHighlight)) - 6;
      DrawImagePart(x, centre - 40, 0, 80 * row, 511, 79, gMenu.images.difficultyZuli, 1);
      ResetClipRect();
    } else {
      // Unselected rows get the full 80 px band, scaled only by the page alpha.
      const int half = static_cast<int>(40.0f * alpha);
      DrawRowBand(centre - half, centre + half, false, alpha);
      SetPanelBlend(alpha);
      const int slide = gMenu.difficultySlide[row];
      DrawImagePart(112 + Square(slide), centre - 32, 0, 64 * row, 255, 63, gMenu.images.difficultyItem, 1);
    }
  }
  EndPageDrawing();
}

// Empty slot captions come from source y 32 (96 for the spare); empty save captions come from 160
// (224 for the spare).
void DrawSlotPage() { DrawEntryList(gSettingSlots, gMenu.slotCursor, gMenu.slotAlpha, 32, DrawUsedSlot); }

void DrawConquestSavePage() { DrawEntryList(gConquestSaves, gMenu.saveCursor, gMenu.saveAlpha, 160, DrawUsedSave); }

void DrawNameEntryPage() {
  const float alpha = gMenu.nameAlpha;
  const int sheet = gMenu.images.slotItem;
  DrawRowBand(140, 180, true, alpha);
  SetPanelBlend(alpha);
  DrawImagePart(60, 144, 260, 32, 149, 31, sheet, 1);
  const int32_t* name = EditedName();
  // The bob flips every 10 frames, lowering the box at the current name position by 4 px.
  const bool bob = gMenu.frameCount / 10 % 2 == 0;
  // Seven letter boxes are drawn, 40 px apart from x 224.
  for (int i = 0; i < 7; ++i) {
    const int x = 224 + 40 * i;
    const int y = i == gMenu.namePosition && bob ? 160 : 156;
    DrawImagePart(x, y, 420, 32, 31, 31, sheet, 1);
    // If no entry is being edited, the boxes are still drawn but left empty.
    if (name) DrawLetter(name[i], x + 16, 160, 1.0);
  }
  for (int c = 0; c < static_cast<int>(gMenu.letterGrid.size()); ++c) {
    const int code = gMenu.letterGrid[static_cast<size_t>(c)];
    // Empty cells are neither drawn nor reachable, because the cursor moves skip them too.
    if (code == LETTER_NONE) continue;
    // Cells are 48 px apart from (184, 220); the 64 px cell image is centred on the letter.
    const int x = 184 + 48 * (c % LETTER_GRID_COLUMNS);
    const int y = 220 + 48 * (c / LETTER_GRID_COLUMNS);
    const int brightness = c == gMenu.letterCursor ? 255 : 128;
    SetDrawBrightness(brightness, brightness, brightness);
    DrawImagePart(x - 32, y - 32, 160, 80, 63, 63, sheet, 1);
    DrawLetter(code, x, y, 1.0);
  }
  EndPageDrawing();
}

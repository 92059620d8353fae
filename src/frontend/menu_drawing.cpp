// Drawing pieces shared by the menu pages.
#include "frontend/menu_drawing.h"

#include "frontend/menu.h"
#include "platform/kit.h"
#include "play/formations.h"

namespace {
// The formation-name sheet stacks 16 names per column. Each column is 160 px wide and each cell 32
// px tall.
constexpr int kNamesPerColumn = 16;
constexpr int kHighlight[3] = {251, 221, 124};
// This is the highest formation id that has a name cell and a badge. Ids outside 1..49 draw
// nothing.
constexpr int kMaxFormationId = 49;
}  // namespace

// The product is truncated to an int. For example, panelAlpha 0.5 with fraction 0.5 gives 63.75,
// which becomes alpha 63.
void SetPanelBlend(float panelAlpha, float fraction) {
  SetBlendMode(BLEND_ALPHA, static_cast<int>(panelAlpha * fraction * 255.0f));
}

void DrawRowBand(int top, int bottom, bool cursor, float panelAlpha) {
  const uint32_t black = MakeColorCode(0, 0, 0);
  if (cursor) {
    SetPanelBlend(panelAlpha);
    DrawRectangle(0, top, 800, bottom, MakeColorCode(kHighlight[0], kHighlight[1], kHighlight[2]), 1);
  } else {
    // Rows without the cursor use 64/255 of the panel alpha, so a fully shown panel darkens them
    // at alpha 64.
    SetPanelBlend(panelAlpha, 64.0f / 255.0f);
    DrawRectangle(0, top, 800, bottom, black, 1);
  }
  // The 1 px top and bottom edge lines use the full panel alpha for every row, cursor or not.
  SetPanelBlend(panelAlpha);
  DrawRectangle(0, top, 800, top + 1, black, 1);
  DrawRectangle(0, bottom - 1, 800, bottom, black, 1);
}

void DrawLetter(int code, int x, int y, double scale) {
  // Codes outside the picture array, and the blank code, are rejected before letters[] is indexed.
  if (code < 0 || code >= LETTER_PICTURE_COUNT || code == LETTER_BLANK) return;
  DrawImageRotated(x, y, scale, 0.0, gMenu.images.letters[code], 1);
}

void DrawName(const int32_t* name, int x, int y, int pitch, double scale) {
  // Seven letters are always read, so name must point to at least seven entries.
  for (int i = 0; i < 7; ++i) DrawLetter(name[i], x + pitch * i, y, scale);
}

void DrawFormationNameCell(int formationId, int x, int y) {
  if (formationId < 1 || formationId > kMaxFormationId) return;
  // For example, id 20 gives index 19. Its column is 19/16 = 1, so the source x is 160; its row is
  // 19%16 = 3, so the source y is 96.
  const int index = formationId - 1;
  DrawImagePart(x, y, index / kNamesPerColumn * 160, index % kNamesPerColumn * 32, 159, 31, gMenu.images.formationName,
                1);
}

void DrawExtraStarsBadge(int formationId, int x, int y) {
  if (formationId < 1 || formationId > kMaxFormationId) return;
  const int stars = FormationRow(formationId).extraKillStars;
  if (stars <= 0) return;
  // Badge cells start at x 350 and lie 40 px apart, so one star reads the cell at x 390 and two
  // stars the cell at x 430.
  DrawImagePart(x, y, 350 + 40 * stars, 192, 39, 31, gMenu.images.settingItem, 1);
}

void DrawGradationStrips(int top, int bottom) {
  // Thirteen 64 px tiles at x 0..768 cover the width. The top strip uses the sheet cell at (0,64)
  // and the bottom strip the cell at (64,64).
  for (int x = 0; x <= 768; x += 64) {
    DrawImagePart(x, top, 0, 64, 64, 64, gMenu.images.gradation, 1);
    DrawImagePart(x, bottom, 64, 64, 64, 64, gMenu.images.gradation, 1);
  }
}

void DrawDigits(int value, int unitsX, int y, int pitch, int sheet, int cellX, int cellY, int cellPitch, int cellW,
                int cellH) {
  if (value < 0) value = 0;
  int x = unitsX;
  // A do-while is used so that 0 still draws a single 0. Digits go right to left: 305 draws 5 at
  // unitsX, 0 at unitsX-pitch and 3 at unitsX-2·pitch.
  do {
    const int digit = value % 10;
    DrawImagePart(x, y, cellX + cellPitch * digit, cellY, cellW, cellH, sheet, 1);
    value /= 10;
    x -= pitch;
  } while (value > 0);
}

void DrawSmallDigits(int value, int unitsX, int y, int width) {
  if (value < 0) value = 0;
  int digits = width;
  // Without a width, the digits are counted first; for example, 1234 gives 4.
  if (digits <= 0) {
    digits = 1;
    for (int rest = value / 10; rest > 0; rest /= 10) ++digits;
  }
  // With a width, extra places draw 0 and higher digits are dropped. For example, 7 at width 3
  // shows 007, and 1234 at width 2 shows 34.
  for (int i = 0; i < digits; ++i) {
    DrawImagePart(unitsX - 12 * i, y, 16 * (value % 10), 280, 15, 15, gMenu.images.replayItem, 1);
    value /= 10;
  }
}

void DrawFramedBand(int top, int bottom, int inset) {
  DrawRectangle(0, top, 800, bottom, MakeColorCode(kHighlight[0], kHighlight[1], kHighlight[2]), 1);
  // The inner band leaves a rim of highlight colour, inset pixels thick, at the top and bottom.
  if (inset > 0) DrawRectangle(0, top + inset, 800, bottom - inset, MakeColorCode(247, 192, 99), 1);
  const uint32_t black = MakeColorCode(0, 0, 0);
  DrawRectangle(0, top, 800, top + 1, black, 1);
  DrawRectangle(0, bottom - 1, 800, bottom, black, 1);
}

void DrawChoiceBackdrop(float alpha, int top, int bottom) {
  SetPanelBlend(alpha, 0.5f);
  DrawRectangle(0, top, 800, bottom, MakeColorCode(0, 0, 0), 1);
  SetPanelBlend(alpha);
  // The top strip starts 64 px above the band, so its tiles end at top; the bottom strip starts at
  // bottom.
  DrawGradationStrips(top - 64, bottom);
}

void DrawFormationPlate(int id, int e) {
  DrawImagePart(144, e - 100, 0, 0, 511, 199, gMenu.images.formationPlate, 1);
  DrawFormationNameCell(id, 190, e - 87);
  DrawExtraStarsBadge(id, 390, e - 85);
  // -1 marks a form or caption picture that is not loaded. LoadMenuImages sets it, and
  // LeaveMenuScene restores it.
  if (gMenu.formationPicture != -1) DrawImagePart(200, e - 52, 0, 0, 127, 127, gMenu.formationPicture, 1);
  if (gMenu.captionPicture != -1) DrawImagePart(344, e - 52, 0, 0, 255, 127, gMenu.captionPicture, 1);
}

void EndPageDrawing() {
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
}

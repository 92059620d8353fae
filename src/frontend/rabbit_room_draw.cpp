// Drawing of the rabbit room: the three room bands, the shop list with its
// buy prompt, the R-point counter and the transfer prompt.
#include <algorithm>

#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "platform/kit.h"
#include "play/formations.h"
#include "records/save_files.h"

namespace {

// Vertical centre of each room band, indexed by row. At full alpha a band is 80 pixels tall (40
// above and 40 below), so centres 90 apart leave a 10-pixel gap between bands.
constexpr int kRoomCentres[ROOM_COUNT] = {175, 265, 355};
// Number of shop rows visible at once. FirstShownShopRow and DrawShopArrows both use it to decide
// the visible window.
constexpr int kShopRowsShown = 11;

// Five digits with leading zeros in the large cells of "usa_room.bmp"; a
// total beyond five digits shows its last five.
void DrawLargeDigits(int value, int unitsX, int y) {
  // Negative totals show as zero, and the modulo keeps only the last five digits: for example,
  // 123456 shows as 23456.
  value = std::max(value, 0) % 100000;
  for (int i = 0; i < 5; ++i) {
    // Cell i is drawn 24 pixels left of the units cell. The source x picks the digit's cell, so
    // digit 7 reads from x 260 + 168 = 428.
    DrawImagePart(unitsX - 24 * i, y, 260 + 24 * (value % 10), 116, 23, 29, gMenu.images.roomSheet, 1);
    value /= 10;
  }
}

// Yes at the left and no at the right, sliding in from the sides; the chosen one bright.
void DrawYesNo(int choice, int slide) {
  // The slide value is squared, so the offset grows quadratically: a slide of 10 pushes yes 100
  // pixels left and no 100 pixels right.
  const int s = slide * slide;
  // Any choice other than 0 or 1, such as a prompt with nothing chosen yet, leaves both options
  // dimmed.
  const int yes = choice == 0 ? 255 : 128;
  const int no = choice == 1 ? 255 : 128;
  SetDrawBrightness(yes, yes, yes);
  DrawImagePart(210 - s, 325, 0, 300, 179, 89, gMenu.images.slotItem, 1);
  SetDrawBrightness(no, no, no);
  DrawImagePart(410 + s, 325, 0, 390, 179, 89, gMenu.images.slotItem, 1);
  // Restores full brightness so that later drawing on the page is not dimmed.
  SetDrawBrightness(255, 255, 255);
}

// The cursor row in MENU_ROOM gets a highlighted band and a label clipped to it. Other rows get a
// plain band and their sheet picture. The cursor row in any other state gets the band alone.
void DrawRoomRow(int row) {
  const float alpha = gMenu.roomAlpha;
  const int centre = kRoomCentres[row];
  const bool cursor = row == gMenu.roomCursor;
  if (cursor && gMenu.state == MENU_ROOM) {
    const float highlight = gMenu.roomHighlight;
    // Half-height scales with both fades: with alpha 1 and highlight 0.5, half is 20, so the band
    // is 40 pixels tall.
    const int half = static_cast<int>(40.0f * alpha * highlight);
    DrawRowBand(centre - half, centre + half, true, alpha);
    // The clip keeps the sliding label inside the growing band.
    SetClipRect(0, centre - half, 800, centre + half);
    // The label slides in from x 194 at highlight 0 to x -6 at highlight 1.
    const int x = static_cast<int>(200.0f * (1.0f - highlight)) - 6;
    DrawImagePart(x, centre - 40, 0, 80 * row, 511, 79, gMenu.images.roomLabel, 1);
    ResetClipRect();
    return;
  }
  const int half = static_cast<int>(40.0f * alpha);
  DrawRowBand(centre - half, centre + half, false, alpha);
  if (cursor) return;
  SetPanelBlend(alpha);
  DrawImagePart(40, centre - 32, 0, 300 + 64 * row, 319, 63, gMenu.images.roomSheet, 1);
}

int FirstShownShopRow(int rows) {
  // Keeps the cursor on the sixth visible row where possible. The outer clamp keeps the last page
  // full: with 20 rows and cursor 17, first becomes min(12, 9) = 9, so rows 9 to 19 are shown.
  // With 11 or fewer rows, first is 0.
  const int first = std::max(0, gMenu.shopCursor - 5);
  return std::max(0, std::min(first, rows - kShopRowsShown));
}

void DrawShopRow(int index, int top) {
  const ShopEntry& entry = gMenu.shopList[static_cast<size_t>(index)];
  const float alpha = gMenu.shopAlpha;
  DrawRowBand(top, top + 28, index == gMenu.shopCursor, alpha);
  SetPanelBlend(alpha);
  const int sheet = gMenu.images.roomSheet;
  DrawImagePart(15, top + 6, 200, 280, 29, 15, gMenu.images.replayItem, 1);
  DrawSmallDigits(index, 66, top + 6, 3);
  // An unavailable entry shows only a placeholder cell, with no name, price or owned mark.
  if (!entry.available) {
    DrawImagePart(126, top - 2, 300, 32, 69, 31, sheet, 1);
    return;
  }
  DrawFormationNameCell(entry.formationId, 80, top - 2);
  // The price is taken modulo 10000, so at most four digits appear.
  DrawDigits(FormationRow(entry.formationId).price % 10000, 274, top + 4, 16, sheet, 260, 96, 20, 19, 19);
  DrawImagePart(295, top - 2, 260, 32, 39, 31, sheet, 1);
  if (entry.owned) DrawImagePart(350, top - 2, 260, 0, 99, 31, sheet, 1);
}

void DrawShopArrows(int first, int rows) {
  // The arrows are hidden while the buy prompt is open.
  if (gMenu.state == MENU_SHOP_BUY) return;
  // p flips every 12 frames, so each arrow bobs 5 pixels outward and back.
  const int p = (gMenu.frameCount / 12) % 2;
  SetPanelBlend(gMenu.shopAlpha);
  if (first > 0) DrawImagePart(455, 125 - 5 * p, 420, 240, 49, 49, gMenu.images.slotItem, 1);
  if (first + kShopRowsShown < rows) DrawImagePart(455, 445 + 5 * p, 420, 290, 49, 49, gMenu.images.slotItem, 1);
}

void DrawBuyPrompt() {
  // The product makes the prompt fade with the shop page as well as with its own alpha.
  const float alpha = gMenu.buyAlpha * gMenu.shopAlpha;
  const int rows = static_cast<int>(gMenu.shopList.size());
  // The cursor range is checked before shopList is indexed, so an empty list or a stray cursor
  // draws nothing.
  if (alpha <= 0.0f || gMenu.shopCursor < 0 || gMenu.shopCursor >= rows) return;
  DrawChoiceBackdrop(alpha, 250, 350);
  DrawFormationPlate(gMenu.shopList[static_cast<size_t>(gMenu.shopCursor)].formationId, 230);
  DrawYesNo(gMenu.buyChoice, gMenu.buySlide);
}

}  // namespace

void DrawRabbitRoom() {
  if (gMenu.roomAlpha <= 0.0f) return;
  for (int row = 0; row < ROOM_COUNT; ++row) DrawRoomRow(row);
  EndPageDrawing();
}

void DrawShopPage() {
  if (gMenu.shopAlpha <= 0.0f) return;
  const int rows = static_cast<int>(gMenu.shopList.size());
  const int first = FirstShownShopRow(rows);
  // Row tops are 32 pixels apart starting at 136, so the eleventh row sits at 456.
  for (int k = 0; k < kShopRowsShown && first + k < rows; ++k) DrawShopRow(first + k, 136 + 32 * k);
  DrawShopArrows(first, rows);
  DrawBuyPrompt();
  EndPageDrawing();
}

void DrawRPointCounter() {
  if (gMenu.pointsAlpha <= 0.0f) return;
  SetPanelBlend(gMenu.pointsAlpha);
  DrawImagePart(500, 415, 0, 200, 359, 89, gMenu.images.roomSheet, 1);
  // With the units cell at x 716, the five cells run leftwards to x 620.
  DrawLargeDigits(gSystemData.rPoints, 716, 455);
  EndPageDrawing();
}

void DrawTransferPage() {
  const float alpha = gMenu.transferAlpha;
  if (alpha <= 0.0f) return;
  DrawChoiceBackdrop(alpha, 250, 350);
  DrawRowBand(250, 310, true, alpha);
  SetPanelBlend(alpha);
  DrawLargeDigits(gMenu.transferPoints, 331, 265);
  DrawImagePart(355, 275, 260, 160, 199, 19, gMenu.images.roomSheet, 1);
  DrawYesNo(gMenu.transferChoice, gMenu.transferSlide);
  EndPageDrawing();
}

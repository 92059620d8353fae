// Drawing of the settings page, the style cards, the formation carousel, the
// delete prompt and the Conquest stage list.
#include <cmath>

#include "app/run_settings.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "frontend/page_helpers.h"
#include "frontend/setup_lists.h"
#include "platform/kit.h"
#include "records/save_files.h"

namespace {

// Resting y centre of each settings row, indexed by item; every row is pushed down by the square
// of its slide value, so a slide of 4 moves it 16 px. The jump from 330 to 400 leaves a wider gap
// before the last three rows.
constexpr int kSettingsCentres[SETTINGS_ITEM_COUNT] = {155, 190, 225, 260, 295, 330, 400, 435, 470};
// The carousel draws i from -3 to 3, so seven name cells, each 170 px from the next.
constexpr int kCarouselHalf = 3;
constexpr int kCarouselPitch = 170;

// Squaring makes the offset the same for either sign of the slide (-4 and 4 both give 16) and lets
// it shrink quickly as the slide nears zero.
int Square(int v) { return v * v; }

// Picks the value strip for one settings row from the setting-item sheet by the current run
// setting; rows without a value fall to the default case and draw nothing.
void DrawSettingsValue(int item, int y) {
  const int sheet = gMenu.images.settingItem;
  switch (item) {
    // The style is read as 1-based: style 1 takes the strip at source y 0, style 3 the one at 64.
    case SETTINGS_STYLE: DrawImagePart(399, y, 240, 32 * (gRunSettings.style - 1), 159, 31, sheet, 1); break;
    case SETTINGS_SLOW:
      if (gRunSettings.slow) DrawImagePart(419, y, 260, 192, 119, 31, sheet, 1);
      else DrawImagePart(418, y, 260, 224, 119, 31, sheet, 1);
      break;
    // Control value 0 is the strip at source y 300, and each further value sits 32 px lower.
    case SETTINGS_CONTROL: DrawImagePart(400, y, 0, 300 + 32 * gRunSettings.control, 199, 31, sheet, 1); break;
    case SETTINGS_FORMATION_A:
    case SETTINGS_FORMATION_B:
    case SETTINGS_FORMATION_C: {
      // Maps the three formation rows onto formations[0..2], which only works while the A, B and C
      // items are consecutive.
      const int id = gRunSettings.formations[item - SETTINGS_FORMATION_A];
      DrawFormationNameCell(id, 420, y);
      DrawExtraStarsBadge(id, 620, y);
      break;
    }
    default: break;
  }
}

// One reached stage of a Conquest save: its plate and caption, the lives and
// Rbits it starts with, and its score once cleared.
void DrawStageRow(const ConquestSave& save, int row, float alpha) {
  // Rows are 80 px apart: row 0 is laid out around y 144, row 4 around y 464.
  const int c = 144 + 80 * row;
  // One slide value shifts every row right by the same amount; a slide of 5 moves them 25 px.
  const int d = Square(gMenu.stageSlide);
  const int brightness = row == gMenu.replayStageCursor ? 255 : 144;
  // The stage array is read from index 1, so row 0 shows stages[1] and row 4 shows stages[5].
  const StageStartState& stage = save.stages[row + 1];
  const int replaySheet = gMenu.images.replayItem;
  SetPanelBlend(alpha);
  SetDrawBrightness(brightness, brightness, brightness);
  DrawImagePart(d + 4, c - 22, 0, 412, 511, 99, gMenu.images.menuItem, 1);
  DrawImagePart(d + 6, c - 6, 240, 68 * row, 239, 67, gMenu.images.menuItem, 1);
  DrawImagePart(d + 220, c - 4, 200, 320, 119, 63, replaySheet, 1);
  // Lives are shown one higher than stored: a startLives of 2 draws as 3.
  DrawDigits(stage.startLives + 1, d + 428, c + 2, 12, replaySheet, 0, 280, 16, 15, 15);
  DrawDigits(stage.startRbits, d + 428, c + 21, 12, replaySheet, 0, 280, 16, 15, 15);
  DrawImagePart(d + 445, c, 160, 300, 19, 19, replaySheet, 1);
  DrawImagePart(d + 445, c + 19, 180, 300, 19, 19, replaySheet, 1);
  // Only a cleared stage shows its score; any other value of cleared draws a fixed caption in its
  // place.
  if (stage.cleared == 1) {
    DrawDigits(stage.score, d + 418, c + 43, 12, replaySheet, 0, 280, 16, 15, 15);
    DrawImagePart(d + 430, c + 43, 160, 280, 39, 15, replaySheet, 1);
  } else {
    DrawImagePart(d + 380, c + 43, 250, 296, 79, 15, replaySheet, 1);
  }
}

}  // namespace

void DrawSettingsPage() {
  const float alpha = gMenu.settingsAlpha;
  for (int item = 0; item < SETTINGS_ITEM_COUNT; ++item) {
    // Same slide rule as the table above: the squared slide is added to the resting centre.
    const int centre = kSettingsCentres[item] + Square(gMenu.settingsSlide[item]);
    DrawRowBand(centre - 15, centre + 15, item == gMenu.settingsCursor, alpha);
    SetPanelBlend(alpha);
    // Rows up to the third formation put their caption at x 80 and the later rows at 280, which
    // depends on the item order.
    const int captionX = item <= SETTINGS_FORMATION_C ? 80 : 280;
    // Caption strips are stacked 32 px per item on the sheet, so item 2 reads source y 64.
    DrawImagePart(captionX, centre - 16, 0, 32 * item, 239, 31, gMenu.images.settingItem, 1);
    DrawSettingsValue(item, centre - 16);
  }
  EndPageDrawing();
}

void DrawStylePage() {
  const float alpha = gMenu.styleAlpha;
  DrawChoiceBackdrop(alpha, 150, 450);
  // A fourth card appears only when the unlock flag is exactly 1.
  const int cards = gSystemData.maniacUnlocked == 1 ? 4 : 3;
  // The left edge centres the row: four cards at a 160 px pitch start at 60, three start at 140.
  const int left = cards == 4 ? 60 : 140;
  for (int i = 0; i < cards; ++i) {
    const int brightness = i == gMenu.styleCursor ? 255 : 128;
    SetDrawBrightness(brightness, brightness, brightness);
    // The sheet holds two 200x256 cards per row, so card 3 is read from source (200, 256).
    DrawImagePart(left + 160 * i, 192, i % 2 * 200, i / 2 * 256, 199, 255, gMenu.images.style, 1);
  }
  EndPageDrawing();
}

void DrawFormationPage() {
  const float alpha = gMenu.formationAlpha;
  DrawChoiceBackdrop(alpha, 150, 450);
  const int count = static_cast<int>(gMenu.formationChoices.size());
  // With no choices only the backdrop is drawn, which also keeps Wrap away from a zero count.
  if (count == 0) {
    EndPageDrawing();
    return;
  }
  const float scroll = gMenu.formationScroll;
  // The plate fades as the scroll moves away from 0 and is fully transparent at ±1.
  SetPanelBlend(alpha, 1.0f - std::fabs(scroll));
  const int cursor = Wrap(gMenu.formationCursor, count);
  // The plate rises by 50·scroll²: a scroll of 0.5 draws it at y 248 instead of 260.
  DrawFormationPlate(gMenu.formationChoices[cursor], 260 - static_cast<int>(50.0f * scroll * scroll));
  for (int i = -kCarouselHalf; i <= kCarouselHalf; ++i) {
    // Adding 170·scroll moves every cell together; a scroll of ±1 shifts them one full pitch,
    // which lines up with the next cursor position.
    const int u = kCarouselPitch * i + static_cast<int>(170.0f * scroll);
    const int brightness = i == 0 ? 255 : 128;
    SetDrawBrightness(brightness, brightness, brightness);
    DrawImagePart(u + 310, 375, 330, 290, 179, 49, gMenu.images.settingItem, 1);
    // The wrapped index lets the seven cells repeat choices when there are fewer than seven.
    DrawFormationNameCell(gMenu.formationChoices[Wrap(cursor + i, count)], u + 320, 384);
  }
  EndPageDrawing();
}

void DrawDeletePage() {
  const float alpha = gMenu.deleteAlpha;
  DrawChoiceBackdrop(alpha, 250, 350);
  // The squared slide pushes the two buttons apart symmetrically: yes to the left and no to the
  // right.
  const int s = Square(gMenu.deleteSlide);
  const int yes = gMenu.deleteChoice == 0 ? 255 : 128;
  const int no = gMenu.deleteChoice == 1 ? 255 : 128;
  SetDrawBrightness(yes, yes, yes);
  DrawImagePart(210 - s, 255, 0, 300, 179, 89, gMenu.images.slotItem, 1);
  SetDrawBrightness(no, no, no);
  DrawImagePart(410 + s, 255, 0, 390, 179, 89, gMenu.images.slotItem, 1);
  EndPageDrawing();
}

void DrawConquestStagePage() {
  const float alpha = gMenu.stageAlpha;
  DrawChoiceBackdrop(alpha, 120, 480);
  DrawImageRotated(640, 400, 1.0, 0.0, gMenu.images.stageZuli, 1);
  DrawImagePart(520, 190, 180, 240, 239, 99, gMenu.images.slotItem, 1);
  // Null when the save cursor is off the list; the page then shows only the backdrop, the image
  // and the plate.
  const ConquestSave* save = ListEntryAt(&gConquestSaves, gMenu.saveCursor);
  if (save) {
    // At most five rows are drawn: a save with stagesReached 3 shows rows 0 to 2, which are
    // stages[1] to stages[3].
    const int rows = save->stagesReached < 5 ? save->stagesReached : 5;
    for (int row = 0; row < rows; ++row) DrawStageRow(*save, row, alpha);
  }
  EndPageDrawing();
}

// Drawing of the configuration and key-configuration pages: sliding row
// bands with their labels, the chosen values, the volume bars, and the bound
// keys and pad codes written in the bitmap font.
#include <algorithm>
#include <string>

#include "app/config.h"
#include "app/display.h"
#include "app/input.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "platform/kit.h"

namespace {

// The alpha, out of 255, for values not chosen and for the window row while full screen is chosen.
constexpr int kDimmed = 96;
constexpr int kKeyRowsShown = 12;  // enough that the last row can be reached on screen
// The highest first row, so that a twelve-row window ends exactly on the last key-configuration
// row.
constexpr int kLastFirstKeyRow = KEY_CONFIG_ROW_COUNT - kKeyRowsShown;

// The last row (leave) stands 10 px lower than the even pitch, set off from
// the settings above it.
int ConfigRowY(int row) {
  // Row 2 at rest sits at 150 + 60 = 210; the slide is squared, so a slide of 3 or -3 both push
  // the row 9 px down.
  const int base = row == CONFIG_MENU ? 490 : 150 + 30 * row;
  return base + gMenu.configSlide[row] * gMenu.configSlide[row];
}

// A part of "config_item.bmp" at a fraction of the page alpha (255 or 96).
void ConfigPart(int x, int y, int srcX, int srcY, int w, int h, int alpha) {
  // The part alpha becomes a fraction of the page alpha: 255 gives 1.0, 96 about 0.38.
  SetPanelBlend(gMenu.configAlpha, alpha / 255.0f);
  DrawImagePart(x, y, srcX, srcY, w, h, gMenu.images.configItem, 1);
}

struct ChoiceParts {
  // Source positions of the left and right value images, their shared width, and where each is
  // drawn on screen.
  int leftSrcX, leftSrcY, rightSrcX, rightSrcY, width, leftX, rightX;
};

// Two values with the separator between them; the current one bright.
void DrawChoice(int y, const ChoiceParts& p, bool leftChosen) {
  ConfigPart(p.leftX, y - 15, p.leftSrcX, p.leftSrcY, p.width, 31, leftChosen ? 255 : kDimmed);
  // The separator always stands at x 462, between the two values.
  ConfigPart(462, y - 15, 470, 64, 31, 31, 255);
  ConfigPart(p.rightX, y - 15, p.rightSrcX, p.rightSrcY, p.width, 31, leftChosen ? kDimmed : 255);
}

void DrawWindowSize(int y) {
  int width = gConfig.windowWidth;
  int height = gConfig.windowHeight;
  const int index = gMenu.configEdit.modeIndex;
  // The same fallback as the page's logic: an index naming no listed mode shows the configured
  // window size.
  if (index >= 0 && index < static_cast<int>(gDisplayModes.size())) {
    width = gDisplayModes[static_cast<size_t>(index)].width;
    height = gDisplayModes[static_cast<size_t>(index)].height;
  }
  const float fraction = gMenu.configEdit.fullScreen == 1 ? kDimmed / 255.0f : 1.0f;
  SetPanelBlend(gMenu.configAlpha, fraction);
  DrawSmallDigits(width, 453, y - 8);
  // The height is drawn digit by digit from the 16 px digit cells of the replay sheet, 12 px
  // apart: 720 draws source x 112, 32 and 0 at x 487, 499 and 511.
  const std::wstring heightDigits = std::to_wstring(std::max(height, 0));
  for (size_t i = 0; i < heightDigits.size(); ++i) {
    const int digit = heightDigits[i] - L'0';
    DrawImagePart(487 + 12 * static_cast<int>(i), y - 8, 16 * digit, 280, 15, 15, gMenu.images.replayItem, 1);
  }
  ConfigPart(462, y - 15, 470, 64, 31, 31, static_cast<int>(fraction * 255.0f));
}

void DrawVolume(int y, int level) {
  ConfigPart(346, y - 15, 380, 128, 31, 31, 255);
  // Ten segments 20 px apart from x 374; those up to the level use the lit image at source x 444,
  // the rest 476, so level 3 lights the first three.
  for (int j = 1; j <= 10; ++j) ConfigPart(374 + 20 * (j - 1), y - 15, j <= level ? 444 : 476, 128, 31, 31, 255);
  ConfigPart(582, y - 15, 412, 128, 31, 31, 255);
}

// Shared by the four on/off rows; the left value counts as chosen when the setting is 1.
const ChoiceParts kOnOff = {380, 64, 380, 96, 79, 415, 463};

void DrawConfigValues(int row, int y) {
  switch (row) {
    case CONFIG_SCREEN: DrawChoice(y, {256, 0, 256, 32, 149, 347, 458}, gMenu.configEdit.fullScreen == 1); break;
    case CONFIG_WINDOW: DrawWindowSize(y); break;
    case CONFIG_ASPECT: DrawChoice(y, {256, 64, 256, 96, 119, 357, 479}, gConfig.upscaleMode == 0); break;
    case CONFIG_COLOR: DrawChoice(y, {410, 0, 410, 32, 89, 403, 464}, gMenu.configEdit.colorDepth32 == 1); break;
    case CONFIG_FPS: DrawChoice(y, kOnOff, gConfig.showFps == 1); break;
    case CONFIG_DARK: DrawChoice(y, kOnOff, gConfig.darkenBackground == 1); break;
    case CONFIG_BLUR: DrawChoice(y, kOnOff, gConfig.motionBlur == 1); break;
    case CONFIG_SKIP: DrawChoice(y, kOnOff, gConfig.skipDialogue == 1); break;
    case CONFIG_SE: DrawVolume(y, gConfig.seVolume); break;
    case CONFIG_BGM: DrawVolume(y, gConfig.bgmVolume); break;
    case CONFIG_CONTROLLER: ConfigPart(381, y - 15, 256, 160, 199, 31, 255); break;
    default: break;
  }
}

// Characters 32..126 of "newfont.bmp"; others are left out.
void DrawBitmapText(const std::wstring& text, int x, int y) {
  for (wchar_t c : text) {
    if (c < 32 || c > 126) continue;
    const int index = static_cast<int>(c) - 32;
    // The sheet holds 23 characters to a row in 22 px cells, of which 11 px are drawn: 'A' is
    // index 33, column 10, row 1, source (220, 26).
    DrawImagePart(x, y - 13, 22 * (index % 23), 26 * (index / 23), 11, 26, gMenu.images.inputFont, 1);
    x += 11;
  }
}

int FirstKeyRow() {
  // The window stays at the top until the cursor reaches row 9, then scrolls to keep the cursor on
  // the ninth row shown: cursor 12 gives first row 4, clamped at kLastFirstKeyRow.
  if (gMenu.keyConfigCursor < 9) return 0;
  return std::min(gMenu.keyConfigCursor - 8, kLastFirstKeyRow);
}

int EditPadCode(int row) {
  // The edit array holds two reserved values, then the button codes, then the direction codes; the
  // first rows are the directions, later rows map back onto the buttons.
  if (row < PAD_DIRECTION_COUNT) return gMenu.padBindingEdit[2 + PAD_BUTTON_ACTION_COUNT + row];
  return gMenu.padBindingEdit[2 + row - PAD_DIRECTION_COUNT];
}

void DrawPadIcon(int code, int y) {
  int cell = 0;
  // A code with no icon cell draws nothing.
  if (!PadCodeIconCell(code, &cell)) return;
  // Four cells to a row on a 64 px grid, with the icon starting 16 px into its cell.
  const int column = 64 * (cell % 4);
  const int top = 64 * (cell / 4) + 16;
  // Codes 4 to 7 take a wider 48 px cut drawn 8 px further left; all others take 32 px.
  if (code >= 4 && code <= 7) DrawImagePart(392, y - 16, column + 8, top, 48, 32, gMenu.images.padButton, 1);
  else DrawImagePart(400, y - 16, column + 16, top, 32, 32, gMenu.images.padButton, 1);
}

void DrawBindings(int row, int y) {
  const float alpha = gMenu.keyConfigAlpha;
  SetPanelBlend(alpha);
  int keyX = 540;
  // With an XInput pad the icon replaces the pad code's text, and the key name moves left to x
  // 506.
  if (gPadInput.xinputPresent) {
    DrawPadIcon(EditPadCode(row), y);
    keyX = 506;
  } else {
    DrawBitmapText(gMenu.keyNames[ACTION_COUNT + row], 360, y);
  }
  // The pause row's key name is drawn at half alpha.
  if (row == ACTION_PAUSE) SetPanelBlend(alpha, 128.0f / 255.0f);
  DrawBitmapText(gMenu.keyNames[row], keyX, y);
}

void DrawKeyRow(int row, int y) {
  DrawRowBand(y - 14, y + 14, row == gMenu.keyConfigCursor, gMenu.keyConfigAlpha);
  SetPanelBlend(gMenu.keyConfigAlpha);
  // Rows before KEY_CONFIG_OK take their label from the sheet's left column and show bindings; the
  // rows from KEY_CONFIG_OK on come from the right column, 64 px higher, with no bindings.
  if (row < KEY_CONFIG_OK) {
    DrawImagePart(80, y - 16, 0, 32 * row, 255, 31, gMenu.images.controllerItem, 1);
    DrawBindings(row, y);
  } else {
    DrawImagePart(145, y - 16, 256, 32 * row - 64, 375, 31, gMenu.images.controllerItem, 1);
  }
}

void DrawKeyScrollArrows(int first) {
  // The arrows bob between two positions 5 px apart, switching every 12 frames.
  const int phase = (gMenu.frameCount / 12) % 2;
  SetPanelBlend(gMenu.keyConfigAlpha);
  // The up arrow shows when rows are hidden above, the down arrow when rows remain below.
  if (first > 0) DrawImagePart(750, phase ? 120 : 125, 420, 240, 49, 49, gMenu.images.slotItem, 1);
  if (first < kLastFirstKeyRow) DrawImagePart(750, phase ? 450 : 445, 420, 290, 49, 49, gMenu.images.slotItem, 1);
}

}  // namespace

void DrawConfigPage() {
  // A page faded out fully draws nothing, including its ending.
  if (gMenu.configAlpha <= 0.0f) return;
  for (int row = 0; row < CONFIG_ROW_COUNT; ++row) {
    const int y = ConfigRowY(row);
    DrawRowBand(y - 14, y + 14, row == gMenu.configCursor, gMenu.configAlpha);
    // The window row is dimmed in full screen, the same case in which the cursor skips it.
    const bool dimmed = row == CONFIG_WINDOW && gMenu.configEdit.fullScreen == 1;
    ConfigPart(50, y - 16, 0, 32 * row, 255, 31, dimmed ? kDimmed : 255);
    DrawConfigValues(row, y);
  }
  EndPageDrawing();
}

void DrawKeyConfigPage() {
  if (gMenu.keyConfigAlpha <= 0.0f) return;
  const int first = FirstKeyRow();
  for (int row = first; row < first + kKeyRowsShown && row < KEY_CONFIG_ROW_COUNT; ++row) {
    const int slide = gMenu.keyConfigSlide[row];
    // Rows from KEY_CONFIG_OK on stand 8 px lower, set apart from the binding rows.
    const int y = 150 + 30 * (row - first) + (row >= KEY_CONFIG_OK ? 8 : 0) + slide * slide;
    DrawKeyRow(row, y);
  }
  DrawKeyScrollArrows(first);
  EndPageDrawing();
}

// The configuration page: twelve rows. The display settings are edited on
// copies and applied only when the page is left through its last row; the
// others go straight into the configuration and act at once. Leaving always
// writes "game.cfg".
#include "app/announce.h"
#include "app/config.h"
#include "app/display.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "platform/kit.h"

namespace {

constexpr int kRestartLoop = BGM_FLAG_RESTART | BGM_FLAG_LOOP;

bool ValidModeIndex(int index) { return index >= 0 && index < static_cast<int>(gDisplayModes.size()); }

// The size of a listed mode; the configured window size when the index
// names none (a size the list does not hold is kept as it is).
void ModeSize(int index, int* width, int* height) {
  if (ValidModeIndex(index)) {
    *width = gDisplayModes[static_cast<size_t>(index)].width;
    *height = gDisplayModes[static_cast<size_t>(index)].height;
  } else {
    *width = gConfig.windowWidth;
    *height = gConfig.windowHeight;
  }
}

// The window size row is skipped while full screen is chosen.
void MoveConfigCursor(int step) {
  int cursor = Wrap(gMenu.configCursor + step, CONFIG_ROW_COUNT);
  if (cursor == CONFIG_WINDOW && gMenu.configEdit.fullScreen == 1) cursor += step;
  gMenu.configCursor = cursor;
  PlaySe(SE_CURSOR);
  AnnounceConfigItem();
  RequestBgm(BGM_NONE, 0);  // ends a volume preview
}

// A two-valued row: left picks `leftValue`, right the other; right wins when both are pressed.
template <typename T>
void ToggleRow(T* value, T leftValue, T rightValue) {
  if (Pressed(INPUT_LEFT) && *value != leftValue) {
    *value = leftValue;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT) && *value != rightValue) {
    *value = rightValue;
    PlaySe(SE_CURSOR);
  }
}

void ChangeScreenRow() {
  if (Pressed(INPUT_LEFT) && gMenu.configEdit.fullScreen == 0) {
    gMenu.configEdit.fullScreen = 1;
    gMenu.configEdit.modeIndex = gMenu.modeIndex;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT) && gMenu.configEdit.fullScreen == 1) {
    gMenu.configEdit.fullScreen = 0;
    PlaySe(SE_CURSOR);
  }
}

void ChangeWindowRow() {
  const int count = static_cast<int>(gDisplayModes.size());
  if (!ValidModeIndex(gMenu.configEdit.modeIndex)) return;  // an unlisted size stays as configured
  if (Pressed(INPUT_LEFT)) {
    gMenu.configEdit.modeIndex = Wrap(gMenu.configEdit.modeIndex - 1, count);
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT)) {
    gMenu.configEdit.modeIndex = Wrap(gMenu.configEdit.modeIndex + 1, count);
    PlaySe(SE_CURSOR);
  }
}

// The level changes first, so a change to 0 is already silent.
void StepVolume(uint8_t* level, int step, void (*apply)()) {
  const int next = *level + step;
  if (next < 0 || next > 10) return;
  *level = static_cast<uint8_t>(next);
  PlaySe(SE_CURSOR);
  apply();
}

void PreviewBgmVolume() {
  ApplyBgmVolume();
  RequestBgm(BGM_SETUP, BGM_FLAG_LOOP);
}

void ChangeVolumeRow(uint8_t* level, void (*apply)()) {
  if (Pressed(INPUT_LEFT)) StepVolume(level, -1, apply);
  if (Pressed(INPUT_RIGHT)) StepVolume(level, 1, apply);
}

void ChangeCurrentRow() {
  switch (gMenu.configCursor) {
    case CONFIG_SCREEN: ChangeScreenRow(); break;
    case CONFIG_WINDOW: ChangeWindowRow(); break;
    case CONFIG_ASPECT: ToggleRow<uint16_t>(&gConfig.upscaleMode, 0, 1); break;
    case CONFIG_COLOR: ToggleRow<uint8_t>(&gMenu.configEdit.colorDepth32, 1, 0); break;
    case CONFIG_FPS: ToggleRow<uint8_t>(&gConfig.showFps, 1, 0); break;
    case CONFIG_DARK: ToggleRow<uint8_t>(&gConfig.darkenBackground, 1, 0); break;
    case CONFIG_BLUR: ToggleRow<uint8_t>(&gConfig.motionBlur, 1, 0); break;
    case CONFIG_SKIP: ToggleRow<uint8_t>(&gConfig.skipDialogue, 1, 0); break;
    case CONFIG_SE: ChangeVolumeRow(&gConfig.seVolume, ApplySeVolume); break;
    case CONFIG_BGM: ChangeVolumeRow(&gConfig.bgmVolume, PreviewBgmVolume); break;
    default: break;
  }
}

void OpenKeyConfigPage() {
  int32_t* edit = gMenu.padBindingEdit;
  for (int i = 0; i < 2; ++i) edit[i] = gConfig.reserved[i];
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) edit[2 + b] = gConfig.padButtons[b];
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) edit[2 + PAD_BUTTON_ACTION_COUNT + d] = gConfig.padDirections[d];
  for (int a = 0; a < ACTION_COUNT; ++a) gMenu.keyBindingEdit[a] = gConfig.keys[a];
  BuildPadBindingNames(gMenu.keyNames + ACTION_COUNT, edit + 2 + PAD_BUTTON_ACTION_COUNT, edit + 2);
  BuildKeyBindingNames(gMenu.keyNames, gMenu.keyBindingEdit);
  SetMenuState(MENU_KEY_CONFIG);
  gMenu.keyConfigCursor = 0;
  gMenu.bindWaiting = 0;
  for (int32_t& slide : gMenu.keyConfigSlide) slide = SLIDE_START;
  PlaySe(SE_DECIDE);
  AnnounceKeyConfigItem();
}

// The window/full-screen switch; the new flag follows the platform's answer.
void SwitchWindowMode() {
  const int result = ChangeWindowMode(gConfig.fullScreen == 1 ? 1 : 0);
  uint8_t fullScreen = gConfig.fullScreen;
  if (result == 0) fullScreen = gConfig.fullScreen == 1 ? 0 : 1;
  else if (result == -2) fullScreen = 1;
  gConfig.fullScreen = fullScreen;
  gMenu.configEdit.fullScreen = fullScreen;
  gDisplay.fullScreen = fullScreen;
  if (fullScreen == 1) gMenu.configEdit.modeIndex = gMenu.modeIndex;
}

void ApplyScreenSize() {
  gConfig.colorDepth32 = gMenu.configEdit.colorDepth32;
  int width = 0;
  int height = 0;
  ModeSize(gMenu.configEdit.modeIndex, &width, &height);
  const int result = ApplyScreenMode(width, height, &gConfig.colorDepth32);
  gMenu.configEdit.colorDepth32 = gConfig.colorDepth32;
  if (result == 0) {
    gConfig.windowWidth = static_cast<int16_t>(width);
    gConfig.windowHeight = static_cast<int16_t>(height);
    gMenu.modeIndex = gMenu.configEdit.modeIndex;
  } else {
    gMenu.configEdit.modeIndex = gMenu.modeIndex;
  }
  if (gConfig.windowHeight != 0) {
    gDisplay.windowAspect = static_cast<double>(gConfig.windowWidth) / gConfig.windowHeight;
  }
}

bool DisplayEdited() {
  return gMenu.configEdit.fullScreen != gConfig.fullScreen || gMenu.configEdit.colorDepth32 != gConfig.colorDepth32 ||
         gMenu.configEdit.modeIndex != gMenu.modeIndex;
}

void LeaveConfigPage() {
  SetMenuState(MENU_MAIN);
  if (DisplayEdited()) {
    if (gMenu.configEdit.fullScreen != gConfig.fullScreen) SwitchWindowMode();
    ApplyScreenSize();
    ApplyConfigDisplayChange();
  }
  RequestBgm(BGM_TITLE, kRestartLoop);
  AnnounceMainMenuItem();
  PlaySe(SE_DECIDE);
  WriteConfigFile();
}

// Deletes a font handle and creates its replacement, so repeated rebuilds
// never pile fonts up toward the kit's limit.
int RecreateFont(int oldFont, int size, int fontType) {
  if (oldFont != -1) DeleteHandle(oldFont);
  SetDefaultFontType(2);
  return CreateFontToHandle(L"MS Gothic", size, 4, fontType, -1, -1, 0, -1);
}

}  // namespace

void OpenConfigPage() {
  SetMenuState(MENU_CONFIG);
  gMenu.modeIndex = FindDisplayMode(gDisplayModes, gConfig.windowWidth, gConfig.windowHeight);
  gMenu.configEdit.fullScreen = gConfig.fullScreen;
  gMenu.configEdit.colorDepth32 = gConfig.colorDepth32;
  gMenu.configEdit.modeIndex = gMenu.modeIndex;
  for (int32_t& slide : gMenu.configSlide) slide = SLIDE_START;
}

void ApplyConfigDisplayChange() {
  SetImageCreateFlag(0);
  SetDrawTarget(KIT_BACK_BUFFER);
  SetFilterMode(FILTER_BILINEAR);
  SetTransparentColor(32, 144, 144);
  DeleteAllImages();
  gDisplay.renderTarget = CreateOffscreenImage(SCREEN_WIDTH, SCREEN_HEIGHT, 0);
  // The rest of this frame draws into the new target, as every frame does.
  SetDrawTarget(gDisplay.renderTarget);
  gDisplay.fullScreen = gConfig.fullScreen;
  LoadMenuImages();
  gMenu.font = RecreateFont(gMenu.font, 15, 2);
  ReloadAnnounceIconSheet();
  gAnnounce.font = RecreateFont(gAnnounce.font, 16, 3);
}

void UpdateConfigPage() {
  if (Pressed(INPUT_UP)) MoveConfigCursor(-1);
  if (Pressed(INPUT_DOWN)) MoveConfigCursor(1);
  ChangeCurrentRow();
  if (Pressed(INPUT_ACCEPT) && gMenu.configCursor == CONFIG_CONTROLLER) {
    OpenKeyConfigPage();
  } else if (Pressed(INPUT_ACCEPT) && gMenu.configCursor == CONFIG_MENU) {
    LeaveConfigPage();
    return;
  }
  if (Pressed(INPUT_CANCEL)) {
    PlaySe(SE_CANCEL);
    gMenu.configCursor = CONFIG_MENU;
    AnnounceConfigItem();
  }
}

// The key-configuration page: fourteen action rows, then OK, RESET and
// CANCEL. The bindings are edited on copies; on an action row accept waits
// for the next pad button, stick, pad direction or key and binds it with the
// swap rules of the binding functions.
#include "app/config.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"

namespace {

constexpr int kPadButtonStates = 16;
constexpr int kPadDirectionState = 16;  // raw states 16..19: pad up, down, left, right
constexpr int kStickState = 20;         // raw states 20, 21: left and right stick
constexpr int kStickUp = 4;             // stick codes 4..7: up, down, left, right
constexpr int kStickRight = 7;
constexpr int kKeyLeftCtrl = 29;
constexpr int kKeyRightAlt = 184;
constexpr int kEditDirections = 2 + PAD_BUTTON_ACTION_COUNT;

int32_t* EditButtons() { return gMenu.padBindingEdit + 2; }
int32_t* EditDirections() { return gMenu.padBindingEdit + kEditDirections; }

// The edit copy in the shape of the record the binding functions take.
GameConfig EditAsConfig() {
  GameConfig config = gConfig;
  for (int i = 0; i < 2; ++i) config.reserved[i] = gMenu.padBindingEdit[i];
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) config.padButtons[b] = EditButtons()[b];
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) config.padDirections[d] = EditDirections()[d];
  return config;
}

void StoreEdit(const GameConfig& config) {
  for (int i = 0; i < 2; ++i) gMenu.padBindingEdit[i] = config.reserved[i];
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) EditButtons()[b] = config.padButtons[b];
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) EditDirections()[d] = config.padDirections[d];
}

void RebuildPadNames() { BuildPadBindingNames(gMenu.keyNames + ACTION_COUNT, EditDirections(), EditButtons()); }
void RebuildKeyNames() { BuildKeyBindingNames(gMenu.keyNames, gMenu.keyBindingEdit); }

bool PadPressed(int index) { return gMenu.padStates[index] == KEY_PRESSED; }
bool KeyPressedNow(int code) { return gMenu.keyStates[code] == KEY_PRESSED; }

void BindPad(int code) {
  GameConfig config = EditAsConfig();
  BindPadCode(&config, config.padDirections, code, gMenu.keyConfigCursor);
  StoreEdit(config);
  gMenu.bindWaiting = 0;
  AnnounceKeyConfigItem();
  RebuildPadNames();
  PlaySe(SE_DECIDE);
}

// Buttons, then held stick directions, then pad directions that are not the
// left stick seen twice; each check may bind, the later one winning.
bool CapturePad() {
  bool bound = false;
  for (int button = 0; button < kPadButtonStates; ++button) {
    if (!PadPressed(button)) continue;
    BindPad(PAD_BUTTON_1 + button);
    bound = true;
    break;
  }
  for (int stick = 0; stick < 2; ++stick) {
    const int code = gMenu.padStates[kStickState + stick];
    if (code < kStickUp || code > kStickRight) continue;
    BindPad(PAD_ANALOG1_UP + 4 * stick + (code - kStickUp));
    bound = true;
    break;
  }
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) {
    if (!PadPressed(kPadDirectionState + d)) continue;
    if (gMenu.padStates[kStickState] == kStickUp + d) continue;  // the left stick reported as the pad
    BindPad(PAD_UP + d);
    bound = true;
    break;
  }
  return bound;
}

int FirstPressedKey() {
  for (int code = 0; code < KEYBOARD_STATE_COUNT; ++code) {
    if (!KeyPressedNow(code)) continue;
    // AltGr arrives as left Ctrl with right Alt.
    if (code == kKeyLeftCtrl && KeyPressedNow(kKeyRightAlt)) return kKeyRightAlt;
    return code;
  }
  return -1;
}

bool CaptureKey() {
  const int key = FirstPressedKey();
  if (key < 0) return false;
  if (key == KEY_CODE_ESCAPE) {
    gMenu.bindWaiting = 0;
    AnnounceKeyConfigItem();
    PlaySe(SE_CANCEL);
    return false;
  }
  if (!BindKey(gMenu.keyBindingEdit, key, gMenu.keyConfigCursor)) {
    PlaySe(SE_ERROR);
    return false;
  }
  RebuildKeyNames();
  gMenu.bindWaiting = 0;
  AnnounceKeyConfigItem();
  PlaySe(SE_DECIDE);
  return true;
}

// The line changes only where it differs: around the last three rows (and on
// the wrap from the bottom to the top).
void MoveCursorUp() {
  gMenu.keyConfigCursor = Wrap(gMenu.keyConfigCursor - 1, KEY_CONFIG_ROW_COUNT);
  PlaySe(SE_CURSOR);
  if (gMenu.keyConfigCursor >= KEY_CONFIG_OK - 1) AnnounceKeyConfigItem();
}

void MoveCursorDown() {
  ++gMenu.keyConfigCursor;
  if (gMenu.keyConfigCursor >= KEY_CONFIG_ROW_COUNT) {
    gMenu.keyConfigCursor = 0;
    AnnounceKeyConfigItem();
  }
  PlaySe(SE_CURSOR);
  if (gMenu.keyConfigCursor >= KEY_CONFIG_OK) AnnounceKeyConfigItem();
}

void AcceptOk() {
  const GameConfig config = EditAsConfig();
  for (int i = 0; i < 2; ++i) gConfig.reserved[i] = config.reserved[i];
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) gConfig.padButtons[b] = config.padButtons[b];
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) gConfig.padDirections[d] = config.padDirections[d];
  for (int a = 0; a < ACTION_COUNT; ++a) gConfig.keys[a] = gMenu.keyBindingEdit[a];
  // Back with the display edits as they were.
  SetMenuState(MENU_CONFIG);
  for (int32_t& slide : gMenu.configSlide) slide = SLIDE_START;
  AnnounceConfigItem();
  PlaySe(SE_DECIDE);
}

void AcceptReset() {
  GameConfig config = EditAsConfig();
  SetDefaultPadBindings(&config, config.padDirections, gPadInput.xinputPresent);
  StoreEdit(config);
  SetDefaultKeyBindings(gMenu.keyBindingEdit);
  RebuildPadNames();
  RebuildKeyNames();
  PlaySe(SE_DECIDE);
}

void AcceptCancel() {
  OpenConfigPage();  // the display edits are dropped too
  AnnounceConfigItem();
  PlaySe(SE_CANCEL);
}

}  // namespace

void UpdateKeyConfigPage() {
  bool bound = false;
  if (Pressed(INPUT_UP) && !gMenu.bindWaiting) MoveCursorUp();
  if (Pressed(INPUT_DOWN) && !gMenu.bindWaiting) MoveCursorDown();
  if (Pressed(INPUT_ACCEPT)) {
    if (gMenu.keyConfigCursor == KEY_CONFIG_OK) AcceptOk();
    else if (gMenu.keyConfigCursor == KEY_CONFIG_RESET) AcceptReset();
    else if (gMenu.keyConfigCursor == KEY_CONFIG_CANCEL) AcceptCancel();
    if (gMenu.state != MENU_KEY_CONFIG) return;
  }
  const bool actionRow = gMenu.keyConfigCursor < KEY_CONFIG_OK;
  if (actionRow && gMenu.bindWaiting == 1) bound = CapturePad();
  if (actionRow && gMenu.bindWaiting == 1) bound = CaptureKey() || bound;
  if (gMenu.bindWaiting || bound) return;
  if (actionRow && Pressed(INPUT_ACCEPT)) {
    gMenu.bindWaiting = 1;
    AnnounceKeyConfigItem();
    PlaySe(SE_CURSOR);
  } else if (Pressed(INPUT_CANCEL)) {
    PlaySe(SE_CANCEL);
    gMenu.keyConfigCursor = KEY_CONFIG_CANCEL;
    AnnounceKeyConfigItem();
  }
}

// Player input: one 16-bit action word per frame from the bound keys and pad
// codes, per-action states with optional auto-repeat of the directions, the
// default bindings, the binding rules of the key-configuration page, and the
// names and icon cells of keys and pad codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/config.h"
#include "platform/kit.h"

// Binding slots, in configuration order.
enum Action {
  ACTION_UP = 0,
  ACTION_DOWN = 1,
  ACTION_LEFT = 2,
  ACTION_RIGHT = 3,
  ACTION_ACCEPT = 4,
  ACTION_CANCEL = 5,
  ACTION_SHOT = 6,
  ACTION_HYPER = 7,
  ACTION_SLOW = 8,
  ACTION_FORMATION_CYCLE = 9,
  ACTION_FORMATION_A = 10,
  ACTION_FORMATION_B = 11,
  ACTION_FORMATION_C = 12,
  ACTION_PAUSE = 13,
};

// The action word of one frame; replays store one per recorded frame.
using ActionMask = uint16_t;

enum ActionBit : uint16_t {
  ACTION_BIT_UP = 0x1,
  ACTION_BIT_DOWN = 0x2,
  ACTION_BIT_LEFT = 0x4,
  ACTION_BIT_RIGHT = 0x8,
  ACTION_BIT_SHOT = 0x10,
  ACTION_BIT_HYPER = 0x20,
  ACTION_BIT_SLOW = 0x40,
  ACTION_BIT_FORMATION_CYCLE = 0x80,
  ACTION_BIT_FORMATION_A = 0x100,
  ACTION_BIT_FORMATION_B = 0x200,
  ACTION_BIT_FORMATION_C = 0x400,
  ACTION_BIT_PAUSE = 0x800,
  ACTION_BIT_ACCEPT = 0x1000,
  ACTION_BIT_CANCEL = 0x2000,
};

enum KeyState {
  KEY_IDLE = 0,
  KEY_RELEASED = 1,  // went up this frame
  KEY_HELD = 2,
  KEY_PRESSED = 3,  // went down this frame, or an auto-repeat step
};

enum InputIndex {
  INPUT_RIGHT = 0,
  INPUT_LEFT = 1,
  INPUT_UP = 2,
  INPUT_DOWN = 3,
  INPUT_ACCEPT = 4,
  INPUT_CANCEL = 5,
  INPUT_SHOT = 6,
  INPUT_HYPER = 7,
  INPUT_SLOW = 8,
  INPUT_FORMATION_CYCLE = 9,
  INPUT_FORMATION_A = 10,
  INPUT_FORMATION_B = 11,
  INPUT_FORMATION_C = 12,
  INPUT_PAUSE = 13,
  // 14..17: the auto-repeat counters of right, left, up and down.
  INPUT_REPEAT_RIGHT = 14,
  INPUT_REPEAT_LEFT = 15,
  INPUT_REPEAT_UP = 16,
  INPUT_REPEAT_DOWN = 17,
};
constexpr int INPUT_STATE_COUNT = 18;

// A KeyState per InputIndex, then the four auto-repeat counters. Index it
// directly: states[INPUT_SHOT] == KEY_PRESSED.
struct InputStates {
  int32_t values[INPUT_STATE_COUNT];
  int32_t& operator[](int index) { return values[index]; }
  const int32_t& operator[](int index) const { return values[index]; }
};

// Pad binding codes; -1 = none.
enum PadCode {
  PAD_CODE_NONE = -1,
  PAD_BUTTON_1 = 0,  // .. PAD_BUTTON_16 = 15
  PAD_BUTTON_16 = 15,
  PAD_UP = 20,
  PAD_DOWN = 21,
  PAD_LEFT = 22,
  PAD_RIGHT = 23,
  PAD_ANALOG1_UP = 10000,
  PAD_ANALOG1_DOWN = 10001,
  PAD_ANALOG1_LEFT = 10002,
  PAD_ANALOG1_RIGHT = 10003,
  PAD_ANALOG2_UP = 10004,
  PAD_ANALOG2_DOWN = 10005,
  PAD_ANALOG2_LEFT = 10006,
  PAD_ANALOG2_RIGHT = 10007,
};

// Digital pad bits of PadState.buttons; button k+1 (k = 0..15) is 16 << k.
constexpr uint32_t PAD_BIT_DOWN = 0x1;
constexpr uint32_t PAD_BIT_LEFT = 0x2;
constexpr uint32_t PAD_BIT_RIGHT = 0x4;
constexpr uint32_t PAD_BIT_UP = 0x8;

// Pad state of one frame: stick values are -1, 0 or +1 (+1 right and down).
struct PadState {
  uint32_t buttons;
  float lx, ly, rx, ry;
};

constexpr int PAD_BUTTON_MASK_COUNT = 20;
// [0..3] the masks of codes 20..23, [4 + k] the mask of button code k.
extern const std::array<int, PAD_BUTTON_MASK_COUNT> gPadButtonMasks;

struct PadInput {
  uint8_t xinputPresent;  // 1 while an XInput pad answers on pad 1
  XInputPadState xinput;  // the record last read
  int32_t lastProbeTime;  // ms of the last XInput probe
};
extern PadInput gPadInput;
// The pad state as the program starts: no XInput pad found, none probed yet.
void ResetPadInput();

constexpr int XINPUT_REPROBE_MS = 3000;
constexpr int RAW_PAD_STATE_COUNT = 22;
constexpr int KEYBOARD_STATE_COUNT = 256;
constexpr int KEY_CODE_ENTER = 28;
constexpr int KEY_CODE_ESCAPE = 1;

// Removes the platform's keyboard-to-pad mapping of pad 1, so keys never show
// up as pad buttons.
void InitInput();
// The action word of `player` (pad player + 1; only player 0 is used). 0
// while the window is inactive.
void ReadActionMask(int player, ActionMask* mask);
// Turns a word into per-action states; with autoRepeat the directions report
// KEY_PRESSED again after 24 held frames and then every 8 frames.
void UpdateInputStates(ActionMask mask, InputStates* states, uint8_t autoRepeat);
// KeyStates of pad buttons 1..16 (0..15), pad up, down, left, right (16..19),
// and the direction of the left and right stick (20, 21: 6 left, 7 right,
// 4 up, 5 down, 0 none). Untouched while the window is inactive.
void ReadRawPadStates(int32_t states[RAW_PAD_STATE_COUNT]);
// KeyStates of every DirectInput key code.
void ReadKeyboardStates(int32_t states[KEYBOARD_STATE_COUNT]);

PadState XInputToPadState(const XInputPadState& record);
void ReadDirectInputPadState(int pad, PadState* state);
bool TestAnalogCode(const PadState& state, int code);
bool TestPadCode(const PadState& state, int code);

// Default bindings.
void SetDefaultKeyBindings(int32_t keys[ACTION_COUNT]);
// The pad defaults for the pad kind: directions into `directions`, the rest
// into config->padButtons.
void SetDefaultPadBindings(GameConfig* config, int32_t directions[PAD_DIRECTION_COUNT], uint8_t xinput);
// The configuration file's pad defaults (directions 20..23, buttons 0,1,0,3,5,1,1,2,3,7).
void SetConfigFilePadDefaults(GameConfig* config);

// Binding rules of the key-configuration page.
int32_t* KeyBindingSlot(int32_t keys[ACTION_COUNT], int action);
int32_t* PadBindingSlot(GameConfig* config, int32_t directions[PAD_DIRECTION_COUNT], int action);
bool IsBindableKey(int key);
// Binds a key to an action, swapping with a conflicting action; false when refused.
bool BindKey(int32_t keys[ACTION_COUNT], int key, int action);
// Binds a pad code to an action, swapping with a conflicting action; always true.
bool BindPadCode(GameConfig* config, int32_t directions[PAD_DIRECTION_COUNT], int code, int action);

// Names for the key-configuration page.
std::wstring KeyName(int key);
std::wstring PadCodeName(int code);
// One name per action: the key's character when it has a printable one, else KeyName.
void BuildKeyBindingNames(std::wstring names[ACTION_COUNT], const int32_t keys[ACTION_COUNT]);
// PadCodeName of each code, the four direction codes first; an unbound code
// (-1) gives the empty string.
void BuildPadBindingNames(std::wstring names[ACTION_COUNT], const int32_t directions[PAD_DIRECTION_COUNT],
                          const int32_t buttons[PAD_BUTTON_ACTION_COUNT]);
// The cell of the code's picture in the pad-button sheet; false for codes without one.
bool PadCodeIconCell(int code, int* cell);

// Default bindings, the binding rules of the key-configuration page, and the
// names and icon cells shown for keys and pad codes.
#include "app/input.h"
#include "platform/kit.h"

namespace {

// Indexed by Action. By kKeyNames, the four directions start on 200, 208, 203 and 205 and pause on
// 1 (Esc). Accept shares its key with shot, and cancel shares its key with hyper, which BindKey
// allows.
const int32_t kDefaultKeys[ACTION_COUNT] = {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 31, 32, 1};
const int32_t kFilePadButtons[PAD_BUTTON_ACTION_COUNT] = {0, 1, 0, 3, 5, 1, 1, 2, 3, 7};
// Indexed by action - 4, from accept to pause, as 0-based button codes. Under the mapping of
// XInputToPadState, accept 0 is A (button 1), hyper 2 is X (button 3) and slow 11 is button 12,
// the right trigger.
const int32_t kXInputPadButtons[PAD_BUTTON_ACTION_COUNT] = {0, 1, 0, 2, 11, 1, 4, 5, 3, 7};
const int32_t kDirectInputPadButtons[PAD_BUTTON_ACTION_COUNT] = {0, 1, 0, 3, 5, 1, 1, 2, 3, 7};

struct NamedKey {
  int key;
  const wchar_t* name;
};

// The keys without a printable character that may still be bound.
const NamedKey kKeyNames[] = {
    {1, L"Esc"},
    {12, L"-"},
    {13, L"="},
    {14, L"Backspace"},
    {15, L"Tab"},
    {26, L"["},
    {27, L"]"},
    {28, L"Enter"},
    {29, L"Left Ctrl"},
    {39, L";"},
    {40, L"'"},
    {41, L"`"},
    {42, L"Left Shift"},
    {43, L"\\"},
    {53, L"/"},
    {54, L"Right Shift"},
    {55, L"Numpad *"},
    {56, L"Left Alt"},
    {57, L"Space"},
    {58, L"Caps Lock"},
    {69, L"Num Lock"},
    {71, L"Numpad 7"},
    {72, L"Numpad 8"},
    {73, L"Numpad 9"},
    {74, L"Numpad -"},
    {75, L"Numpad 4"},
    {76, L"Numpad 5"},
    {77, L"Numpad 6"},
    {78, L"Numpad +"},
    {79, L"Numpad 1"},
    {80, L"Numpad 2"},
    {81, L"Numpad 3"},
    {82, L"Numpad 0"},
    {83, L"Numpad ,"},
    {156, L"Numpad Enter"},
    {157, L"Right Ctrl"},
    {181, L"Numpad %"},
    {184, L"Right Alt"},
    {199, L"Home"},
    {200, L"Up Arrow"},
    {201, L"Page Up"},
    {203, L"Left Arrow"},
    {205, L"Right Arrow"},
    {207, L"End"},
    {208, L"Down Arrow"},
    {209, L"Page Down"},
    {210, L"Insert"},
    {211, L"Delete"},
};

const wchar_t* const kAnalogNames[8] = {
    L"Analog 1 Up", L"Analog 1 Down", L"Analog 1 Left", L"Analog 1 Right",
    L"Analog 2 Up", L"Analog 2 Down", L"Analog 2 Left", L"Analog 2 Right",
};
const wchar_t* const kPadDirectionNames[4] = {L"Pad Up", L"Pad Down", L"Pad Left", L"Pad Right"};

// Icon cells: buttons 1..12 (codes 0..11), pad up/down/left/right, left stick
// up/down/left/right, right stick up/down/left/right.
const int kButtonCells[12] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 6, 7};
// Indexed by code - PAD_UP, so PAD_LEFT (22) gets cell 12.
const int kPadDirectionCells[4] = {14, 15, 12, 13};
const int kAnalogCells[8] = {18, 19, 16, 17, 22, 23, 20, 21};

// The character a key types, 0 for numeric-pad keys and keys without one.
int PrintableCharacter(int key) {
  if (key < 0 || key >= KEY_CODE_COUNT) return 0;
  const int virtualKey = FindVirtualKeyForKeyCode(key);
  if (virtualKey >= 0x60 && virtualKey <= 0x6F) return 0;
  const int character = MapVirtualKeyToChar(virtualKey);
  // Only ASCII comma through 'Z' counts, which includes digits and upper-case letters. A space
  // (32) gives 0, so Space is bindable only through its kKeyNames entry.
  return character >= 44 && character <= 90 ? character : 0;
}

bool HasKeyName(int key) {
  for (const NamedKey& named : kKeyNames) {
    if (named.key == key) return true;
  }
  return false;
}

}  // namespace

void SetDefaultKeyBindings(int32_t keys[ACTION_COUNT]) {
  for (int action = 0; action < ACTION_COUNT; ++action) keys[action] = kDefaultKeys[action];
}

void SetDefaultPadBindings(GameConfig* config, int32_t directions[PAD_DIRECTION_COUNT], uint8_t xinput) {
  // Direction 0..3 gets PAD_ANALOG1_UP..PAD_ANALOG1_RIGHT, matching the up, down, left, right
  // order of the direction actions. These go into the caller's array, not into
  // config->padDirections.
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) directions[d] = PAD_ANALOG1_UP + d;
  const int32_t* buttons = xinput ? kXInputPadButtons : kDirectInputPadButtons;
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) config->padButtons[b] = buttons[b];
}

void SetConfigFilePadDefaults(GameConfig* config) {
  // Here the directions go straight into config->padDirections, as the digital codes 20..23.
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) config->padDirections[d] = PAD_UP + d;
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) config->padButtons[b] = kFilePadButtons[b];
}

int32_t* KeyBindingSlot(int32_t keys[ACTION_COUNT], int action) {
  if (action < 0 || action >= ACTION_COUNT) return nullptr;
  return &keys[action];
}

// Actions 0..3 map to directions[action] and actions 4..13 to config->padButtons[action - 4]. Any
// other action gives nullptr.
int32_t* PadBindingSlot(GameConfig* config, int32_t directions[PAD_DIRECTION_COUNT], int action) {
  if (action < 0 || action >= ACTION_COUNT) return nullptr;
  if (action < PAD_DIRECTION_COUNT) return &directions[action];
  return &config->padButtons[action - PAD_DIRECTION_COUNT];
}

bool IsBindableKey(int key) {
  if (key < 0 || key >= KEY_CODE_COUNT) return false;
  return PrintableCharacter(key) != 0 || HasKeyName(key);
}

bool BindKey(int32_t keys[ACTION_COUNT], int key, int action) {
  // Action 13 is refused. Pause also lies outside the conflict search below, so a play action may
  // take the pause key and share it.
  if (action < 0 || action >= ACTION_PAUSE) return false;  // the pause key is fixed
  // ReadActionMask turns Enter into accept whatever the bindings say, so cancel may not take it.
  if (action == ACTION_CANCEL && key == KEY_CODE_ENTER) return false;
  if (!IsBindableKey(key)) return false;
  // Accept and cancel may share keys with play actions but not with each other.
  int holder = -1;
  if (action == ACTION_ACCEPT) {
    holder = ACTION_CANCEL;
  } else if (action == ACTION_CANCEL) {
    holder = ACTION_ACCEPT;
  } else {
    for (int other = 0; other < ACTION_PAUSE; ++other) {
      if (other == action || other == ACTION_ACCEPT || other == ACTION_CANCEL) continue;
      if (keys[other] == key) {
        holder = other;
        break;
      }
    }
  }
  // The holder gets this action's old key, which makes this a swap. Accept and cancel name their
  // holder without checking, hence the equality test. Example: with shot on 44 and slow on 42,
  // binding slow to 44 leaves shot on 42 and slow on 44.
  if (holder >= 0 && keys[holder] == key) keys[holder] = keys[action];
  keys[action] = key;
  return true;
}

bool BindPadCode(GameConfig* config, int32_t directions[PAD_DIRECTION_COUNT], int code, int action) {
  int32_t* target = PadBindingSlot(config, directions, action);
  if (!target) return true;
  auto holds = [&](int other) { return *PadBindingSlot(config, directions, other) == code; };
  auto firstHolder = [&](int from, int to) {
    for (int other = from; other <= to; ++other) {
      if (other != action && holds(other)) return other;
    }
    return -1;
  };
  int holder = firstHolder(ACTION_UP, ACTION_RIGHT);
  if (holder < 0) {
    if (action <= ACTION_RIGHT) {
      holder = firstHolder(ACTION_ACCEPT, ACTION_PAUSE);
    } else if (action == ACTION_ACCEPT) {
      holder = ACTION_CANCEL;
    } else if (action == ACTION_CANCEL) {
      holder = ACTION_ACCEPT;
    } else if (action == ACTION_PAUSE) {
      holder = firstHolder(ACTION_UP, ACTION_FORMATION_C);
    } else {
      holder = ACTION_PAUSE;  // play actions 6..12 may share codes among themselves
    }
  }
  // As in BindKey, the holder takes the target's old code only if it really holds the new one.
  if (holder >= 0 && holds(holder)) *PadBindingSlot(config, directions, holder) = *target;
  *target = code;
  return true;
}

std::wstring KeyName(int key) {
  for (const NamedKey& named : kKeyNames) {
    if (named.key == key) return named.name;
  }
  return std::wstring();
}

std::wstring PadCodeName(int code) {
  // Codes are 0-based, so code 0 is named "Button 1".
  if (code >= PAD_BUTTON_1 && code <= PAD_BUTTON_16) return L"Button " + std::to_wstring(code + 1);
  if (code >= PAD_UP && code <= PAD_RIGHT) return kPadDirectionNames[code - PAD_UP];
  if (code >= PAD_ANALOG1_UP && code <= PAD_ANALOG2_RIGHT) return kAnalogNames[code - PAD_ANALOG1_UP];
  return std::wstring();
}

void BuildKeyBindingNames(std::wstring names[ACTION_COUNT], const int32_t keys[ACTION_COUNT]) {
  for (int action = 0; action < ACTION_COUNT; ++action) {
    const int character = PrintableCharacter(keys[action]);
    // A key whose character is '<' is named through KeyName instead. Every other printable key
    // shows its single character.
    if (character != 0 && character != '<') {
      names[action] = std::wstring(1, static_cast<wchar_t>(character));
    } else {
      names[action] = KeyName(keys[action]);
    }
  }
}

void BuildPadBindingNames(std::wstring names[ACTION_COUNT], const int32_t directions[PAD_DIRECTION_COUNT],
                          const int32_t buttons[PAD_BUTTON_ACTION_COUNT]) {
  // An unbound code shows nothing rather than the string's earlier content.
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) names[d] = PadCodeName(directions[d]);
  // Button names start at names[PAD_DIRECTION_COUNT], keeping Action order.
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) names[PAD_DIRECTION_COUNT + b] = PadCodeName(buttons[b]);
}

// Codes 12..15 (buttons 13..16) and the unbound -1 have no cell: the function returns false and
// leaves *cell unchanged. Example: code 6, which is button 7, gives cell 8.
bool PadCodeIconCell(int code, int* cell) {
  if (code >= 0 && code < 12) {
    *cell = kButtonCells[code];
  } else if (code >= PAD_UP && code <= PAD_RIGHT) {
    *cell = kPadDirectionCells[code - PAD_UP];
  } else if (code >= PAD_ANALOG1_UP && code <= PAD_ANALOG2_RIGHT) {
    *cell = kAnalogCells[code - PAD_ANALOG1_UP];
  } else {
    return false;
  }
  return true;
}

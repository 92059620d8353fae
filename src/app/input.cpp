// Reading the keyboard and the pad into the action word, and turning words
// into per-action states.
#include "app/input.h"

#include "platform/kit.h"

// The XInput probe state: ReadPadState reads and updates it, and ReadRawPadStates reuses its last
// record without reading the pad again.
PadInput gPadInput = {};

void ResetPadInput() { gPadInput = PadInput{}; }

namespace {

// Index 0..3 hold the pad up, down, left and right bits in PadCode order, and index 4 + k holds 16
// << k. So button code 0 tests 0x10 and button code 15 tests 0x80000.
constexpr std::array<int, PAD_BUTTON_MASK_COUNT> PadButtonMasks() {
  std::array<int, PAD_BUTTON_MASK_COUNT> masks{};
  masks[0] = PAD_BIT_UP;
  masks[1] = PAD_BIT_DOWN;
  masks[2] = PAD_BIT_LEFT;
  masks[3] = PAD_BIT_RIGHT;
  for (size_t k = 0; k < 16; ++k) masks[4 + k] = 16 << k;
  return masks;
}

}  // namespace

constexpr std::array<int, PAD_BUTTON_MASK_COUNT> gPadButtonMasks = PadButtonMasks();

namespace {

// The action word bit of each binding slot, in Action order.
const uint16_t kActionBits[ACTION_COUNT] = {
    ACTION_BIT_UP,          ACTION_BIT_DOWN,
    ACTION_BIT_LEFT,        ACTION_BIT_RIGHT,
    ACTION_BIT_ACCEPT,      ACTION_BIT_CANCEL,
    ACTION_BIT_SHOT,        ACTION_BIT_HYPER,
    ACTION_BIT_SLOW,        ACTION_BIT_FORMATION_CYCLE,
    ACTION_BIT_FORMATION_A, ACTION_BIT_FORMATION_B,
    ACTION_BIT_FORMATION_C, ACTION_BIT_PAUSE,
};

// One direction's action-word bit, with the InputStates slots of its KeyState and of its
// auto-repeat counter.
struct DirectionRule {
  uint16_t bit;
  int state;
  int counter;
};
const DirectionRule kDirections[4] = {
    {ACTION_BIT_UP, INPUT_UP, INPUT_REPEAT_UP},
    {ACTION_BIT_DOWN, INPUT_DOWN, INPUT_REPEAT_DOWN},
    {ACTION_BIT_LEFT, INPUT_LEFT, INPUT_REPEAT_LEFT},
    {ACTION_BIT_RIGHT, INPUT_RIGHT, INPUT_REPEAT_RIGHT},
};

struct ButtonRule {
  uint16_t bit;
  int state;
};
const ButtonRule kButtons[10] = {
    {ACTION_BIT_ACCEPT, INPUT_ACCEPT},
    {ACTION_BIT_CANCEL, INPUT_CANCEL},
    {ACTION_BIT_SHOT, INPUT_SHOT},
    {ACTION_BIT_HYPER, INPUT_HYPER},
    {ACTION_BIT_SLOW, INPUT_SLOW},
    {ACTION_BIT_FORMATION_CYCLE, INPUT_FORMATION_CYCLE},
    {ACTION_BIT_FORMATION_A, INPUT_FORMATION_A},
    {ACTION_BIT_FORMATION_B, INPUT_FORMATION_B},
    {ACTION_BIT_FORMATION_C, INPUT_FORMATION_C},
    {ACTION_BIT_PAUSE, INPUT_PAUSE},
};

// A key or button that does not repeat: pressed on its first frame down,
// released on its first frame up.
int32_t NextPlainState(bool down, int32_t previous) {
  // A tap walks IDLE, PRESSED, HELD for as long as it stays down, then RELEASED, then IDLE. A key
  // already PRESSED or HELD stays HELD.
  if (down) return previous <= KEY_RELEASED ? KEY_PRESSED : KEY_HELD;
  return previous > KEY_RELEASED ? KEY_RELEASED : KEY_IDLE;
}

// The range test makes an unbound code of -1 read as up. Only a state byte of exactly 1 counts as
// down.
bool KeyIsDown(const uint8_t keys[KEY_CODE_COUNT], int32_t code) {
  return code >= 0 && code < KEY_CODE_COUNT && keys[code] == 1;
}

float StickDirection(int value) { return value < 0 ? -1.0f : (value > 0 ? 1.0f : 0.0f); }

// The dead zone is symmetric: with 7850, a value of 8000 gives 1 and -7849 gives 0.
float StickFromXInput(int16_t value, int deadZone) {
  if (value <= -deadZone) return -1.0f;
  if (value >= deadZone) return 1.0f;
  return 0.0f;
}

// The horizontal axis wins, so a stick held up and left gives 6, not 4.
int StickCode(float x, float y) {
  if (x < 0) return 6;
  if (x > 0) return 7;
  if (y < 0) return 4;
  if (y > 0) return 5;
  return 0;
}

// While a pad answers, this reads XInput. Otherwise it probes again at most once every
// XINPUT_REPROBE_MS and uses DirectInput in between.
void ReadPadState(int pad, PadState* state) {
  if (gPadInput.xinputPresent) {
    if (ReadXInputPad(pad, &gPadInput.xinput) == 0) {
      *state = XInputToPadState(gPadInput.xinput);
      return;
    }
    // The pad stopped answering: DirectInput this frame, XInput again once
    // the probe period has passed since the last probe.
    gPadInput.xinputPresent = 0;
    ReadDirectInputPadState(pad, state);
    return;
  }
  const int now = GetMillisecondCount();
  if (now - gPadInput.lastProbeTime > XINPUT_REPROBE_MS) {
    gPadInput.xinputPresent = ReadXInputPad(pad, &gPadInput.xinput) == 0 ? 1 : 0;
    gPadInput.lastProbeTime = now;
  }
  // A successful probe has just filled gPadInput.xinput, so this frame already uses that record.
  if (gPadInput.xinputPresent) {
    *state = XInputToPadState(gPadInput.xinput);
  } else {
    ReadDirectInputPadState(pad, state);
  }
}

}  // namespace

void InitInput() {
  // Bits 1 << 0 to 1 << 19 cover the four direction bits 0x1..0x8 and the sixteen button bits up
  // to 16 << 15 = 0x80000.
  for (int bit = 0; bit < 20; ++bit) SetPadKeyboardMapping(PAD_INPUT_1, 1 << bit, -1, -1, -1, -1);
}

void ReadActionMask(int player, ActionMask* mask) {
  PadState pad = {};
  // The pad is read before the window check, so XInput probing keeps its timing even while the
  // window is inactive.
  ReadPadState(player + 1, &pad);
  uint8_t keys[KEY_CODE_COUNT];
  GetAllKeyStates(keys);
  *mask = 0;
  if (!IsWindowActive()) return;
  ActionMask word = 0;
  for (int action = 0; action < ACTION_COUNT; ++action) {
    // Actions 0..3 take their pad code from padDirections and actions 4..13 from padButtons[action
    // - 4]. Either a pad match or a key match sets the action's bit from kActionBits.
    const int32_t code = action < PAD_DIRECTION_COUNT ? gConfig.padDirections[action]
                                                      : gConfig.padButtons[action - PAD_DIRECTION_COUNT];
    if (TestPadCode(pad, code) || KeyIsDown(keys, gConfig.keys[action])) word |= kActionBits[action];
  }
  // Enter and Esc accept and cancel whatever the bindings say.
  if (keys[KEY_CODE_ENTER] == 1) word |= ACTION_BIT_ACCEPT;
  if (keys[KEY_CODE_ESCAPE] == 1) word |= ACTION_BIT_CANCEL;
  *mask = word;
}

// With autoRepeat, a direction's counter holds how many frames it was already down. Counter 0
// gives KEY_PRESSED, 1..23 give KEY_HELD, and 24, 32, 40 and so on give KEY_PRESSED again. So a
// direction held from frame 1 repeats on frames 25, 33 and 41. Without autoRepeat the counters are
// cleared on each call, so the held test never passes and directions follow the plain
// pressed-then-held rule.
void UpdateInputStates(ActionMask mask, InputStates* states, uint8_t autoRepeat) {
  InputStates& s = *states;
  if (!autoRepeat) {
    for (const DirectionRule& d : kDirections) s[d.counter] = 0;
  }
  for (const DirectionRule& d : kDirections) {
    // A released direction clears its counter, so the next press starts again at KEY_PRESSED.
    if (!(mask & d.bit)) {
      s[d.counter] = 0;
      s[d.state] = s[d.state] > KEY_RELEASED ? KEY_RELEASED : KEY_IDLE;
      continue;
    }
    const int32_t c = s[d.counter];
    if ((c > 0 && c < 20) || (c >= 20 && c % 8 != 0)) {
      s[d.state] = KEY_HELD;
    } else if (autoRepeat) {
      s[d.state] = KEY_PRESSED;
    } else {
      s[d.state] = s[d.state] <= KEY_RELEASED ? KEY_PRESSED : KEY_HELD;
    }
    // Without autoRepeat this count lasts only until the counters are cleared at the start of the
    // next call.
    s[d.counter] = c + 1;
  }
  for (const ButtonRule& b : kButtons) s[b.state] = NextPlainState((mask & b.bit) != 0, s[b.state]);
}

// Uses the XInput record that ReadPadState stored last rather than reading the pad. While the
// window is inactive every entry keeps its value, so a held button stays HELD.
void ReadRawPadStates(int32_t states[RAW_PAD_STATE_COUNT]) {
  if (!IsWindowActive()) return;
  PadState pad = {};
  if (gPadInput.xinputPresent) {
    pad = XInputToPadState(gPadInput.xinput);
  } else {
    ReadDirectInputPadState(PAD_INPUT_KEY_AND_PAD1, &pad);
  }
  // Button k + 1 is bit 16 << k, so states[0] follows 0x10 and states[15] follows 0x80000.
  for (int k = 0; k < 16; ++k) states[k] = NextPlainState((pad.buttons & (16u << k)) != 0, states[k]);
  const uint32_t directionBits[4] = {PAD_BIT_UP, PAD_BIT_DOWN, PAD_BIT_LEFT, PAD_BIT_RIGHT};
  for (int d = 0; d < 4; ++d) {
    states[16 + d] = NextPlainState((pad.buttons & directionBits[d]) != 0, states[16 + d]);
  }
  // These two entries hold stick codes, not KeyStates, and each call overwrites them.
  states[20] = StickCode(pad.lx, pad.ly);
  states[21] = StickCode(pad.rx, pad.ry);
}

void ReadKeyboardStates(int32_t states[KEYBOARD_STATE_COUNT]) {
  uint8_t keys[KEY_CODE_COUNT];
  GetAllKeyStates(keys);
  for (int code = 0; code < KEYBOARD_STATE_COUNT; ++code) {
    // Any nonzero byte counts as down here, unlike KeyIsDown, which needs exactly 1.
    states[code] = NextPlainState(keys[code] != 0, states[code]);
  }
}

// Start maps to 0x800 = 16 << 7 (button 8) and A to 0x10 (button 1). The two spare bytes map to 0
// and never set a bit.
PadState XInputToPadState(const XInputPadState& record) {
  // Button bytes in the record's order: pad up, down, left, right, start,
  // back, left thumb, right thumb, left shoulder, right shoulder, two spare,
  // A, B, X, Y. A, B, X, Y, LB, RB, BACK, START, LS, RS, LT, RT are buttons 1..12.
  const uint32_t bits[16] = {PAD_BIT_UP, PAD_BIT_DOWN, PAD_BIT_LEFT, PAD_BIT_RIGHT, 0x800, 0x400,
                             0x1000,     0x2000,       0x100,        0x200,         0,     0,
                             0x10,       0x20,         0x40,         0x80};
  PadState state = {};
  for (int i = 0; i < 16; ++i) {
    if (record.buttons[i]) state.buttons |= bits[i];
  }
  // Triggers above 30 set 0x4000 and 0x8000, which are 16 << 10 and 16 << 11, buttons 11 and 12.
  if (record.leftTrigger > 30) state.buttons |= 0x4000;
  if (record.rightTrigger > 30) state.buttons |= 0x8000;
  constexpr int kLeftDeadZone = 7850;
  // The right stick's dead zone is wider: a value of 8000 moves the left stick but not the right.
  constexpr int kRightDeadZone = 8690;
  state.lx = StickFromXInput(record.thumbLX, kLeftDeadZone);
  state.ly = -StickFromXInput(record.thumbLY, kLeftDeadZone);  // stick up is -1
  state.rx = StickFromXInput(record.thumbRX, kRightDeadZone);
  state.ry = -StickFromXInput(record.thumbRY, kRightDeadZone);
  return state;
}

void ReadDirectInputPadState(int pad, PadState* state) {
  state->buttons = static_cast<uint32_t>(GetPadButtons(pad));
  int x = 0, y = 0;
  GetPadStick(pad, &x, &y);
  state->lx = StickDirection(x);
  state->ly = StickDirection(y);
  // Zeroed again, so the right stick cannot report the left stick's values if the call leaves x
  // and y unwritten.
  x = y = 0;
  GetPadRightStick(pad, &x, &y);
  state->rx = StickDirection(x);
  state->ry = StickDirection(y);
}

bool TestAnalogCode(const PadState& state, int code) {
  switch (code) {
    case PAD_ANALOG1_UP: return state.ly < 0;
    case PAD_ANALOG1_DOWN: return state.ly > 0;
    case PAD_ANALOG1_LEFT: return state.lx < 0;
    case PAD_ANALOG1_RIGHT: return state.lx > 0;
    case PAD_ANALOG2_UP: return state.ry < 0;
    case PAD_ANALOG2_DOWN: return state.ry > 0;
    case PAD_ANALOG2_LEFT: return state.rx < 0;
    case PAD_ANALOG2_RIGHT: return state.rx > 0;
    default: return false;
  }
}

// Codes below 0, codes 16..19, codes 24..9999 and codes above PAD_ANALOG2_RIGHT all test false.
// For example, PAD_DOWN (21) tests gPadButtonMasks[1], which is PAD_BIT_DOWN, and button code 2
// tests gPadButtonMasks[6], which is 0x40.
bool TestPadCode(const PadState& state, int code) {
  if (code < 0 || code > PAD_ANALOG2_RIGHT) return false;
  if (code >= PAD_ANALOG1_UP) return TestAnalogCode(state, code);
  if (code >= PAD_UP && code <= PAD_RIGHT) return (state.buttons & gPadButtonMasks[code - PAD_UP]) != 0;
  if (code <= PAD_BUTTON_16) return (state.buttons & gPadButtonMasks[code + 4]) != 0;
  return false;
}

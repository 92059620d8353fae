/*
 * Checks how keyboard and pad input becomes the action word and the per-frame input states, and
 * the rules and names used when keys and pad codes are bound. InputTest gives each of its tests
 * default bindings, a reset pad state and initialized input on the headless backend, with the
 * headless clock, key states and pads as the only source. The TEST cases use only the arrays they
 * build. In a pad-button array the index is the action minus 4, so button slot 0 is accept and
 * slot 9 is pause.
 */
#include <gtest/gtest.h>

#include "app/input.h"
#include "app_fixture.h"

namespace {

class InputTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    SetDefaultConfig(&gConfig);
    ResetPadInput();
    InitInput();
  }
  // The word starts at 0xFFFF, so every Read() that gives 0 shows ReadActionMask sets the whole
  // word rather than adding bits to it.
  static ActionMask Read() {
    ActionMask mask = 0xFFFF;
    ReadActionMask(0, &mask);
    return mask;
  }
  static void Key(int code, bool down) { HeadlessInput().SetKey(code, down); }
};

XInputPadState NoButtons() { return XInputPadState{}; }

TEST_F(InputTest, BoundKeysMakeTheActionWord) {
  EXPECT_EQ(Read(), 0);
  Key(200, true);  // Up Arrow
  // Z is bound to both accept and shot by default, so one key sets two bits.
  Key(44, true);   // Z: accept and shot by default
  EXPECT_EQ(Read(), ACTION_BIT_UP | ACTION_BIT_SHOT | ACTION_BIT_ACCEPT);
  HeadlessInput().ReleaseAllKeys();
  Key(42, true);  // Left Shift
  Key(32, true);  // D
  EXPECT_EQ(Read(), ACTION_BIT_SLOW | ACTION_BIT_FORMATION_C);
}

// Enter (28) and Esc (1) are not bound here: accept and cancel were moved to other keys, yet these
// two still act.
TEST_F(InputTest, EnterAndEscAcceptAndCancelWhateverTheBindings) {
  gConfig.keys[ACTION_ACCEPT] = 30;
  gConfig.keys[ACTION_CANCEL] = 31;
  Key(28, true);
  EXPECT_EQ(Read(), ACTION_BIT_ACCEPT);
  Key(28, false);
  Key(1, true);  // Esc is also the pause key
  EXPECT_EQ(Read(), ACTION_BIT_CANCEL | ACTION_BIT_PAUSE);
}

// Up Arrow is still down, but an inactive window gives no bits; once active again, the same key
// reads as up.
TEST_F(InputTest, InactiveWindowGivesAnEmptyWord) {
  Key(200, true);
  HeadlessInput().SetActive(false);
  EXPECT_EQ(Read(), 0);
  HeadlessInput().SetActive(true);
  EXPECT_EQ(Read(), ACTION_BIT_UP);
}

// Bindings outside the key table or the pad codes give no bit; with no key down the word stays 0.
TEST_F(InputTest, KeyCodesOutsideTheTableNeverMatch) {
  gConfig.keys[ACTION_SHOT] = 300;
  gConfig.keys[ACTION_HYPER] = -7;
  gConfig.padButtons[ACTION_SLOW - 4] = 99999;
  EXPECT_EQ(Read(), 0);
}

TEST_F(InputTest, XInputPadButtonsSticksAndTriggers) {
  gPadInput.xinputPresent = 1;
  // A last argument of 1 takes the XInput layout, in which RT is bound to slow.
  SetDefaultPadBindings(&gConfig, gConfig.padDirections, 1);
  XInputPadState pad = NoButtons();
  pad.buttons[12] = 1;    // A: button 1 (accept, shot)
  pad.thumbLY = 12000;    // left stick up
  pad.rightTrigger = 31;  // RT: button 12 (slow with an XInput pad)
  HeadlessInput().SetXInputPad(true, pad);
  EXPECT_EQ(Read(), ACTION_BIT_ACCEPT | ACTION_BIT_SHOT | ACTION_BIT_UP | ACTION_BIT_SLOW);
  pad = NoButtons();
  // The dead zone's edge counts: a stick value of 7850 in size registers, 7849 does not. The
  // trigger must pass 30.
  pad.thumbLY = 7849;     // inside the dead zone
  pad.thumbLX = -7850;    // left, on the dead zone's edge
  pad.rightTrigger = 30;  // not past 30
  HeadlessInput().SetXInputPad(true, pad);
  EXPECT_EQ(Read(), ACTION_BIT_LEFT);
}

// All 16 buttons plus the left trigger give 0x7FFF. The right stick reads full at 8690 and zero at
// 8689, and its Y is turned over so that down is +1.
TEST_F(InputTest, XInputRecordConvertsToPadBits) {
  XInputPadState pad = NoButtons();
  for (int i = 0; i < 16; ++i) pad.buttons[i] = 1;
  pad.leftTrigger = 200;
  pad.thumbRX = 8690;
  pad.thumbRY = -8690;
  const PadState state = XInputToPadState(pad);
  EXPECT_EQ(state.buttons, 0x7FFFu);  // every bit but the right trigger
  EXPECT_EQ(state.rx, 1.0f);
  EXPECT_EQ(state.ry, 1.0f);  // stick down is +1
  pad.thumbRX = 8689;
  EXPECT_EQ(XInputToPadState(pad).rx, 0.0f);
}

// While XInput answers it wins over the DirectInput pad, so shot and not cancel is set. When
// XInput stops answering, DirectInput is read in the same frame.
TEST_F(InputTest, PadThatStopsAnsweringFallsBackAndIsProbedAgainAfterThreeSeconds) {
  gPadInput.xinputPresent = 1;
  gPadInput.lastProbeTime = GetMillisecondCount();
  XInputPadState pad = NoButtons();
  pad.buttons[12] = 1;  // A
  HeadlessInput().SetXInputPad(true, pad);
  PadDigitalState direct;
  direct.buttons = 16 << 1;  // DirectInput button 2: cancel
  HeadlessInput().SetDirectPad(true, direct);
  EXPECT_EQ(Read() & (ACTION_BIT_SHOT | ACTION_BIT_CANCEL), ACTION_BIT_SHOT);

  HeadlessInput().SetXInputPad(false, pad);  // unplugged: DirectInput in the same frame
  EXPECT_EQ(Read() & (ACTION_BIT_SHOT | ACTION_BIT_CANCEL), ACTION_BIT_CANCEL);
  EXPECT_EQ(gPadInput.xinputPresent, 0);

  // XInput is probed again only once more than 3000 ms have passed since the last probe: not at
  // 3000, but at 3001, which becomes the new probe time.
  HeadlessInput().SetXInputPad(true, pad);  // back, but not probed before 3 s
  HeadlessInput().AdvanceClock(3000);
  EXPECT_EQ(Read() & (ACTION_BIT_SHOT | ACTION_BIT_CANCEL), ACTION_BIT_CANCEL);
  HeadlessInput().AdvanceClock(1);
  EXPECT_EQ(Read() & (ACTION_BIT_SHOT | ACTION_BIT_CANCEL), ACTION_BIT_SHOT);
  EXPECT_EQ(gPadInput.xinputPresent, 1);
  EXPECT_EQ(gPadInput.lastProbeTime, 3001);
}

// After the probe at 3001 finds nothing, the pad is seen at 6002, more than 3000 ms later, but not
// at 6000.
TEST_F(InputTest, AbsentPadIsProbedAtMostEveryThreeSeconds) {
  gPadInput.lastProbeTime = GetMillisecondCount();
  HeadlessInput().AdvanceClock(3001);
  Read();  // probe: nothing
  EXPECT_EQ(gPadInput.lastProbeTime, 3001);
  XInputPadState pad = NoButtons();
  pad.buttons[12] = 1;
  HeadlessInput().SetXInputPad(true, pad);
  HeadlessInput().AdvanceClock(2999);
  EXPECT_EQ(Read(), 0);
  HeadlessInput().AdvanceClock(2);
  EXPECT_EQ(Read(), ACTION_BIT_ACCEPT | ACTION_BIT_SHOT);
}

// With auto-repeat, a held direction is pressed on frame 1, again on frame 25, then every 8 frames
// (33, 41, 49), and held in between. The repeat counter reaches 50 with auto-repeat and stays at 1
// without it. A release gives KEY_RELEASED with the counter at 0, then KEY_IDLE.
TEST(InputStatesTest, HeldDirectionRepeatsOnlyWithAutoRepeat) {
  InputStates repeat = {};
  InputStates plain = {};
  std::vector<int> repeatPresses, plainPresses;
  for (int frame = 1; frame <= 50; ++frame) {
    UpdateInputStates(ACTION_BIT_RIGHT, &repeat, 1);
    UpdateInputStates(ACTION_BIT_RIGHT, &plain, 0);
    if (repeat[INPUT_RIGHT] == KEY_PRESSED) repeatPresses.push_back(frame);
    if (plain[INPUT_RIGHT] == KEY_PRESSED) plainPresses.push_back(frame);
    if (repeat[INPUT_RIGHT] != KEY_PRESSED) {
      EXPECT_EQ(repeat[INPUT_RIGHT], KEY_HELD) << frame;
    }
  }
  EXPECT_EQ(repeatPresses, (std::vector<int>{1, 25, 33, 41, 49}));
  EXPECT_EQ(plainPresses, (std::vector<int>{1}));
  EXPECT_EQ(repeat[INPUT_REPEAT_RIGHT], 50);
  EXPECT_EQ(plain[INPUT_REPEAT_RIGHT], 1);
  UpdateInputStates(0, &repeat, 1);
  EXPECT_EQ(repeat[INPUT_RIGHT], KEY_RELEASED);
  EXPECT_EQ(repeat[INPUT_REPEAT_RIGHT], 0);
  UpdateInputStates(0, &repeat, 1);
  EXPECT_EQ(repeat[INPUT_RIGHT], KEY_IDLE);
}

// Each action bit sets only its own entry. Shot held 60 frames with auto-repeat is pressed once,
// and it can be pressed again on the frame right after a release.
TEST(InputStatesTest, EveryBitReachesItsOwnEntryAndButtonsNeverRepeat) {
  struct BitEntry {
    uint16_t bit;
    int entry;
  };
  const BitEntry map[] = {
      {ACTION_BIT_RIGHT, INPUT_RIGHT},
      {ACTION_BIT_LEFT, INPUT_LEFT},
      {ACTION_BIT_UP, INPUT_UP},
      {ACTION_BIT_DOWN, INPUT_DOWN},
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
  for (const BitEntry& m : map) {
    InputStates states = {};
    UpdateInputStates(m.bit, &states, 1);
    for (const BitEntry& other : map) {
      EXPECT_EQ(states[other.entry], other.entry == m.entry ? KEY_PRESSED : KEY_IDLE) << m.bit;
    }
  }
  InputStates states = {};
  int presses = 0;
  for (int frame = 0; frame < 60; ++frame) {
    UpdateInputStates(ACTION_BIT_SHOT, &states, 1);
    presses += states[INPUT_SHOT] == KEY_PRESSED;
  }
  EXPECT_EQ(presses, 1);
  UpdateInputStates(0, &states, 1);
  EXPECT_EQ(states[INPUT_SHOT], KEY_RELEASED);
  UpdateInputStates(ACTION_BIT_SHOT, &states, 1);  // pressed again right after a release
  EXPECT_EQ(states[INPUT_SHOT], KEY_PRESSED);
}

// When a key bound to another action is taken, the two actions swap within a group. Z to hyper
// gives shot hyper's X, while accept keeps its Z. Z to cancel gives accept cancel's X, while shot
// and hyper are unchanged. Enter, the pause binding, F1 and Print Screen are refused, and a
// refused call leaves the defaults.
TEST(KeyBindingTest, BindingRulesSwapConflictsAndRefuseFixedKeys) {
  struct Case {
    const char* name;
    int key;
    int action;
    bool accepted;
    int32_t expect[ACTION_COUNT];
  };
  const Case cases[] = {
      {"Z to hyper swaps with shot",
       44,
       ACTION_HYPER,
       true,
       {200, 208, 203, 205, 44, 45, 45, 44, 42, 47, 30, 31, 32, 1}},
      {"Z to cancel swaps accept and cancel",
       44,
       ACTION_CANCEL,
       true,
       {200, 208, 203, 205, 45, 44, 44, 45, 42, 47, 30, 31, 32, 1}},
      {"Z to slow swaps with shot, accept keeps Z",
       44,
       ACTION_SLOW,
       true,
       {200, 208, 203, 205, 44, 45, 42, 45, 44, 47, 30, 31, 32, 1}},
      {"a free key just binds",
       16,
       ACTION_FORMATION_A,
       true,
       {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 16, 31, 32, 1}},
      {"Up Arrow to formation B swaps with up",
       200,
       ACTION_FORMATION_B,
       true,
       {31, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 200, 32, 1}},
      {"Enter to cancel is refused",
       28,
       ACTION_CANCEL,
       false,
       {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 31, 32, 1}},
      {"the pause key is fixed", 16, ACTION_PAUSE, false, {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 31, 32, 1}},
      {"F1 has no character and no name",
       59,
       ACTION_SHOT,
       false,
       {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 31, 32, 1}},
      {"Print Screen is not bindable",
       183,
       ACTION_SHOT,
       false,
       {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 31, 32, 1}},
  };
  for (const Case& c : cases) {
    int32_t keys[ACTION_COUNT];
    SetDefaultKeyBindings(keys);
    EXPECT_EQ(BindKey(keys, c.key, c.action), c.accepted) << c.name;
    for (int a = 0; a < ACTION_COUNT; ++a) EXPECT_EQ(keys[a], c.expect[a]) << c.name << ", action " << a;
  }
}

// Play actions may share a code: button 1 to hyper leaves shot on button 1 too. A code taken by
// pause or a direction makes one holder give it up for the taker's old code. Button 2 to up gives
// cancel up's 20, while cycle and formation A keep their button 2.
TEST(KeyBindingTest, PadCodesShareAmongPlayActionsButNeverWithDirectionsOrPause) {
  struct Case {
    const char* name;
    int code;
    int action;
    int32_t directions[4];
    int32_t buttons[10];
  };
  const Case cases[] = {
      {"button 1 to hyper: shot keeps it too", 0, ACTION_HYPER, {20, 21, 22, 23}, {0, 1, 0, 0, 5, 1, 1, 2, 3, 7}},
      {"button 1 to pause: accept gets pause's code",
       0,
       ACTION_PAUSE,
       {20, 21, 22, 23},
       {7, 1, 0, 3, 5, 1, 1, 2, 3, 0}},
      {"button 8 to shot: pause gets shot's code", 7, ACTION_SHOT, {20, 21, 22, 23}, {0, 1, 7, 3, 5, 1, 1, 2, 3, 0}},
      {"pad down to up swaps the directions", 21, ACTION_UP, {21, 20, 22, 23}, {0, 1, 0, 3, 5, 1, 1, 2, 3, 7}},
      {"button 2 to up: cancel gets up's code", 1, ACTION_UP, {1, 21, 22, 23}, {0, 20, 0, 3, 5, 1, 1, 2, 3, 7}},
      {"button 2 to accept swaps accept and cancel",
       1,
       ACTION_ACCEPT,
       {20, 21, 22, 23},
       {1, 0, 0, 3, 5, 1, 1, 2, 3, 7}},
      {"pad left to hyper: the direction gets hyper's code",
       22,
       ACTION_HYPER,
       {20, 21, 3, 23},
       {0, 1, 0, 22, 5, 1, 1, 2, 3, 7}},
  };
  for (const Case& c : cases) {
    GameConfig config = {};
    SetConfigFilePadDefaults(&config);
    EXPECT_TRUE(BindPadCode(&config, config.padDirections, c.code, c.action)) << c.name;
    for (int d = 0; d < 4; ++d) EXPECT_EQ(config.padDirections[d], c.directions[d]) << c.name << ", direction " << d;
    for (int b = 0; b < 10; ++b) EXPECT_EQ(config.padButtons[b], c.buttons[b]) << c.name << ", button " << b;
  }
}

// With XInput the directions start on codes 10000 to 10003 and the buttons follow a different
// layout from DirectInput's.
TEST(KeyBindingTest, DefaultPadBindingsFollowThePadKind) {
  GameConfig config = {};
  SetDefaultPadBindings(&config, config.padDirections, 1);
  EXPECT_EQ(config.padDirections[0], 10000);
  EXPECT_EQ(config.padDirections[3], 10003);
  const int32_t xinput[10] = {0, 1, 0, 2, 11, 1, 4, 5, 3, 7};
  for (int b = 0; b < 10; ++b) EXPECT_EQ(config.padButtons[b], xinput[b]);
  SetDefaultPadBindings(&config, config.padDirections, 0);
  const int32_t direct[10] = {0, 1, 0, 3, 5, 1, 1, 2, 3, 7};
  for (int b = 0; b < 10; ++b) EXPECT_EQ(config.padButtons[b], direct[b]);
}

TEST(KeyBindingTest, NamesOfKeysAndPadCodes) {
  std::wstring names[ACTION_COUNT];
  int32_t keys[ACTION_COUNT];
  SetDefaultKeyBindings(keys);
  BuildKeyBindingNames(names, keys);
  const wchar_t* expected[ACTION_COUNT] = {L"Up Arrow", L"Down Arrow", L"Left Arrow", L"Right Arrow", L"Z",
                                           L"X",        L"Z",          L"X",          L"Left Shift",  L"V",
                                           L"A",        L"S",          L"D",          L"Esc"};
  for (int a = 0; a < ACTION_COUNT; ++a) EXPECT_EQ(names[a], expected[a]) << a;

  keys[0] = 51;   // ,
  keys[1] = 2;    // 1
  keys[2] = 71;   // Numpad 7: its digit is not shown
  keys[3] = 43;   // backslash lies past 'Z': its name
  keys[4] = 12;   // -
  // Code 250 has no name, so its entry is empty.
  keys[5] = 250;  // nothing
  BuildKeyBindingNames(names, keys);
  EXPECT_EQ(names[0], L",");
  EXPECT_EQ(names[1], L"1");
  EXPECT_EQ(names[2], L"Numpad 7");
  EXPECT_EQ(names[3], L"\\");
  EXPECT_EQ(names[4], L"-");
  EXPECT_EQ(names[5], L"");

  EXPECT_TRUE(IsBindableKey(2));
  EXPECT_TRUE(IsBindableKey(52));  // .
  EXPECT_TRUE(IsBindableKey(71));  // named numeric-pad key
  EXPECT_FALSE(IsBindableKey(0));
  EXPECT_FALSE(IsBindableKey(-1));
  EXPECT_FALSE(IsBindableKey(256));

  // Codes 0 to 15 name buttons 1 to 16, 20 to 23 the pad directions and 10000 to 10007 the two
  // analog sticks. 16 and -1 have no name.
  EXPECT_EQ(PadCodeName(0), L"Button 1");
  EXPECT_EQ(PadCodeName(15), L"Button 16");
  EXPECT_EQ(PadCodeName(16), L"");
  EXPECT_EQ(PadCodeName(22), L"Pad Left");
  EXPECT_EQ(PadCodeName(10000), L"Analog 1 Up");
  EXPECT_EQ(PadCodeName(10007), L"Analog 2 Right");
  EXPECT_EQ(PadCodeName(-1), L"");

  std::wstring padNames[ACTION_COUNT];
  // Filled with stale text first, so the checks show every entry is written.
  for (std::wstring& name : padNames) name = L"stale";
  const int32_t directions[4] = {20, -1, 10002, 23};
  const int32_t buttons[10] = {0, 1, 0, 3, 5, 1, 1, 2, 3, -1};
  BuildPadBindingNames(padNames, directions, buttons);
  EXPECT_EQ(padNames[0], L"Pad Up");
  EXPECT_EQ(padNames[1], L"");  // unbound shows nothing, not an old name
  EXPECT_EQ(padNames[2], L"Analog 1 Left");
  EXPECT_EQ(padNames[4], L"Button 1");
  // Pause's button is -1, so its name is empty.
  EXPECT_EQ(padNames[13], L"");
}

TEST(KeyBindingTest, IconCellsOfPadCodes) {
  const int codes[] = {0, 5, 6, 9, 10, 11, 20, 21, 22, 23, 10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007};
  const int cells[] = {0, 5, 8, 11, 6, 7, 14, 15, 12, 13, 18, 19, 16, 17, 22, 23, 20, 21};
  for (size_t i = 0; i < sizeof(codes) / sizeof(codes[0]); ++i) {
    int cell = -1;
    EXPECT_TRUE(PadCodeIconCell(codes[i], &cell)) << codes[i];
    EXPECT_EQ(cell, cells[i]) << codes[i];
  }
  int cell = 99;
  // These codes have no icon cell and make PadCodeIconCell return false.
  for (int code : {12, 15, 19, 24, -1, 10008}) EXPECT_FALSE(PadCodeIconCell(code, &cell)) << code;
}

TEST_F(InputTest, RawPadStatesForTheBindingPage) {
  int32_t states[RAW_PAD_STATE_COUNT] = {};
  PadDigitalState direct;
  direct.buttons = (16 << 2) | 0x8;  // button 3 and pad up
  direct.stickX = -1000;
  direct.stickY = -1000;  // diagonally up-left: left wins
  direct.rightY = 500;
  HeadlessInput().SetDirectPad(true, direct);
  Key(44, true);  // Z drove pad button 1 before InitInput removed the mapping
  // Pad states go from pressed to held to released on successive reads, and entry 0 stays idle
  // though Z is down.
  ReadRawPadStates(states);
  EXPECT_EQ(states[0], KEY_IDLE);
  EXPECT_EQ(states[2], KEY_PRESSED);
  EXPECT_EQ(states[16], KEY_PRESSED);
  EXPECT_EQ(states[20], 6);
  EXPECT_EQ(states[21], 5);
  ReadRawPadStates(states);
  EXPECT_EQ(states[2], KEY_HELD);
  HeadlessInput().SetDirectPad(true, PadDigitalState{});
  ReadRawPadStates(states);
  EXPECT_EQ(states[2], KEY_RELEASED);
  // With the pad at rest, entry 20 goes back to 0.
  EXPECT_EQ(states[20], 0);
}

// Each read moves a key one step: pressed, held, released once it is let go, then idle.
TEST_F(InputTest, KeyboardStatesForTheBindingPage) {
  int32_t states[KEYBOARD_STATE_COUNT] = {};
  Key(30, true);
  ReadKeyboardStates(states);
  EXPECT_EQ(states[30], KEY_PRESSED);
  EXPECT_EQ(states[31], KEY_IDLE);
  ReadKeyboardStates(states);
  EXPECT_EQ(states[30], KEY_HELD);
  Key(30, false);
  ReadKeyboardStates(states);
  EXPECT_EQ(states[30], KEY_RELEASED);
  ReadKeyboardStates(states);
  EXPECT_EQ(states[30], KEY_IDLE);
}

}  // namespace

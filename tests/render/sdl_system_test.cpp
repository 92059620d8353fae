// Window, display and keyboard through the SDL system backend, and the seam
// a 3D pass uses between 2D draws.
#include <SDL.h>

#include "platform/sdl/gl_api.h"
#include "platform/sdl/key_codes.h"
#include "platform/sdl/sdl_system.h"
#include "render/render_fixture.h"

namespace {

// Checks a table of SDL scancodes against the codes the game's key bindings use, then checks that
// no two keys in the range from A to keypad period share a nonzero code.
TEST(KeyCodeTest, ScancodesMapToTheDirectInputCodesTheBindingsStore) {
  struct Case {
    SDL_Scancode scancode;
    int code;
  };
  // The unknown scancode maps to 0, the same code the loop below treats as no key.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},
      {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_X, 45},
      {SDL_SCANCODE_C, 46},
      {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_RSHIFT, 54},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_DOWN, 208},
      {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_PRINTSCREEN, 183},
      {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_F11, 87},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_KP_7, 71},
      {SDL_SCANCODE_KP_8, 72},
      {SDL_SCANCODE_KP_4, 75},
      {SDL_SCANCODE_KP_6, 77},
      {SDL_SCANCODE_KP_2, 80},
      {SDL_SCANCODE_KP_0, 82},
      {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_PAGEDOWN, 209},
      {SDL_SCANCODE_INTERNATIONAL3, 125},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectInputCodeOf(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
  // No two ordinary keys share a code (the non-US hash key sits where the
  // backslash key does, and is the same key to the game).
  int owner[256] = {};
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_KP_PERIOD; ++s) {
    if (s == SDL_SCANCODE_NONUSHASH) continue;
    const int code = DirectInputCodeOf(static_cast<SDL_Scancode>(s));
    // Keys with no code all return 0 and may share it.
    if (code == 0) continue;
    EXPECT_EQ(owner[code], 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s)) << " and "
                              << SDL_GetScancodeName(static_cast<SDL_Scancode>(owner[code]));
    owner[code] = s;
  }
}

// Wayland is left out only where it cannot connect: no socket named whole
// and no absolute runtime folder to find one in, and no drivers chosen.
TEST(VideoDriverChoiceTest, WaylandIsLeftOutOnlyWhereItCannotConnect) {
  // The drivers this SDL build offers, in the order the expected lists keep them.
  const std::vector<std::string> compiled = {"x11", "wayland", "KMSDRM", "offscreen"};
  // A null pointer stands for an unset value; an empty expected list means no driver list is set,
  // and otherwise the list is the compiled drivers with wayland removed, so "no runtime folder"
  // gives x11,KMSDRM,offscreen.
  const struct {
    const char* name;
    const char* chosen;
    const char* waylandDisplay;
    const char* runtime;
    std::string drivers;
  } cases[] = {
      {"a desktop session", nullptr, "wayland-0", "/run/user/1000", ""},
      {"an X session with a runtime folder", nullptr, nullptr, "/run/user/1000", ""},
      {"no runtime folder", nullptr, nullptr, nullptr, "x11,KMSDRM,offscreen"},
      {"an empty runtime folder", nullptr, "wayland-0", "", "x11,KMSDRM,offscreen"},
      {"a relative runtime folder", nullptr, "wayland-0", "run", "x11,KMSDRM,offscreen"},
      {"a socket named whole", nullptr, "/run/user/1000/wayland-0", nullptr, ""},
      {"drivers the player chose", "wayland", nullptr, nullptr, ""},
      {"an empty choice", "", nullptr, nullptr, "x11,KMSDRM,offscreen"},
  };
  // The case name appears in the failure message so a failing row can be found.
  for (const auto& c : cases) {
    EXPECT_EQ(VideoDriversToTry(c.chosen, c.waylandDisplay, c.runtime, compiled), c.drivers) << c.name;
  }
}

using SdlSystemTest = RenderTest;

TEST_F(SdlSystemTest, DisplayModesRunFromSmallToLargeAndTheDesktopHasASize) {
  int w = 0, h = 0;
  GetDesktopSize(&w, &h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  KitDisplayMode first, mode;
  // Mode 0 must exist and be 32-bit; each later mode's area must be at least the one before, until
  // the first index that fails.
  ASSERT_TRUE(EnumerateDisplayModes(0, &first));
  EXPECT_EQ(first.colorBits, 32);
  int previous = first.width * first.height;
  for (int i = 1; EnumerateDisplayModes(i, &mode); ++i) {
    EXPECT_GE(mode.width * mode.height, previous);
    previous = mode.width * mode.height;
  }
  // A negative index is rejected, not wrapped.
  EXPECT_FALSE(EnumerateDisplayModes(-1, &mode));
}

// Resizes the back buffer to 640x480 and draws a 10x10 green square in its bottom-right corner.
TEST_F(SdlSystemTest, TheBackBufferFollowsTheScreenModeAndWindowModeChanges) {
  ASSERT_EQ(SetScreenMode(640, 480, 32, 60), 0);
  ASSERT_EQ(SetDrawTarget(KIT_BACK_BUFFER), 0);
  ClearScreen();
  DrawRectangle(630, 470, 640, 480, MakeColorCode(0, 255, 0), 1);
  ImagePixels pixels;
  ASSERT_TRUE(GetRenderBackend()->ReadTargetPixels(0, 0, 640, 480, &pixels));
  picture_ = pixels.rgba;
  // At uses readWidth_ as the row stride, so it must match the 640-wide read rather than the
  // fixture's 800.
  readWidth_ = 640;
  // (639, 479) is the last pixel inside [630, 640) x [470, 480), so a flipped or shifted read-back
  // fails here; (629, 479) is just left of the square and keeps the clear's black.
  EXPECT_PIXEL(639, 479, Rgb({0, 255, 0}));
  EXPECT_PIXEL(629, 479, Rgb({0, 0, 0}));
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(ChangeWindowMode(1), 0);
  // A zero width makes SetScreenMode return -1.
  EXPECT_EQ(SetScreenMode(0, 600, 32, 60), -1);
  // The game's own target is untouched by all this.
  ASSERT_EQ(SetDrawTarget(target_), 0);
  int w = 0, h = 0;
  GetImageSize(target_, &w, &h);
  EXPECT_EQ(w, 800);
}

TEST_F(SdlSystemTest, ClosingTheWindowEndsTheMessageLoop) {
  EXPECT_EQ(ProcessWindowMessages(), 0);
  EXPECT_TRUE(IsWindowActive());
  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Once SDL_QUIT is seen, every later call keeps returning nonzero.
  EXPECT_NE(ProcessWindowMessages(), 0);
  EXPECT_NE(ProcessWindowMessages(), 0) << "stays closed";
  uint8_t keys[KEY_CODE_COUNT];
  GetAllKeyStates(keys);
  // After the window closes, every key reads as up.
  for (uint8_t k : keys) EXPECT_EQ(k, 0);
  XInputPadState pad;
  EXPECT_EQ(ReadXInputPad(1, &pad), -1) << "no pad here";
  EXPECT_EQ(GetPadButtons(1), 0);
}

// A virtual SDL game controller stands in for a real pad, so the test skips where SDL cannot
// attach one.
TEST_F(SdlSystemTest, PadsPluggedInAnswerAsXInputAndDirectInputPadsUntilUnplugged) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) GTEST_SKIP() << "SDL cannot make a virtual pad here: " << SDL_GetError();
  // A message pass after attaching and after each change lets the backend take in the device and
  // its new values before they are read.
  ProcessWindowMessages();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL's full up is -32768; the XInput reading below gives thumbLY 32767, so Y is negated and
  // clamped to the 16-bit range.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  ProcessWindowMessages();

  XInputPadState state;
  ASSERT_EQ(ReadXInputPad(1, &state), 0);
  EXPECT_EQ(state.buttons[12], 1) << "A";
  EXPECT_EQ(state.buttons[4], 1) << "start";
  EXPECT_EQ(state.buttons[13], 0) << "B";
  EXPECT_EQ(state.thumbLX, 32767);
  EXPECT_EQ(state.thumbLY, 32767) << "up is positive";
  // A full trigger of 32767 reads as 255.
  EXPECT_EQ(state.rightTrigger, 255);
  EXPECT_EQ(state.leftTrigger, 0);
  // Only one pad is attached, so pad 2 answers -1.
  EXPECT_EQ(ReadXInputPad(2, &state), -1);

  // As a DirectInput pad: A is button 1, start button 8; the stick sets
  // the right and up bits.
  const int buttons = GetPadButtons(1);
  EXPECT_EQ(buttons, 0x4 | 0x8 | (16 << 0) | (16 << 7));
  int x = 0, y = 0;
  GetPadStick(1, &x, &y);
  // Full right gives x 1000 and full up gives y -1000, so this reading has up as negative, the
  // opposite of the XInput one.
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, -1000);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  ProcessWindowMessages();
  EXPECT_EQ(ReadXInputPad(1, &state), -1);
  EXPECT_EQ(GetPadButtons(1), 0);
}

TEST_F(SdlSystemTest, ThreeDPassesDrawBetweenTwoDDrawsInOrder) {
  GlRender* render = SdlRenderBackend();
  // The red square is still queued when CurrentTarget is called, so it must reach the framebuffer
  // first; otherwise the green clear below would be painted over at (10, 25).
  DrawRectangle(0, 0, 100, 100, MakeColorCode(255, 0, 0), 1);  // still in the batch
  unsigned framebuffer = 0;
  int w = 0, h = 0;
  ASSERT_TRUE(render->CurrentTarget(&framebuffer, &w, &h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // A stand-in 3D pass: depth and colour written inside rows 20..39, state
  // left behind as a 3D pass might leave it.
  gGl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gGl.Enable(GL_SCISSOR_TEST);
  gGl.Scissor(0, 20, 100, 20);
  gGl.ClearColor(0, 1, 0, 1);
  gGl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gGl.Enable(GL_DEPTH_TEST);
  // The depth test, a 1x1 viewport and the scissor are left on, so the blue square covering x
  // 50..99 only appears whole if the backend restores its own state before its next draw.
  gGl.Viewport(0, 0, 1, 1);
  gGl.UseProgram(0);
  gGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawRectangle(50, 0, 100, 100, MakeColorCode(0, 0, 255), 1);
  Read();
  // Red lies outside the green band on both sides, green inside it, and blue covers the band and
  // below it, so this checks both the draw order and the restored state.
  ExpectPixels({
      {10, 10, {255, 0, 0}},
      {10, 25, {0, 255, 0}},
      {60, 25, {0, 0, 255}},
      {60, 90, {0, 0, 255}},
      {10, 90, {255, 0, 0}},
  });
}

}  // namespace

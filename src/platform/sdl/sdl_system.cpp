/*
 * Runs the game's window, events, keyboard, pads, display modes and time on SDL2. EnsureVideo
 * starts the video subsystem on demand, so the driver name, display modes and desktop size can be
 * read before Start creates the OpenGL window recorded in SdlWindow(). PumpEvents drains SDL's
 * queue into the closed and focus flags and into the pad list. Stop destroys the window and shuts
 * all of SDL down. VideoDriversToTry keeps SDL from trying Wayland when it has no socket to find.
 */
#include "platform/sdl/sdl_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/key_codes.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/signal_closed_box.h"
#include "platform/text_codec.h"

namespace {

// A null path counts as not absolute.
bool IsAbsolutePath(const char* path) { return path && path[0] == '/'; }

void LeaveOutUnreachableWayland() {
  // Names are kept in SDL's own order, so the hint tries them in that order.
  std::vector<std::string> compiled;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (name) compiled.push_back(name);
  }
  const std::string drivers = VideoDriversToTry(SDL_GetHint(SDL_HINT_VIDEODRIVER), std::getenv("WAYLAND_DISPLAY"),
                                                std::getenv("XDG_RUNTIME_DIR"), compiled);
  // An empty list leaves the hint as it is.
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

std::string VideoDriversToTry(const char* chosen, const char* waylandDisplay, const char* runtimeFolder,
                              const std::vector<std::string>& compiled) {
  // A relative WAYLAND_DISPLAY such as "wayland-0" does not count; only an absolute one, or an
  // absolute runtime folder, keeps Wayland. For example, compiled {"wayland", "x11", "offscreen"}
  // with neither gives "x11,offscreen", and the name is matched regardless of case.
  if (chosen && *chosen) return std::string();
  if (IsAbsolutePath(waylandDisplay) || IsAbsolutePath(runtimeFolder)) return std::string();
  std::string drivers;
  for (const std::string& name : compiled) {
    if (SDL_strcasecmp(name.c_str(), "wayland") == 0) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return drivers;
}

SdlSystem::~SdlSystem() { Stop(); }

bool SdlSystem::EnsureVideo() {
  if (videoUp_) return true;
  // The hints are set before the subsystem starts so that SDL reads them at its start.
  LeaveOutUnreachableWayland();
  // The game keeps running when another window has the focus, full screen
  // included.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Lets the pads keep reporting while another window has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    return false;
  }
  videoUp_ = true;
  return true;
}

std::string SdlSystem::VideoDriverName() {
  if (!EnsureVideo()) return std::string();
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

bool SdlSystem::Start(const std::wstring& title, const ImagePixels* icon) {
  if (started_) return true;
  if (!EnsureVideo()) return false;
  SdlWindowState& screen = SdlWindow();
  // The size and full screen flag come from SdlWindow(), as SetScreenMode and ChangeWindowMode
  // left them; the GL attributes are requested before the window is created because they are read
  // then.
  RequestGlAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (screen.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  screen.window = SDL_CreateWindow(WideToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   screen.screenWidth, screen.screenHeight, flags);
  if (!screen.window) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    return false;
  }
  if (icon && icon->width > 0 && icon->height > 0) {
    // The surface uses the icon's own pixels, four bytes a pixel, so its pitch is width * 4, and
    // it is freed once the window has its icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->rgba.data()), icon->width,
                                                              icon->height, 32, icon->width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      SDL_SetWindowIcon(screen.window, surface);
      SDL_FreeSurface(surface);
    }
  }
  // No text input: keys are read as keys, and no input method pops up.
  SDL_StopTextInput();
  // Without the joystick subsystem, the pad list stays empty and every pad read fails.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0) pads_.OpenAll();
  FitWindowToScreen();
  SDL_RaiseWindow(screen.window);
  active_ = true;
  closed_ = false;
  started_ = true;
  return true;
}

void SdlSystem::Stop() {
  // SDL_Quit ends every SDL subsystem; the cleared modesRead_ makes the mode list be read again
  // after a restart.
  if (!started_ && !videoUp_) return;
  pads_.CloseAll();
  SdlWindowState& screen = SdlWindow();
  if (screen.window) SDL_DestroyWindow(screen.window);
  screen.window = nullptr;
  started_ = false;
  videoUp_ = false;
  modesRead_ = false;
  SDL_Quit();
}

void SdlSystem::FitWindowToScreen() {
  SdlWindowState& screen = SdlWindow();
  // The pointer is of no use to the game; it is hidden over a full screen.
  SDL_ShowCursor(screen.fullScreen ? SDL_DISABLE : SDL_ENABLE);
  if (!screen.window || screen.fullScreen) return;
  SDL_SetWindowSize(screen.window, screen.screenWidth, screen.screenHeight);
  SDL_SetWindowPosition(screen.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Every depth is drawn in 32 bits here, so no request falls back.
int SdlSystem::SetScreenMode(int width, int height, int, int) {
  // Without a window, the size is only stored; Start creates the window at that size.
  if (width <= 0 || height <= 0) return -1;
  SdlWindowState& screen = SdlWindow();
  screen.screenWidth = width;
  screen.screenHeight = height;
  FitWindowToScreen();
  return 0;
}

int SdlSystem::ChangeWindowMode(int windowFlag) {
  SdlWindowState& screen = SdlWindow();
  // Flag 0 asks for full screen and any other value for a window; before the window exists, the
  // choice is only recorded for Start.
  const bool fullScreen = windowFlag == 0;
  if (!screen.window) {
    screen.fullScreen = fullScreen;
    return 0;
  }
  if (SDL_SetWindowFullscreen(screen.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    // Leaving full screen failed: it holds.
    return screen.fullScreen ? -2 : -1;
  }
  screen.fullScreen = fullScreen;
  FitWindowToScreen();
  return 0;
}

void SdlSystem::ShowErrorMessage(const std::wstring& title, const std::wstring& text) {
  const std::string titleText = WideToUtf8(title), boxText = WideToUtf8(text);
  // Null before the window exists; the box then has no parent.
  SDL_Window* parent = SdlWindow().window;
  // Works before the video is up; without a display it fails, and the line
  // the caller wrote on stderr is all the player gets. A signal closes the
  // box as OK does, then ends the program as closing the window would: its
  // sender wants the game gone, not a box answered.
  const bool signalled = ShowBoxClosedBySignals(
      [&]() { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleText.c_str(), boxText.c_str(), parent); });
  if (signalled) closed_ = true;
}

void SdlSystem::SetTitle(const std::wstring& title) {
  SdlWindowState& screen = SdlWindow();
  if (screen.window) SDL_SetWindowTitle(screen.window, WideToUtf8(title).c_str());
}

bool SdlSystem::PumpEvents() {
  // Before the video is up, there are no events, and only a signal during an error box can have
  // closed the game.
  if (!videoUp_) return closed_;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) active_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) active_ = false;
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED: pads_.HandleEvent(event); break;
      default: break;
    }
  }
  // Once set, closed_ stays true until the next Start.
  return closed_;
}

void SdlSystem::GetKeyStates(uint8_t states[KEY_CODE_COUNT]) {
  // Cleared first, so keys are reported as up when there is no video or no matching code.
  std::fill(states, states + KEY_CODE_COUNT, 0);
  if (!videoUp_) return;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!keys[scancode]) continue;
    const int code = DirectInputCodeOf(static_cast<SDL_Scancode>(scancode));
    // Code 0 (no DirectInput code) and codes past the table are dropped; two scancodes with the
    // same code both set it.
    if (code > 0 && code < KEY_CODE_COUNT) states[code] = 1;
  }
}

int SdlSystem::ReadXInput(int padNumber, XInputPadState* state) {
  // Before Start, every pad read fails.
  return started_ ? pads_.ReadXInput(padNumber, state) : -1;
}

bool SdlSystem::ReadDirectPad(int pad, PadDigitalState* state) { return started_ && pads_.ReadDirect(pad, state); }

bool SdlSystem::EnumerateDisplayModes(int index, KitDisplayMode* mode) {
  // Read once from display 0 and kept. If the video cannot start, modesRead_ stays false, so the
  // next call tries again.
  if (!modesRead_ && EnsureVideo()) {
    modesRead_ = true;
    modes_.clear();
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      // A mode of four bytes a pixel is what Windows calls 32 bits; a driver
      // that does not say (offscreen) is drawn in 32 bits all the same.
      const bool full = m.format == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(m.format) == 4;
      // For example, a 16-bit format is reported as 16.
      const int bits = full ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
      modes_.push_back({m.w, m.h, bits, m.refresh_rate});
    }
    // SDL lists the largest first; the game expects the smallest first.
    std::reverse(modes_.begin(), modes_.end());
  }
  if (index < 0 || index >= static_cast<int>(modes_.size())) return false;
  *mode = modes_[static_cast<size_t>(index)];
  return true;
}

void SdlSystem::GetDesktopSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
    return;
  }
  *width = 800;
  *height = 600;
}

int SdlSystem::Milliseconds() { return static_cast<int>(SDL_GetTicks()); }

void SdlSystem::Wait(int milliseconds) {
  // Zero and negative waits return at once.
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

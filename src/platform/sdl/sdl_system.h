// The window, its events, the keyboard, the pads, display modes and time,
// on SDL2.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_pads.h"

// The video drivers SDL is to try, as a list for SDL_VIDEODRIVER; empty to
// leave SDL its own choice. The Wayland library finds its socket in
// XDG_RUNTIME_DIR unless WAYLAND_DISPLAY names it whole; with neither it
// cannot connect, and says so on stderr before SDL moves on, a stray line
// before the game's own message. So Wayland is left out then, unless the
// player chose the drivers (`chosen`, SDL_VIDEODRIVER).
std::string VideoDriversToTry(const char* chosen, const char* waylandDisplay, const char* runtimeFolder,
                              const std::vector<std::string>& compiled);

class SdlSystem : public SystemBackend {
 public:
  ~SdlSystem() override;
  bool Start(const std::wstring& title, const ImagePixels* icon) override;
  void Stop() override;
  bool WantsSingleInstance() override { return true; }
  void ShowErrorMessage(const std::wstring& title, const std::wstring& text) override;
  int SetScreenMode(int width, int height, int colorBits, int refreshRate) override;
  int ChangeWindowMode(int windowFlag) override;
  void SetTitle(const std::wstring& title) override;
  bool PumpEvents() override;
  bool IsActive() override { return active_; }
  void GetKeyStates(uint8_t states[KEY_CODE_COUNT]) override;
  int ReadXInput(int padNumber, XInputPadState* state) override;
  bool ReadDirectPad(int pad, PadDigitalState* state) override;
  bool EnumerateDisplayModes(int index, KitDisplayMode* mode) override;
  void GetDesktopSize(int* width, int* height) override;
  int Milliseconds() override;
  void Wait(int milliseconds) override;

  // The video driver SDL settled on (starting the video for it); empty when
  // none could start.
  std::string VideoDriverName();

 private:
  // Display modes and the desktop size are asked for before start-up.
  bool EnsureVideo();
  void FitWindowToScreen();

  bool videoUp_ = false;
  bool started_ = false;
  bool active_ = true;
  bool closed_ = false;
  PadSet pads_;
  std::vector<KitDisplayMode> modes_;
  bool modesRead_ = false;
};

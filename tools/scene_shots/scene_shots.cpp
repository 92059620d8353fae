// Writes a PNG of every screen of the walked game (logos, menu pages, a run
// with its talk, HUD, pause and result) into a folder, drawn through the
// real OpenGL backend. The walk's keys come from the headless input on a
// virtual clock, so the run is the same every time and needs no player.
//
//   SDL_VIDEODRIVER=offscreen build/tools/scene_shots/scene_shots [folder]
//
// The folder defaults to "scene_shots"; the game data is this build's
// stand-in archives (build/game). Saves go to a temporary home folder.
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config.h"
#include "app/display.h"
#include "app/save_folder.h"
#include "archive/file_access_table.h"
#include "assets/asset_manifest.h"
#include "assets/scene_walk.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/sdl/sdl_backends.h"
#include "program/startup.h"
#include "records/steam_services.h"
#include "support/temp_folder.h"

namespace {

// The real window and pictures; keys, pads and the clock of the headless
// input, which the walk drives.
class ShotSystem : public SystemBackend {
 public:
  explicit ShotSystem(SystemBackend* window) : window_(window) {}
  bool Start(const std::wstring& title, const ImagePixels* icon) override { return window_->Start(title, icon); }
  void Stop() override { window_->Stop(); }
  bool WantsSingleInstance() override { return false; }
  int SetScreenMode(int w, int h, int bits, int rate) override { return window_->SetScreenMode(w, h, bits, rate); }
  int ChangeWindowMode(int windowFlag) override { return window_->ChangeWindowMode(windowFlag); }
  void SetTitle(const std::wstring& title) override { window_->SetTitle(title); }
  // No one is there to close a message box: the message goes to the log.
  void ShowErrorMessage(const std::wstring& title, const std::wstring& text) override {
    std::fprintf(stderr, "scene_shots: %ls: %ls\n", title.c_str(), text.c_str());
  }
  bool PumpEvents() override {
    window_->PumpEvents();
    return HeadlessInput().PumpEvents();
  }
  bool IsActive() override { return true; }
  void GetKeyStates(uint8_t states[KEY_CODE_COUNT]) override { HeadlessInput().GetKeyStates(states); }
  int ReadXInput(int pad, XInputPadState* state) override { return HeadlessInput().ReadXInput(pad, state); }
  bool ReadDirectPad(int pad, PadDigitalState* state) override { return HeadlessInput().ReadDirectPad(pad, state); }
  bool EnumerateDisplayModes(int index, KitDisplayMode* mode) override {
    return window_->EnumerateDisplayModes(index, mode);
  }
  void GetDesktopSize(int* width, int* height) override { window_->GetDesktopSize(width, height); }
  int Milliseconds() override { return HeadlessInput().Milliseconds(); }
  void Wait(int milliseconds) override { HeadlessInput().Wait(milliseconds); }

 private:
  SystemBackend* window_;
};

bool WritePng(const std::string& path, const ImagePixels& pixels) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(pixels.width) * 3);
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* source = &pixels.rgba[static_cast<size_t>(y) * pixels.width * 4];
    for (int x = 0; x < pixels.width; ++x) {
      for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = source[x * 4 + c];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The 800 x 600 picture every scene draws into.
bool ShootScreen(const std::string& path) {
  const int previous = GetDrawTarget();
  if (gDisplay.renderTarget > 0) SetDrawTarget(gDisplay.renderTarget);
  ImagePixels pixels;
  const bool read = GetRenderBackend()->ReadTargetPixels(0, 0, 800, 600, &pixels);
  SetDrawTarget(previous);
  return read && WritePng(path, pixels);
}

bool StartGame() {
  InstallSdlBackends();
  static ShotSystem system(GetSystemBackend());
  InstallBackends(nullptr, &HeadlessSound(), &system);
  ResetConfig();
  gSaveDir.clear();
  gSteam = nullptr;
  InitApplication();
  // The stand-in program's folder is the build's game folder, beside its archives.
  if (!SetWorkingFolder(Utf8ToWide(GameDir()))) return false;
  SetUseArchiveFiles(1);
  SetArchiveKey(L"vomrek");
  SetArchiveExtension(L"dat");
  InstallArchiveFileReads();
  if (InitializeKit() != 0) return false;
  BuildStartupTables();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "scene_shots";
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  mkdir(folder.c_str(), 0755);
  TempFolder home;  // the walk saves slots, settings and records
  setenv("HOME", home.Path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  if (!StartGame()) {
    std::fprintf(stderr, "scene_shots: the game did not start (no OpenGL on the offscreen driver?)\n");
    return 1;
  }
  int shot = 0, failed = 0;
  scene_walk::Observer observer;
  observer.screen = [&](const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d_", ++shot);
    const std::string path = folder + "/" + number + name + ".png";
    if (ShootScreen(path)) std::printf("%s\n", path.c_str());
    else ++failed;
  };
  scene_walk::Walk walk(observer);
  walk.Everything();
  for (const std::string& step : walk.Missed()) std::fprintf(stderr, "scene_shots: not reached: %s\n", step.c_str());
  ShutdownKit();
  if (failed > 0) std::fprintf(stderr, "scene_shots: %d pictures could not be written\n", failed);
  return failed > 0 || shot == 0 ? 1 : 0;
}

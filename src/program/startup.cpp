// Program start-up, in the order every later step relies on, and shutdown.
#include "program/startup.h"

#include <cstdio>

#include "app/announce.h"
#include "app/asset_check.h"
#include "app/config.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "archive/archive_manager.h"
#include "archive/file_access_table.h"
#include "platform/kit.h"
#include "platform/load_log.h"
#include "platform/model_textures.h"
#include "platform/paths.h"
#include "platform/steam_client.h"
#include "platform/text_codec.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/enemy_parts.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/shots.h"
#include "presentation/cutins.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "records/trophies.h"
#include "stages/stage_registry.h"

namespace {

constexpr int kWindowIconResource = 101;
constexpr int kWindowStyle = 9;
constexpr int kRefreshRate = 60;
constexpr float kFramesPerSecond = 60.0f;

void ConfigureWindow() {
  SetWindowTitle(L"Skyvelle - Vortane!! 1.4");
  SetWindowIconResource(kWindowIconResource);
  SetRunWhenInactive(1);  // the game keeps running while another window has the focus
  SetWindowStyle(kWindowStyle);
  SetAllowMultipleInstances(0);  // a second instance makes the platform start fail
}

// A single-instance lock that could not be used is passed over: the game
// runs, its save folder's lock still keeping a second instance off its files.
void TellPassedOverInstanceLock() {
  const char* problem = SingleInstanceLockProblem();
  if (*problem) {
    std::fprintf(stderr, "start: the single-instance lock is passed over: %s; the game runs without it\n", problem);
  }
}

// Another instance runs, or `problem` (the save folder's lock is a link or
// a folder the game will not use) keeps it from starting.
void TellCannotStart(const std::wstring& problem) {
  const std::wstring text = problem.empty() ? L"Skyvelle - Vortane!! is already running." : problem;
  std::fprintf(stderr, "%s\n", WideToUtf8(text).c_str());
  ShowErrorMessageBox(text.c_str());
}

void ConfigureDisplay() {
  EnumerateDisplayModes(&gDisplayModes);
  gDisplay.lastModeWidth = gDisplayModes.back().width;
  gDisplay.lastModeHeight = gDisplayModes.back().height;
  ValidateWindowSize(gDisplayModes, &gConfig.windowWidth, &gConfig.windowHeight);
  gDisplay.windowAspect = static_cast<double>(gConfig.windowWidth) / gConfig.windowHeight;
  gDisplay.fullScreen = gConfig.fullScreen;
  const int bits = gConfig.colorDepth32 ? 32 : 16;
  if (gConfig.fullScreen == 1) {
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, bits, kRefreshRate);
    ChangeWindowMode(0);
  } else {
    SetScreenMode(gConfig.windowWidth, gConfig.windowHeight, bits, kRefreshRate);
    ChangeWindowMode(1);
  }
}

void ConfigureArchives() {
  InstallArchiveAccessHooks();
  SetUseArchiveFiles(1);
  SetArchiveKey(L"vomrek");
  SetArchiveExtension(L"dat");
  // A model, read from the data, may name pictures only among the data.
  SetTextureFolders(DataFolders());
}

void StartSteamServices() {
  gSteam = new SteamServices();  // zero-filled: not initialised, no objects
  gSteam->initialised = 0;
  gSteam->Initialize();  // without the client everything else runs the same
}

// Steam objects go first, while the API still runs; the API is shut down
// only when it was initialised.
void StopSteamServices() {
  const bool initialised = gSteam && gSteam->initialised;
  DeleteSteamServices();
  if (initialised) SteamAPI_Shutdown();
}

void ProbePad(bool firstRun) {
  gPadInput.xinputPresent = ReadXInputPad(1, &gPadInput.xinput) == 0 ? 1 : 0;
  // The first run's pad defaults fit the pad found; they reach the file only
  // when the configuration page writes it.
  if (firstRun) SetDefaultPadBindings(&gConfig, gConfig.padDirections, gPadInput.xinputPresent);
}

void BuildTables() {
  LoadSaveFiles();
  InitInput();
  ResetBgm();
  LoadCommonSe();
  gDisplay.renderTarget = CreateOffscreenImage(SCREEN_WIDTH, SCREEN_HEIGHT, 0);
  gScreenshot.keyLatch = 0;
  gScreenshot.pendingRequests = 0;
  gScreenshot.fileCounter = FindFirstFreeScreenshotNumber();
  gFade.active = 0;
  InitAnnounce();
}

// Every scene draws into the 800 by 600 render target; every picture loaded
// from here on takes the colour key.
void SetDrawingDefaults() {
  SetImageCreateFlag(0);
  SetDrawTarget(gDisplay.renderTarget);
  SetTransparentColor(32, 144, 144);
  SetFilterMode(FILTER_BILINEAR);
}

void Shutdown() {
  StopSteamServices();
  FreeAllSound();
  DeleteHandle(gDisplay.renderTarget);
  gDisplay.renderTarget = -1;
  FreeAnnounce();
  ShutdownKit();
}

}  // namespace

void BuildStartupTables() {
  BuildTables();
  SetDrawingDefaults();
}

void SetWorkingDirectoryToExe() { SetWorkingFolder(GetProgramFolder()); }

bool InitApplication(bool* firstRun) {
  CreateSaveFolders(GetDocumentsFolder());
  if (!LockSaveFolder()) return false;
  RemoveStaleSaveTemporaries();  // what a save killed half-way left; only this instance writes there
  SetWorkingDirectoryToExe();    // every asset path is relative to the program's folder
  ResetStartSettings();
  const bool configMissing = LoadOrCreateConfig();
  if (firstRun) *firstRun = configMissing;
  ResetSceneState();
  InstallStages();
  return true;
}

int WinMain() {
  ConfigureWindow();
  // Before any file is read or written: a second instance must leave the
  // first one's files alone.
  bool firstRun = false;
  const bool alone = TakeSingleInstanceLock() == 0;
  TellPassedOverInstanceLock();
  if (!alone || !InitApplication(&firstRun)) {
    TellCannotStart(alone ? SaveFolderLockProblem() : std::wstring());
    return -1;
  }
  if (firstRun) {
    gConfig.fullScreen = 0;  // the first run starts in a window, and the file says so
    WriteConfigFile();
  }
  ConfigureDisplay();
  SetLogFileOutput(0);
  ConfigureArchives();
  StartSteamServices();
  // A platform that does not start ends the program at once: nothing is
  // released, the process's end takes the Steam services with it.
  if (InitializeKit() == -1) return -1;
  ProbePad(firstRun);
  std::vector<std::wstring> problems = FindArchiveProblems();
  const size_t loadsBefore = FailedKitLoads().size();
  BuildStartupTables();
  AppendFailedLoads(loadsBefore, &problems);
  TellStartupProblems(problems);
  TellFontProblem();
  FpsCounter fps;
  InitFpsCounter(&fps, kFramesPerSecond);
  const FpsTextPlace fpsText = ChooseFpsTextPlace();
  if (ProcessWindowMessages() == 0) RunSceneLoop(&fps, fpsText);
  Shutdown();
  return 0;
}

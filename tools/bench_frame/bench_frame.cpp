// The cost of whole frames of the game through the real OpenGL backend on
// SDL's offscreen driver (Mesa llvmpipe without a display), scene by scene:
// the title, the main menu, the configuration and key configuration pages,
// stage 1's waves, each stage's densest boss moment with its background, and
// the ending. A frame is what the game's loop does once (the scene, the fade,
// the announce bar, the present), waited out with glFinish so that the
// rasterizer's work lands in the frame that asked for it.
//
// Per scene: CPU time per frame of the game thread and of the whole process
// (all of llvmpipe's threads counted), mean and p99, the wall time, and per
// frame the draw calls, the pictures uploaded and the bytes sent to GL, and
// the resident memory after the scene and the peak so far.
// The menu is left as the game leaves it before play (its pictures go).
// Stages are reached by a scripted, invincible heroine on Super; the way
// there runs on backends that keep the pictures but draw nothing, so only the
// timed frames are drawn. Every run plays the same frames.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0 ./bench_frame [--frames N] [--shots DIR] [--sound] [--start-only]
//                                                            [--menus | --stage N]
// --menus times only the title and menu pages, --stage N only stage N's
// scenes (for a profile of one kind of frame).
// --shots saves the render target of each scene's first timed frame as BMP
// (and of the start-up's first frame).
// --sound keeps the real sound backend (SDL's dummy driver unless
// SDL_AUDIODRIVER says otherwise), so the resident memory counts the decoded
// sound effects and music as the game holds them; the sound then runs on the
// wall clock, so the frames played may differ from run to run.
// The start-up (from main to the first presented frame) is timed step by step;
// --start-only ends the run there, for comparing start-ups run after run.
// SKYVELLE_BENCH_GAME=<folder> plays the data of another game folder.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "archive/archive_manager.h"
#include "archive/file_access_table.h"
#include "drawless_backends.h"
#include "frontend/menu.h"
#include "ingame/ingame_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/sdl/gl_3d.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_backends.h"
#include "play/enemies.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/ending.h"
#include "program/scene_table.h"
#include "program/startup.h"
#include "scripted_run.h"
#include "stages/stage_registry.h"
#include "stages/timeline.h"

namespace {

constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;
constexpr int KEY_ACCEPT = 44;

int gMeasuredFrames = 120;
std::string gShotFolder;
bool gRealSound = false;
bool gStartOnly = false;
FpsCounter gFps;
FpsTextPlace gFpsText;

double Seconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// What one frame cost and sent.
struct FrameCost {
  double threadMs, processMs, wallMs;
  long draws, uploads;
  long long textureBytes, vertexBytes;
  double screensShaded;  // pixels that passed to the blend, in 800 x 600 screens
};

struct Counters {
  long draws, uploads;
  long long textureBytes, vertexBytes;
};

Counters ReadCounters() {
  const GlRender* gl = SdlRenderBackend();
  const Gl3DRender* gl3d = static_cast<const Gl3DRender*>(GetRender3DBackend());
  return {gl->DrawCallCount() + gl3d->DrawCallCount(), gl->TextureUploadCount(), gl->TextureUploadBytes(),
          gl->VertexUploadBytes() + gl3d->VertexUploadBytes()};
}

// One pass of the game's loop, less the waiting (the clock is the headless
// one, so the pacing only moves it on) and the window's messages.
void Frame() {
  const int scene = RunCurrentScene();
  if (StepFade() && scene != SCENE_GAME) DrawFade();
  UpdateBgm();
  OpenSeGates();
  UpdateAnnounce();
  PaceFrame(&gFps);
  DrawFormattedText(gFpsText.x, gFpsText.y, gFpsText.color, L"fps:%0.1f", static_cast<double>(gFps.fps));
  PresentRenderTarget();
  SdlRenderBackend()->Finish();
}

// Counts the pixels the frame's draws shade (copies between targets are not
// counted): the software rasterizer's cost follows it.
unsigned gShadedQuery = 0;

double ScreensShaded() {
  GLuint64 samples = 0;
  gGl.GetQueryObjectui64v(gShadedQuery, GL_QUERY_RESULT, &samples);
  return static_cast<double>(samples) / (SCREEN_WIDTH * SCREEN_HEIGHT);
}

FrameCost TimedFrame() {
  if (!gShadedQuery) gGl.GenQueries(1, &gShadedQuery);
  const Counters before = ReadCounters();
  gGl.BeginQuery(GL_SAMPLES_PASSED, gShadedQuery);
  const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID), process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double wall0 = Seconds(CLOCK_MONOTONIC);
  Frame();
  const double wall1 = Seconds(CLOCK_MONOTONIC);
  const double thread1 = Seconds(CLOCK_THREAD_CPUTIME_ID), process1 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  gGl.EndQuery(GL_SAMPLES_PASSED);
  const Counters after = ReadCounters();
  return {(thread1 - thread0) * 1e3,
          (process1 - process0) * 1e3,
          (wall1 - wall0) * 1e3,
          after.draws - before.draws,
          after.uploads - before.uploads,
          after.textureBytes - before.textureBytes,
          after.vertexBytes - before.vertexBytes,
          ScreensShaded()};
}

// The window's pixels as the last present left them, rows top down, as a
// binary PPM (the offscreen driver's surface keeps them after the swap).
void SaveWindow(const std::string& path) {
  std::vector<uint8_t> rows(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
  gGl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gGl.ReadBuffer(GL_BACK);
  gGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gGl.ReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P6\n%d %d\n255\n", SCREEN_WIDTH, SCREEN_HEIGHT);
  for (int y = SCREEN_HEIGHT - 1; y >= 0; --y)
    std::fwrite(&rows[size_t(y) * SCREEN_WIDTH * 3], 1, SCREEN_WIDTH * 3, file);
  std::fclose(file);
}

// The render target as a BMP and the window as a PPM, named after the scene.
void Screenshot(const char* scene) {
  if (gShotFolder.empty()) return;
  std::string name = scene;
  std::replace(name.begin(), name.end(), ' ', '_');
  const std::string path = gShotFolder + "/" + name + ".bmp";
  SaveDrawScreen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, std::wstring(path.begin(), path.end()).c_str(), SAVE_TYPE_BMP, 0, 0,
                 0);
  SaveWindow(gShotFolder + "/" + name + "_window.ppm");
}

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in MB; 0 where there is none.
double StatusMegabytes(const char* field) {
  FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  double kilobytes = 0;
  const size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, field, length) == 0) kilobytes = std::atof(line + length);
  }
  std::fclose(file);
  return kilobytes / 1024;
}

void PrintHeader() {
  std::printf("%-18s %21s %21s %7s %7s %7s %8s %8s %6s %6s %7s\n", "scene", "thread ms", "process ms", "wall", "draws",
              "uploads", "tex KB", "vert KB", "RSS", "peak", "shaded");
  std::printf("%-18s %21s %21s %7s %7s %7s %8s %8s %6s %6s %7s\n", "", "mean median   p99", "mean median   p99", "mean",
              "/frame", "/frame", "/frame", "/frame", "MB", "MB", "screens");
}

void Report(const char* scene, const std::vector<FrameCost>& frames) {
  if (frames.empty()) {
    std::printf("%-18s not reached\n", scene);
    return;
  }
  // Mean, median and 99th percentile of one figure.
  auto spread = [&frames](double FrameCost::*field, double out[3]) {
    std::vector<double> v;
    for (const FrameCost& f : frames) v.push_back(f.*field);
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    out[0] = sum / v.size();
    out[1] = v[v.size() / 2];
    out[2] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  };
  double thread[3], process[3], wall[3];
  spread(&FrameCost::threadMs, thread);
  spread(&FrameCost::processMs, process);
  spread(&FrameCost::wallMs, wall);
  double draws = 0, uploads = 0, tex = 0, vert = 0, shaded = 0;
  for (const FrameCost& f : frames) {
    shaded += f.screensShaded;
    draws += f.draws;
    uploads += f.uploads;
    tex += f.textureBytes;
    vert += f.vertexBytes;
  }
  const double n = static_cast<double>(frames.size());
  std::printf("%-18s %6.2f %6.2f %7.2f %6.2f %6.2f %7.2f %7.2f %7.1f %7.2f %8.1f %8.1f %6.1f %6.1f %7.2f\n", scene,
              thread[0], thread[1], thread[2], process[0], process[1], process[2], wall[0], draws / n, uploads / n,
              tex / n / 1024, vert / n / 1024, StatusMegabytes("VmRSS:"), StatusMegabytes("VmHWM:"), shaded / n);
  std::fflush(stdout);
}

// Times the scene's frames as it goes on from here; the first is saved.
void MeasureScene(const char* scene, const std::function<void(int)>& keys = nullptr) {
  std::vector<FrameCost> frames;
  for (int i = 0; i < gMeasuredFrames; ++i) {
    if (keys) keys(i);
    frames.push_back(TimedFrame());
    if (i == 0) Screenshot(scene);
  }
  Report(scene, frames);
}

void Press(int key) {
  HeadlessInput().SetKey(key, true);
  Frame();
  HeadlessInput().SetKey(key, false);
  Frame();
}

void Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void MenuScenes() {
  gSceneIndex = SCENE_MENU;
  gPrevSceneIndex = SCENE_LOGO;
  gSceneInitRequest = 1;
  Frames(60);
  MeasureScene("title");
  Press(KEY_ACCEPT);
  Frames(30);
  MeasureScene("main menu");
  while (gMenu.mainCursor != 5) Press(KEY_RIGHT);
  Press(KEY_ACCEPT);
  Frames(30);
  MeasureScene(gMenu.state == MENU_CONFIG ? "configuration" : "configuration?");
  for (int guard = 0; gMenu.configCursor != CONFIG_CONTROLLER && guard < 20; ++guard) Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  Frames(30);
  MeasureScene(gMenu.state == MENU_KEY_CONFIG ? "key configuration" : "key configuration?");
  // Into play as the game goes there: the menu lets go of its pictures.
  UseDrawlessBackends(true);
  gMenu.leaveTarget = MENU_TARGET_RUN;
  LeaveMenuScene();
  UseDrawlessBackends(false);
}

bool StagePlaying() { return gSceneIndex == SCENE_GAME && gStage.stageSection != SECTION_RESULT && !gEndingActive; }

// Steps the scripted stage without drawing until `until` holds or the stage ends.
int PlayDrawless(int frame, const std::function<bool()>& until) {
  UseDrawlessBackends(true);
  for (; frame < 60000 && (gSceneIndex == SCENE_GAME) && !until(); ++frame) {
    ScriptKeys(frame);
    Frame();
    gStage.playerHittable = 0;
  }
  UseDrawlessBackends(false);
  return frame;
}

void TimeStageFrames(const char* scene, int* frame) {
  MeasureScene(scene, [frame](int) {
    ScriptKeys((*frame)++);
    gStage.playerHittable = 0;
  });
  gStage.playerHittable = 0;
}

void LeaveStage() {
  UseDrawlessBackends(true);
  if (gSceneIndex == SCENE_GAME) {
    gStage.endReason = END_QUIT;
    ExitStage();
  }
  UseDrawlessBackends(false);
}

// The densest moments of a stage: the stage frame with the most objects on
// the field while a boss is there, and (for the waves) while none is.
void FindDensest(int stage, int* bossFrame, int* waveFrame) {
  StartScriptedRun(stage);
  size_t boss = 0, wave = 0;
  *bossFrame = *waveFrame = -1;
  PlayDrawless(0, [&]() {
    if (gSceneInitRequest || !StagePlaying()) return gSceneInitRequest == 0;
    const size_t objects = FieldObjects();
    const bool bossThere = FindEnemyById(ENEMY_ID_BOSS) != nullptr;
    size_t& best = bossThere ? boss : wave;
    if (objects > best) {
      best = objects;
      (bossThere ? *bossFrame : *waveFrame) = gStage.stageFrame;
    }
    return false;
  });
  LeaveStage();
}

void StageScenes(int stage) {
  int bossFrame = -1, waveFrame = -1;
  FindDensest(stage, &bossFrame, &waveFrame);
  StartScriptedRun(stage);
  int frame = 0;
  char name[40];
  if (stage == 1 && waveFrame > 0) {
    frame = PlayDrawless(frame, [&]() { return gSceneInitRequest == 0 && gStage.stageFrame >= waveFrame - 10; });
    for (int i = 0; i < 10; ++i, ++frame) ScriptKeys(frame), Frame(), gStage.playerHittable = 0;
    TimeStageFrames("stage 1 waves", &frame);
  }
  if (bossFrame > 0) {
    frame = PlayDrawless(frame, [&]() { return gSceneInitRequest == 0 && gStage.stageFrame >= bossFrame - 10; });
    for (int i = 0; i < 10; ++i, ++frame) ScriptKeys(frame), Frame(), gStage.playerHittable = 0;
    std::snprintf(name, sizeof name, "stage %d boss", stage);
    TimeStageFrames(name, &frame);
  }
  if (stage == 5) {
    frame = PlayDrawless(frame, []() { return gEndingActive != 0; });
    // Into the ending, past its fade-in; no key is held.
    UseDrawlessBackends(true);
    HeadlessInput().ReleaseAllKeys();
    for (int i = 0; i < 600 && gSceneIndex == SCENE_GAME; ++i) Frame();
    UseDrawlessBackends(false);
    Frames(10);
    if (gEndingActive) MeasureScene("ending");
  }
  LeaveStage();
}

long MinorFaults() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Start-up as the game does it, from main to the first presented frame.
// Per step, from main: the wall time, the game thread's CPU time and the
// page faults of the process (on a shared machine the CPU time and the faults
// move less than the wall time).
// This build's game folder, or another one's (its data as loose folders, say)
// named by SKYVELLE_BENCH_GAME.
std::string GameFolder() {
  const char* other = std::getenv("SKYVELLE_BENCH_GAME");
  return other && *other ? other : SKYVELLE_GAME_DIR;
}

bool StartUp(const char* home) {
  const double t0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
  const long faults0 = MinorFaults();
  auto mark = [t0, cpu0, faults0](const char* step) {
    std::printf("  %-38s %7.1f ms %7.1f ms %7ld\n", step, (Seconds(CLOCK_MONOTONIC) - t0) * 1e3,
                (Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1e3, MinorFaults() - faults0);
  };
  std::printf("start-up (from main):%26s %10s %10s\n", "wall", "thread CPU", "faults");
  setenv("HOME", home, 1);
  unsetenv("XDG_CONFIG_HOME");
  CreateSaveFolders(GetDocumentsFolder());
  const std::string game = GameFolder();
  if (!SetWorkingFolder(std::wstring(game.begin(), game.end()))) return false;
  ResetStartSettings();
  LoadOrCreateConfig();
  ResetSceneState();
  InstallStages();
  SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 60);
  ChangeWindowMode(1);
  InstallArchiveAccessHooks();
  SetUseArchiveFiles(1);
  SetArchiveKey(L"vomrek");
  SetArchiveExtension(L"dat");
  mark("configuration read");
  if (InitializeKit() != 0) return false;
  mark("window, GL context, fonts, sound");
  // From here the keys and the clock are the script's; the sound plays nowhere.
  InstallBackends(nullptr, gRealSound ? nullptr : &HeadlessSound(), &HeadlessInput());
  BuildStartupTables();
  mark("tables, sound effects, render target");
  InitFpsCounter(&gFps, 60.0f);
  gFpsText = ChooseFpsTextPlace();
  Frame();
  mark("first frame presented");
  Screenshot("first frame");
  return true;
}

// onlyStage: -1 every scene, 0 the menu pages only, 1-5 that stage only.
void MeasureScenes(int onlyStage) {
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("renderer: SDL offscreen, 800x600, LP_NUM_THREADS=%s, %d timed frames per scene\n",
              threads ? threads : "(default)", gMeasuredFrames);
  PrintHeader();
  if (onlyStage <= 0) MenuScenes();
  for (int stage = 1; stage <= 5; ++stage) {
    if (onlyStage < 0 || onlyStage == stage) StageScenes(stage);
  }
  std::printf("peak resident memory: %.1f MB\n", StatusMegabytes("VmHWM:"));
}

}  // namespace

int main(int argc, char** argv) {
  int onlyStage = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) gMeasuredFrames = std::max(1, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) gShotFolder = argv[++i];
    if (!std::strcmp(argv[i], "--sound")) gRealSound = true;
    if (!std::strcmp(argv[i], "--menus")) onlyStage = 0;
    if (!std::strcmp(argv[i], "--stage") && i + 1 < argc) onlyStage = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--start-only")) gStartOnly = true;
  }
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  char home[] = "/tmp/bench_frame_XXXXXX";
  if (!mkdtemp(home)) return 1;
  InstallSdlBackends();
  if (!StartUp(home)) {
    std::fprintf(stderr, "no OpenGL 3.3 context or no game folder (%s)\n", GameFolder().c_str());
    return 1;
  }
  if (!gStartOnly) MeasureScenes(onlyStage);
  ShutdownKit();
  std::system((std::string("rm -rf '") + home + "'").c_str());
  return 0;
}

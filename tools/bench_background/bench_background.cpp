// Frame cost of the stage backgrounds through the real picture and 3D
// backends, every frame waited out on the GPU (glFinish):
//   1. the background alone (clear colour, 3D, darken overlay) of the test
//      stage and stage 1, over 1000 stage frames;
//   2. whole in-game frames (game step and drawing) of a stage played from
//      its start to its result on Super by a scripted, invincible heroine
//      who shoots all the time and steers under her target, and the frame at
//      its busiest moment (most enemies, bullets, shots, stars and effects),
//      whose drawing is also timed again on its own.
//
//   SDL_VIDEODRIVER=offscreen ./bench_background [stage] [frames]
// SKYVELLE_BENCH_SNAPSHOTS=<folder> also saves each background's last frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/sound.h"
#include "archive/archive_manager.h"
#include "archive/file_access_table.h"
#include "ingame/ingame_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_backends.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "program/startup.h"
#include "scripted_run.h"
#include "stages/stage_registry.h"
#include "stages/timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stats {
  std::vector<double> ms;
  void Add(double value) { ms.push_back(value); }
  void Print(const char* label) const {
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : sorted) sum += v;
    std::printf("%-44s frames %5zu  mean %6.3f ms  median %6.3f  p99 %6.3f  max %6.3f\n", label, sorted.size(),
                sum / sorted.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
  }
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool StartKit() {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string game = SKYVELLE_GAME_DIR;
  if (!SetWorkingFolder(std::wstring(game.begin(), game.end()))) return false;
  SetUseArchiveFiles(1);
  SetArchiveKey(L"vomrek");
  SetArchiveExtension(L"dat");
  InstallSdlBackends();
  SetScreenMode(800, 600, 32, 60);
  ChangeWindowMode(1);
  InstallArchiveAccessHooks();
  InstallStages();
  if (InitializeKit() != 0) return false;
  // The window stays; the keys come from the script through the headless
  // input from here on.
  InstallBackends(nullptr, nullptr, &HeadlessInput());
  const int target = CreateOffscreenImage(800, 600, 0);
  SetDrawTarget(target);
  SetTransparentColor(32, 144, 144);
  SetFilterMode(FILTER_BILINEAR);
  return target != -1;
}

// A picture of the frame drawn last, for a person to look at.
void Snapshot(const std::string& name) {
  const char* folder = std::getenv("SKYVELLE_BENCH_SNAPSHOTS");
  if (!folder) return;
  const std::string path = std::string(folder) + "/" + name + ".bmp";
  SaveDrawScreen(0, 0, 800, 600, std::wstring(path.begin(), path.end()).c_str(), SAVE_TYPE_BMP, 0, 0, 0);
}

void BackgroundAlone(int stage, int darken, const char* label) {
  gConfig.darkenBackground = static_cast<uint8_t>(darken);
  FindStageDefinition(stage)->loadBackground();
  Stats stats;
  for (int frame = 0; frame < 1000; ++frame) {
    gStageFrame = frame;
    const Clock::time_point start = Clock::now();
    ClearScreen();
    SetClipRect(150, 0, 650, 600);
    FindStageDefinition(stage)->drawBackground();
    ResetClipRect();
    SdlRenderBackend()->Finish();
    stats.Add(Since(start));
  }
  Snapshot("background" + std::to_string(stage) + "_" + std::to_string(darken));
  FindStageDefinition(stage)->freeBackground();
  stats.Print(label);
}

// The drawing alone of the frame as it stands, median of several (the
// drawing may take random numbers, so the run goes on a little differently).
double MedianRedraw() {
  std::vector<double> ms;
  for (int k = 0; k < 15; ++k) {
    const Clock::time_point start = Clock::now();
    DrawInGameFrame();
    SdlRenderBackend()->Finish();
    ms.push_back(Since(start));
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

void PlayedStage(int stage, int frames) {
  StartScriptedRun(stage);
  Stats stats;
  size_t busiest = 0;
  int busiestFrame = -1;
  double busiestMs = 0, busiestDrawMs = 0;
  for (int frame = 0; frame < frames; ++frame) {
    ScriptKeys(frame);
    const Clock::time_point start = Clock::now();
    RunInGameScene();
    gPlayerHittable = 0;
    SdlRenderBackend()->Finish();
    const double ms = Since(start);
    StepFade();
    OpenSeGates();
    if (gSceneIndex != SCENE_GAME || (gSceneInitRequest == 1 && frame > 0) || gStageSection == SECTION_RESULT) break;
    if (frame == 0) continue;  // the stage start loads pictures and models
    stats.Add(ms);
    if (FieldObjects() > busiest) {
      busiest = FieldObjects();
      busiestFrame = gStageFrame;
      busiestMs = ms;
      busiestDrawMs = MedianRedraw();
      Snapshot("busiest" + std::to_string(stage));
    }
  }
  char label[64];
  std::snprintf(label, sizeof label, "stage %d whole frames to the result (darken on)", stage);
  stats.Print(label);
  std::printf("%-44s stage frame %5d  objects %5zu  frame %6.3f ms  drawing alone (median of 15) %6.3f ms\n",
              "  busiest moment", busiestFrame, busiest, busiestMs, busiestDrawMs);
}

}  // namespace

int main(int argc, char** argv) {
  const int stage = argc > 1 ? std::atoi(argv[1]) : 1;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 20000;
  if (!StartKit()) {
    std::fprintf(stderr, "no OpenGL 3.3 context or no game folder (%s)\n", SKYVELLE_GAME_DIR);
    return 1;
  }
  std::printf("renderer: Mesa offscreen, 800x600 target, field clip 150..650\n");
  BackgroundAlone(0, 0, "test stage background alone");
  BackgroundAlone(1, 0, "stage 1 background alone");
  BackgroundAlone(1, 1, "stage 1 background alone, darken on");
  PlayedStage(stage, frames);
  ShutdownKit();
  return 0;
}

// The play core measured headless: one whole test stage played through the
// in-game scene (stage start to stage exit), and the enemy framework's update
// with its posing, and its orphan search, over many multi-part enemies.
#include <benchmark/benchmark.h>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/startup.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/ingame_scene.h"
#include "play/formations.h"
#include "play/play_tables.h"
#include "play/player.h"
#include "play/run_state.h"
#include "records/result_screen.h"
#include "records/run_settings.h"
#include "stages/stage_tables.h"
#include "stages/timeline.h"

namespace {

void SetUpPlay() {
  InstallHeadlessBackends();
  SetDefaultConfig(&gConfig);
  SetDefaultKeyBindings(gConfig.keys);
  InitInput();
  BuildPlayTables();
  gStartSettings = {0, 6, 2, 1};
  gRunSettings = RunSettings{};
  gRunSettings.mode = MODE_ARCADE;
  gRunSettings.playMode = PLAY_LIVE;
  gRunSettings.difficulty = DIFFICULTY_NORMAL;
  gRunSettings.style = STYLE_ORTHODOX;
  gRunSettings.control = FORMATION_CHANGE_BOTH;
  gRunSettings.formations[0] = FORMATION_FRONT;
  gRunSettings.formations[1] = FORMATION_RIA;
  gRunSettings.formations[2] = FORMATION_FIRE;
}

// Shot held; during the result screen the shot (and accept) key taps.
void HoldShotKey(int frame) {
  const bool down = gStageSection != SECTION_RESULT || frame % 4 < 2;
  HeadlessInput().SetKey(gConfig.keys[ACTION_SHOT], down);
}

void BM_TestStageToItsEnd(benchmark::State& state) {
  SetUpPlay();
  int64_t frames = 0;
  for (auto _ : state) {
    gRunSettings.startStage = 0;
    PrepareRunStart();
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    gFade = Fade{};
    for (int frame = 0; frame < 5000; ++frame) {
      HoldShotKey(frame);
      RunInGameScene();
      ++frames;
      if (gSceneInitRequest == 1 && frame > 0) break;
      StepFade();
      OpenSeGates();
    }
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestStageToItsEnd)->Unit(benchmark::kMillisecond);

// `groups` copies of the test stage's five-part enemy.
void FillWithPartEnemies(int groups) {
  gEnemies.clear();
  gEnemyIdCounter = 100;
  for (int i = 0; i < groups; ++i) {
    const int first = TestStageSpawnEnemy(100);
    gEnemies[first].pos = {static_cast<float>(i % 10) * 40.0f - 200.0f, -200.0f};
    gEnemies[first].code = 0;   // no laser: only the framework is measured
  }
}

void BM_UpdateEnemiesWithParts(benchmark::State& state) {
  SetUpPlay();
  gStageIndex = 0;
  FillWithPartEnemies(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    UpdateEnemies();
    gEnemyBullets.Clear();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gEnemies.size()));
}
BENCHMARK(BM_UpdateEnemiesWithParts)->Arg(20)->Arg(100);

void BM_RemoveOrphanPartsNoneOrphaned(benchmark::State& state) {
  SetUpPlay();
  gStageIndex = 0;
  FillWithPartEnemies(static_cast<int>(state.range(0)));
  for (auto _ : state) RemoveOrphanParts();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gEnemies.size()));
}
BENCHMARK(BM_RemoveOrphanPartsNoneOrphaned)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();

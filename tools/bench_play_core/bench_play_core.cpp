// The play core measured headless: one whole test stage played through the
// in-game scene (stage start to stage exit), each real stage with the
// stand-in asset archives loaded, and the enemy framework's update with its
// posing, and its orphan search, over many multi-part enemies; and each
// stage's background load (its models, their textures and its pictures).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "archive/file_access_table.h"
#include "ingame/ingame_scene.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/load_log.h"
#include "platform/media/media.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/conversation.h"
#include "presentation/ending.h"
#include "program/startup.h"
#include "records/result_screen.h"
#include "stages/stage_registry.h"
#include "stages/test_stage/test_stage.h"
#include "stages/timeline.h"
#include "support/arcade_run.h"

namespace {

void SetUpPlay() {
  InstallHeadlessBackends();
  InstallStages();
  SetDefaultConfig(&gConfig);
  SetDefaultKeyBindings(gConfig.keys);
  InitInput();
  ResetStartSettings();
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
    StartLiveArcadeRun(0, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    EnterGameScene();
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

// The kit started as the game starts it, in the build's game folder beside
// the stand-in archives, so that each stage loads its pictures, models and
// sounds.
bool StartKitWithStandInData() {
  static bool started = false;
  if (started) return true;
  SetUpPlay();
  InstallMediaLibrary();
  if (!SetWorkingFolder(Utf8ToWide(std::string(SKYVELLE_BUILD_DIR) + "/game"))) return false;
  SetUseArchiveFiles(1);
  SetArchiveKey(L"vomrek");
  SetArchiveExtension(L"dat");
  InstallArchiveFileReads();
  if (InitializeKit() != 0) return false;
  BuildStartupTables();
  started = true;
  return true;
}

// Where the heroine steers: under the boss, or else under the lowest enemy
// above her.
float TargetX() {
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss != nullptr && boss->hittable) return boss->pos.x;
  const Enemy* lowest = nullptr;
  for (const Enemy& e : gEnemies) {
    if (!e.hittable || std::fabs(e.pos.x) > 240.0f || e.pos.y < -300.0f || e.pos.y > gPlayer.y - 40.0f) continue;
    if (lowest == nullptr || e.pos.y > lowest->pos.y) lowest = &e;
  }
  return lowest != nullptr ? lowest->pos.x : 0.0f;
}

// Shoots, steers under her target and starts the hyper when it is ready;
// taps the shot key through talks, the result and the ending.
void HoldHunterKeys(int frame) {
  HeadlessInput().ReleaseAllKeys();
  const bool tapping = gStageSection == SECTION_RESULT || gConversationActive || gEndingActive;
  HeadlessInput().SetKey(gConfig.keys[ACTION_SHOT], !tapping || frame % 4 < 2);
  if (tapping) return;
  const float target = TargetX();
  if (gPlayer.x < target - 6.0f) HeadlessInput().SetKey(gConfig.keys[ACTION_RIGHT], true);
  if (gPlayer.x > target + 6.0f) HeadlessInput().SetKey(gConfig.keys[ACTION_LEFT], true);
  if (gPlayer.hyperGauge >= HYPER_READY_GAUGE && !gPlayer.hyper && frame % 2 == 0) {
    HeadlessInput().SetKey(gConfig.keys[ACTION_HYPER], true);
  }
}

// One stage from its start (its loads included) to its exit, or to 40,000
// frames, with an invincible hunting heroine. Reports how many times faster
// than the game's 60 frames per second it ran.
void BM_StageWithStandInData(benchmark::State& state) {
  if (!StartKitWithStandInData()) {
    state.SkipWithError("the stand-in archives did not open (build stand_in_assets first)");
    return;
  }
  const int stage = static_cast<int>(state.range(0));
  int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    StartLiveArcadeRun(stage, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    EnterGameScene();
    for (int frame = 0; frame < 40000; ++frame) {
      HoldHunterKeys(frame);
      RunInGameScene();
      gPlayerHittable = 0;
      ++frames;
      if (gSceneIndex != SCENE_GAME || (gSceneInitRequest == 1 && frame > 0)) break;
      StepFade();
      OpenSeGates();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = seconds > 0 ? static_cast<double>(frames) / 60.0 / seconds : 0;
}
BENCHMARK(BM_StageWithStandInData)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

// One stage start's background load and the stage exit's release: every
// model the stage draws read from the stand-in archive with its textures,
// and the background's pictures.
void BM_StageBackgroundLoad(benchmark::State& state) {
  if (!StartKitWithStandInData()) {
    state.SkipWithError("the stand-in archives did not open (build stand_in_assets first)");
    return;
  }
  const StageDefinition* stage = FindStageDefinition(static_cast<int>(state.range(0)));
  ClearFailedKitLoads();
  for (auto _ : state) {
    stage->loadBackground();
    stage->freeBackground();
  }
  if (!FailedKitLoads().empty()) state.SkipWithError("a model or picture of the background did not load");
}
BENCHMARK(BM_StageBackgroundLoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// `groups` copies of the test stage's five-part enemy.
void FillWithPartEnemies(int groups) {
  gEnemies.clear();
  gEnemyIdCounter = 100;
  for (int i = 0; i < groups; ++i) {
    const int first = TestStageSpawnEnemy(100);
    gEnemies[first].pos = {static_cast<float>(i % 10) * 40.0f - 200.0f, -200.0f};
    gEnemies[first].code = 0;  // no laser: only the framework is measured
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

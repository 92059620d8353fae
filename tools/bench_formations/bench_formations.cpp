// The Rbit formations and the HUD measured on the headless backend: a
// heroine step with twelve units firing in one formation (the update
// callback, the fire rule and the shot pool), the units' drawing with the
// hyper auras, and one frame of the HUD, enemy gauges, side columns and the
// open pause menu.
#include <benchmark/benchmark.h>

#include "app/config.h"
#include "app/input.h"
#include "ingame/side_columns.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "play/enemies.h"
#include "play/formation_behaviours.h"
#include "play/formations.h"
#include "play/hud.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/shots.h"
#include "stages/stage_registry.h"

namespace {

void SetUpPlay() {
  InstallHeadlessBackends();
  InstallStages();
  SetDefaultConfig(&gConfig);
  InitInput();
  ResetRunStateForStage();
  gPlayer = Player{};
  gPlayer.state = PLAYER_ACTIVE;
  gPlayer.style = STYLE_ORTHODOX;
  gPlayer.x = PLAYER_START_X;
  gPlayer.y = PLAYER_START_Y;
  for (TrailEntry& entry : gPlayer.trail) entry = {PLAYER_START_X, PLAYER_START_Y};
}

void FlyTwelve(int id) {
  gPlayer.currentFormation = id;
  gPlayer.formationIds[0] = id;
  gPlayer.rbitCount = RBIT_UNIT_COUNT;
  gPlayer.formationCentreX = gPlayer.x;
  gPlayer.formationCentreY = gPlayer.y;
  for (RbitUnit& unit : gPlayer.units) {
    unit.state = RBIT_IN_FORMATION;
    unit.active = 1;
  }
}

// One heroine step with the shot held; the shot pool is emptied every 64 steps.
void BM_HeroineStepWithTwelveRbits(benchmark::State& state) {
  SetUpPlay();
  const int id = static_cast<int>(state.range(0));
  FlyTwelve(id);
  if (id == FORMATION_FINAL) EnterFinalFormation(&gPlayer);
  UpdateInputStates(ACTION_BIT_SHOT, &gPlayInput, 0);
  int64_t steps = 0;
  for (auto _ : state) {
    UpdatePlayer();
    gStageFrame += 1;
    if (++steps % 64 == 0) gPlayerShots.Clear();
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_HeroineStepWithTwelveRbits)
    ->Arg(FORMATION_FRONT)
    ->Arg(FORMATION_CHAINSAW)
    ->Arg(FORMATION_HALO)
    ->Arg(FORMATION_CATAPULT)
    ->Arg(FORMATION_FINAL);

void BM_DrawTwelveRbitsInTheHyper(benchmark::State& state) {
  SetUpPlay();
  FlyTwelve(FORMATION_FRONT);
  gPlayer.hyper = 1;
  gRbitImages.clear();
  for (int i = 0; i < 9; ++i) gRbitImages.push_back(CreateBlankImage(32, 32, 0));
  gHudImages.hyper = CreateBlankImage(64, 64, 0);
  for (auto _ : state) DrawRbits(&gPlayer, &gRbitImages);
  state.SetItemsProcessed(state.iterations() * RBIT_UNIT_COUNT);
}
BENCHMARK(BM_DrawTwelveRbitsInTheHyper);

// The HUD, 20 enemy gauges, the side columns and the open pause menu.
void BM_HudFrame(benchmark::State& state) {
  SetUpPlay();
  gPlayer.totalScore = 123456789;
  gPlayer.chain = 4321;
  gPlayer.hyperGauge = 300.0f;
  gEnemies.clear();
  for (int i = 0; i < 20; ++i) {
    Enemy e = {};
    e.id = 101 + i;
    e.pos = {-200.0f + 20.0f * i, -100.0f};
    e.hp = 50;
    e.maxHp = 100;
    e.hittable = 1;
    e.gauge = 1;
    e.gaugeAlways = 1;
    gEnemies.push_back(e);
  }
  gPauseMenu.open = 1;
  gPauseMenu.state = PAUSE_CLOSING;  // no announce bar: its texts are not loaded here
  gPauseMenu.alpha = 1.0f;
  for (auto _ : state) {
    DrawEnemyGauges();
    DrawHud();
    DrawPauseMenu();
    DrawSideColumns();
  }
}
BENCHMARK(BM_HudFrame);

}  // namespace

BENCHMARK_MAIN();

// The game step at the densest boss moments of stages 1 to 5 on Super:
// each stage is played headless from its start with a scripted, invincible
// heroine who hunts the boss; in each of the boss's forms the field is kept
// as it was after the game step with the most enemy bullets (stage 1: the first form's
// spiral arms over chick columns, the second's block scatter and discs, the
// third's landing ellipses under clouds of bouncing chicks; stage 2's rings
// over rising thorns, large flowers with their lasers, petal spirals; stage 3's
// knife fans among cages and dolls, swords with their wall runners, the lion's
// fireballs and chairs under the rider's fans; stage 4's trumps and dart
// fans, roulettes with their balls, dice from every edge with big dice, the
// figure's hammers and shields; stage 5's launchers and stakes,
// the wall of blocks with its sweepers, the orbiters and projectiles, and the
// final form's sprays and rain among its mines). Each iteration starts from
// that field and the run's switches as they were (restored outside the timed
// part) and runs one full game step, collisions included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "field_snapshot.h"
#include "ingame/ingame_scene.h"
#include "platform/headless/headless_backend.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "presentation/ending.h"
#include "records/result_screen.h"
#include "stages/stage_registry.h"
#include "stages/timeline.h"
#include "support/arcade_run.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// The boss's form codes by stage (index 0 for stage 1), in the order they
// are fought; 0 ends a shorter list. Stage 3's second form shares its code
// with the intro (state 0); stage 4's entry (1000) is not a form. Stage 5's
// final form fights in a section of its own.
constexpr int kMaxForms = 4;
constexpr int kForms[5][kMaxForms] = {{1000, 1100, 1500, 0},
                                      {1100, 1200, 1300, 0},
                                      {1010, 1000, 1030, 0},
                                      {1300, 1100, 1200, 1500},
                                      {1100, 1200, 1400, 1900}};

int FormCount(int stage) {
  int n = 0;
  while (n < kMaxForms && kForms[stage - 1][n] != 0) ++n;
  return n;
}

bool InBossFight(int stage) {
  return gStageSection == SECTION_BOSS_FIGHT || (stage == 5 && gStageSection == SECTION_SUB_BOSS);
}

// The switches the timeline turns at the boss points. They are kept with the
// field: the play-through ends with the stage over and combat off, which
// would leave the collisions out of every measured step.
struct RunSwitches {
  int32_t endReason = END_NONE;
  uint8_t playerMove = 1;
  uint8_t combat = 1;
  uint8_t fire = 1;
  uint8_t pause = 1;
  int32_t chainInterval = 1;
};

struct BossField {
  int form = 0;
  size_t bullets = 0;
  FieldSnapshot field;
  RunSwitches switches;
};

BossField Take(int form) {
  BossField f;
  f.form = form;
  f.bullets = gEnemyBullets.Count();
  f.field = TakeFieldSnapshot();
  f.switches = {gEndReason, gPlayerMoveEnabled, gCombatEnabled, gFireEnabled, gPauseEnabled, gChainInterval};
  return f;
}

// The heroine cannot be hit, and the form is taken up again unbroken.
void Restore(const BossField& f) {
  RestoreFieldSnapshot(f.field);
  gEndReason = f.switches.endReason;
  gPlayerMoveEnabled = f.switches.playerMove;
  gCombatEnabled = f.switches.combat;
  gFireEnabled = f.switches.fire;
  gPauseEnabled = f.switches.pause;
  gChainInterval = f.switches.chainInterval;
  gPlayerHittable = 0;
  gBossFormBroken = 0;
  gBossKilled = 0;
  gBossClearRequest = 0;
}

void StartStageOnSuper(int stage) {
  InstallHeadlessBackends();
  InstallStages();
  SetDefaultConfig(&gConfig);
  SetDefaultKeyBindings(gConfig.keys);
  gConfig.skipDialogue = 1;
  InitInput();
  ResetStartSettings();
  StartLiveArcadeRun(stage, STYLE_ORTHODOX, DIFFICULTY_SUPER);
  EnterGameScene();
}

void HoldKey(int action, bool down) { HeadlessInput().SetKey(gConfig.keys[action], down); }

// Shoots and lines up under the boss; taps through the result screen.
void Hunt(int frame) {
  HeadlessInput().ReleaseAllKeys();
  if (gStageSection == SECTION_RESULT) {
    HoldKey(ACTION_SHOT, frame % 4 < 2);
    return;
  }
  HoldKey(ACTION_SHOT, true);
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  const float target = boss != nullptr && boss->hittable ? boss->pos.x : 0.0f;
  HoldKey(ACTION_RIGHT, gPlayer.x < target - 6.0f);
  HoldKey(ACTION_LEFT, gPlayer.x > target + 6.0f);
}

int FormIndex(int stage, const Enemy& boss) {
  if (stage == 3 && boss.code == 1000 && boss.state == 0) return -1;  // still coming down
  for (int i = 0; i < FormCount(stage); ++i) {
    if (kForms[stage - 1][i] == boss.code) return i;
  }
  return -1;
}

// Plays the stage once and keeps, per boss form, the field with the most
// bullets. The last stage's all clear is left at the start of its ending.
std::vector<BossField> FindDensestFields(int stage) {
  std::vector<BossField> densest(static_cast<size_t>(FormCount(stage)));
  StartStageOnSuper(stage);
  int lastStep = -1;
  for (int frame = 0; frame < 60000 && gSceneIndex == SCENE_GAME && !gEndingActive; ++frame) {
    Hunt(frame);
    RunInGameScene();
    gPlayerHittable = 0;
    if (gSceneInitRequest == 1 && frame > 0) break;
    StepFade();
    OpenSeGates();
    if (gStageFrame == lastStep || !InBossFight(stage)) continue;
    lastStep = gStageFrame;
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    const int form = boss != nullptr ? FormIndex(stage, *boss) : -1;
    if (form >= 0 && gEnemyBullets.Count() > densest[static_cast<size_t>(form)].bullets) {
      densest[static_cast<size_t>(form)] = Take(kForms[stage - 1][form]);
    }
  }
  HeadlessInput().ReleaseAllKeys();
  if (gEndingActive) FreeEnding();
  gCutinRunning = 0;
  gConversationActive = 0;
  gResultScreen.active = 0;
  gStageIndex = stage;
  ResetFade();
  return densest;
}

const std::vector<BossField>& DensestFields(int stage) {
  // Each stage is played only when one of its benchmarks runs.
  static std::map<int, std::vector<BossField>> fields;
  auto found = fields.find(stage);
  if (found == fields.end()) found = fields.emplace(stage, FindDensestFields(stage)).first;
  return found->second;
}

void MeasureDensestStep(benchmark::State& state, int stage) {
  const BossField& field = DensestFields(stage)[static_cast<size_t>(state.range(0))];
  gStageIndex = stage;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(field);
    state.ResumeTiming();
    RunGameStep();
  }
  Restore(field);
  state.counters["form"] = field.form;
  state.counters["bullets"] = static_cast<double>(field.field.bullets.Count());
  state.counters["enemies"] = static_cast<double>(field.field.enemies.size());
  state.counters["zones"] = static_cast<double>(field.field.zones.Count());
  state.counters["missiles"] = static_cast<double>(field.field.missiles.size());
  state.counters["stars"] = static_cast<double>(field.field.stars.Count());
  state.counters["effects"] = static_cast<double>(field.field.effects.Count());
}

void BM_Stage1BossDensestStepSuper(benchmark::State& state) { MeasureDensestStep(state, 1); }
BENCHMARK(BM_Stage1BossDensestStepSuper)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Stage2BossDensestStepSuper(benchmark::State& state) { MeasureDensestStep(state, 2); }
BENCHMARK(BM_Stage2BossDensestStepSuper)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Stage3BossDensestStepSuper(benchmark::State& state) { MeasureDensestStep(state, 3); }
BENCHMARK(BM_Stage3BossDensestStepSuper)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Stage4BossDensestStepSuper(benchmark::State& state) { MeasureDensestStep(state, 4); }
BENCHMARK(BM_Stage4BossDensestStepSuper)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_Stage5BossDensestStepSuper(benchmark::State& state) { MeasureDensestStep(state, 5); }
BENCHMARK(BM_Stage5BossDensestStepSuper)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

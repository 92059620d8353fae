// Game step at a heavy load: 2,000 enemy bullets, 200 shots, 600 stars, 300
// effects and 60 enemies on the test stage, headless. Every iteration starts
// from the same loaded field (restored outside the timed part), so each
// measures one full step from that load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "field_snapshot.h"
#include "ingame/collisions.h"
#include "ingame/ingame_scene.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/enemy_parts.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "stages/stage_registry.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

constexpr int kBullets = 2000;
constexpr int kShots = 200;
constexpr int kStars = 600;
constexpr int kEffects = 300;
constexpr int kEnemies = 60;

// Pseudo-random numbers of the bench's own, so the load never draws from the game's generator.
struct Lcg {
  uint32_t state = 12345;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  }
};

void StartTestStage() {
  InstallStages();
  gRunSettings = RunSettings{};
  gRunSettings.mode = MODE_ARCADE;
  gRunSettings.playMode = PLAY_LIVE;
  gRunSettings.difficulty = DIFFICULTY_HARD;
  gRunSettings.startStage = 0;
  gRunSettings.style = STYLE_ORTHODOX;
  gRunSettings.formations[0] = gRunSettings.formations[1] = gRunSettings.formations[2] = FORMATION_FRONT;
  PrepareRunStart();
  gStageIndex = 0;
  InitStage();
}

// Chicks in a grid over the upper field, too tough to die during the bench.
void LoadEnemies() {
  for (int i = 0; i < kEnemies; ++i) {
    const int index = FindStageDefinition(0)->spawnEnemy(200);
    Enemy& enemy = gEnemies[static_cast<size_t>(index)];
    enemy.pos = {-225.0f + 45.0f * static_cast<float>(i % 11), -280.0f + 45.0f * static_cast<float>(i / 11)};
    enemy.hp = enemy.maxHp = 1000000;
    enemy.shape = {0, 0, 16};
  }
}

// Bullets of every drawn type over the upper two thirds, clear of the heroine.
void LoadBullets(Lcg* rng) {
  const int types[] = {BULLET_SMALL, BULLET_MEDIUM, BULLET_LARGE, BULLET_ALMOND, BULLET_BAR, BULLET_BAR_CYCLE};
  for (int i = 0; i < kBullets; ++i) {
    EnemyBullet bullet = {};
    bullet.type = types[i % 6];
    bullet.color = i % 7;
    bullet.ownerId = 101 + i % kEnemies;
    bullet.age = i % 40;
    bullet.pos = {rng->Next(-240, 240), rng->Next(-300, 80)};
    bullet.origin = bullet.pos;
    bullet.moveAngle = rng->Next(-3.1f, 3.1f);
    bullet.displayAngle = bullet.moveAngle;
    bullet.speed = rng->Next(0.5f, 2.5f);
    gEnemyBullets.PushBack(bullet);
  }
}

void LoadShots(Lcg* rng) {
  for (int i = 0; i < kShots; ++i) {
    const Point at = {rng->Next(-240, 240), rng->Next(-300, 150)};
    SpawnPlayerShot(i % 4 == 0 ? SHOT_RBIT : SHOT_MAIN, &at, -MATH_PI_F / 2, 0);
  }
}

// Half the stars rise and fall, half home in from afar.
void LoadStars(Lcg* rng) {
  for (int i = 0; i < kStars; ++i) {
    const Point at = {rng->Next(-240, 240), rng->Next(-300, 0)};
    SpawnStarCircle(&at, 1, 0);
    Star& star = gStars.Back();
    star.kind = STAR_SMALL + i % 3;
    star.age = i % 30;
    star.attracted = i % 2;
  }
}

// A mix of the common effects, the blasts among them pushing hit zones.
void LoadEffects(Lcg* rng) {
  const int types[] = {EFFECT_EXPLOSION, EFFECT_SMOKE, EFFECT_SPARKLE_FIRST, EFFECT_SHOT_HIT, EFFECT_RING,
                       EFFECT_LINEWORK,  EFFECT_FLAME, EFFECT_BLAST,         EFFECT_EMIT,     EFFECT_SPHERE};
  for (int i = 0; i < kEffects; ++i) {
    const Point at = {rng->Next(-240, 240), rng->Next(-300, -60)};
    SpawnEffect(types[i % 10], i % 5, rng->Next(-3.1f, 3.1f), &at, 0, i % 3);
  }
}

// The bench runs without the picture files: give every picture slot of the
// pools one blank picture, so drawing goes through the kit as with real ones.
template <typename Arrays>
void FillMissingPictures(Arrays* arrays, int picture, size_t slots) {
  for (std::vector<int>& pictures : *arrays) {
    pictures.resize(std::max(pictures.size(), slots), picture);
    for (int& handle : pictures) {
      if (handle == -1) handle = picture;
    }
  }
}

void GivePicturesToThePools() {
  const int blank = CreateBlankImage(16, 16, 0);
  FillMissingPictures(&gBulletImages, blank, 14);
  FillMissingPictures(&gShotImages, blank, 10);
  FillMissingPictures(&gStarImages, blank, 6);
  FillMissingPictures(&gEffectImages, blank, 8);
}

const FieldSnapshot& HeavyField() {
  static const FieldSnapshot snapshot = [] {
    StartTestStage();
    Lcg rng;
    LoadEnemies();
    LoadBullets(&rng);
    LoadShots(&rng);
    LoadStars(&rng);
    LoadEffects(&rng);
    gFade.active = 0;
    GivePicturesToThePools();
    gMissiles.clear();
    gLasers.clear();
    return TakeFieldSnapshot();
  }();
  return snapshot;
}

void ReportLoad(benchmark::State& state) {
  state.counters["bullets"] = static_cast<double>(gEnemyBullets.Count());
  state.counters["shots"] = static_cast<double>(gPlayerShots.Count());
  state.counters["stars"] = static_cast<double>(gStars.Count());
  state.counters["effects"] = static_cast<double>(gEffects.Count());
  state.counters["enemies"] = static_cast<double>(gEnemies.size());
  state.counters["zones"] = static_cast<double>(gHitZones.Count());
}

// Runs `step` from the loaded field in every iteration; the restore is not timed.
template <typename Step>
void RunFromHeavyField(benchmark::State& state, Step step) {
  const FieldSnapshot& field = HeavyField();
  for (auto _ : state) {
    state.PauseTiming();
    RestoreFieldSnapshot(field);
    state.ResumeTiming();
    step();
  }
  ReportLoad(state);
}

// The full game step of the in-game scene.
void BM_GameStep(benchmark::State& state) { RunFromHeavyField(state, RunGameStep); }
BENCHMARK(BM_GameStep)->Unit(benchmark::kMicrosecond);

// The pools' share: their updates and the three collision passes.
void BM_PoolUpdatesAndCollisions(benchmark::State& state) {
  RunFromHeavyField(state, [] {
    ClearHitZones();
    UpdatePlayerShots();
    UpdateBullets();
    UpdateStars();
    UpdateEffects();
    UpdateScorePopups();
    UpdateBalloons();
    CollideShotsWithEnemies();
    CollideShotsWithMissiles();
    CheckPlayerHit();
  });
}
BENCHMARK(BM_PoolUpdatesAndCollisions)->Unit(benchmark::kMicrosecond);

// Drawing such a frame on the headless backend: the kit's work per sprite
// without rasterizing (the pools' pictures are blank stand-ins).
void BM_DrawFrame(benchmark::State& state) {
  const FieldSnapshot& field = HeavyField();
  RestoreFieldSnapshot(field);
  for (auto _ : state) DrawInGameFrame();
  ReportLoad(state);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

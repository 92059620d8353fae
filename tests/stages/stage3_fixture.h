// A fixture for stage 3: the stage 1 fixture's live run, scripted heroine
// and player loop, started on stage 3, with helpers to spawn a stage-3 code
// and count what the field holds.
#pragma once

#include "stage1_fixture.h"
#include "stages/stage3.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_patterns.h"

class Stage3Test : public Stage1Test {
 protected:
  void SetUp() override {
    Stage1Test::SetUp();
    SetUpLiveRun(3, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    Stage1Test::TearDown();
    gStageIndex = 0;
  }

  // Stage 3 started without going through the scene (for unit tests of behaviours).
  static void StartStage3(int difficulty) {
    SetUpLiveRun(3, STYLE_ORTHODOX, difficulty);
    StartStage();
    gFade = Fade{};
  }

  // The first record a code builds, placed at `at`.
  static Enemy& Spawn(int code, Point at) {
    const int index = Stage3SpawnEnemy(code);
    Enemy& e = gEnemies[static_cast<size_t>(index)];
    e.pos = at;
    return e;
  }

  static int BulletsOf(int patternId) {
    int count = 0;
    for (size_t i = 0; i < gEnemyBullets.Count(); ++i) count += gEnemyBullets[i].patternId == patternId ? 1 : 0;
    return count;
  }

  static int EffectsOf(int type) {
    int count = 0;
    for (size_t i = 0; i < gEffects.Count(); ++i) count += gEffects[i].type == type ? 1 : 0;
    return count;
  }

  // The bullets one call of the pattern pushes on the current difficulty
  // (taken off the field again; the random draws it made stay drawn).
  static int BulletsPerVolley(int patternId) {
    constexpr int kProbeOwner = 987654;
    const size_t before = gEnemyBullets.Count();
    const Point origin = {0.0f, -100.0f};
    Enemy owner = MakeEnemyRecord(kProbeOwner, 48, 0, 1);
    Stage3FireBulletPattern(patternId, &origin, 1.0f, 0.0f, &owner);
    const int pushed = static_cast<int>(gEnemyBullets.Count() - before);
    gEnemyBullets.RemoveIf([](const EnemyBullet& b) { return b.ownerId == kProbeOwner; });
    return pushed;
  }
};

// Stage 3 started on Normal without the scene, for the tests of single behaviours.
class Stage3StartedTest : public Stage3Test {
 protected:
  void SetUp() override {
    Stage3Test::SetUp();
    StartStage3(DIFFICULTY_NORMAL);
  }
};

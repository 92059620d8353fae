// A fixture for stage 4: the stage 1 fixture's live run, scripted heroine
// and player loop, started on stage 4, with helpers to spawn a stage-4 code,
// find a group's records and count what the field holds.
#pragma once

#include <vector>

#include "stage1_fixture.h"
#include "stages/stage4.h"
#include "stages/stage_tables.h"
#include "weapons/bullet_patterns.h"

class Stage4Test : public Stage1Test {
 protected:
  void SetUp() override {
    Stage1Test::SetUp();
    SetUpLiveRun(4, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    Stage1Test::TearDown();
    gStageIndex = 0;
  }

  // Stage 4 started without going through the scene (for unit tests of behaviours).
  static void StartStage4(int difficulty) {
    SetUpLiveRun(4, STYLE_ORTHODOX, difficulty);
    StartStage();
    gFade = Fade{};
  }

  // The first record a code builds, placed at `at`.
  static Enemy& Spawn(int code, Point at) {
    const int index = Stage4SpawnEnemy(code);
    Enemy& e = gEnemies[static_cast<size_t>(index)];
    e.pos = at;
    return e;
  }

  static Enemy& WithId(int id) {
    Enemy* e = FindEnemyById(id);
    EXPECT_NE(e, nullptr) << "no record with id " << id;
    return *e;
  }

  // The records of a code, in index order.
  static std::vector<Enemy*> RecordsOf(int code) {
    std::vector<Enemy*> found;
    for (Enemy& e : gEnemies) {
      if (e.code == code) found.push_back(&e);
    }
    return found;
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
};

// Stage 4 started on Normal without the scene, for the tests of single behaviours.
class Stage4StartedTest : public Stage4Test {
 protected:
  void SetUp() override {
    Stage4Test::SetUp();
    StartStage4(DIFFICULTY_NORMAL);
  }
};

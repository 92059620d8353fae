// A fixture for stage 5: the stage 1 fixture's live run started on stage 5,
// with helpers to spawn a stage-5 code, count what the field holds and see
// which sounds a handler started and with what cooldown.
#pragma once

#include "stage1_fixture.h"
#include "app/sound.h"
#include "stages/stage5.h"
#include "stages/stage_tables.h"

class Stage5Test : public Stage1Test {
 protected:
  void SetUp() override {
    Stage1Test::SetUp();
    SetUpLiveRun(5, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    DisarmSounds();
    Stage1Test::TearDown();
    gStageIndex = 0;
  }

  // Stage 5 started without going through the scene (for unit tests of behaviours).
  static void StartStage5(int difficulty) {
    SetUpLiveRun(5, STYLE_ORTHODOX, difficulty);
    StartStage();
    gFade = Fade{};
  }

  // The main record a code builds, placed at `at`.
  static Enemy& Spawn(int code, Point at) {
    const int index = Stage5SpawnEnemy(code);
    Enemy& e = gEnemies[static_cast<size_t>(index)];
    e.pos = at;
    return e;
  }

  static int EffectsOf(int type) {
    int count = 0;
    for (size_t i = 0; i < gEffects.Count(); ++i) count += gEffects[i].type == type ? 1 : 0;
    return count;
  }

  // The kill sounds get stand-in handles (they play nothing) with open gates
  // and no cooldown, so that what a handler starts can be seen.
  void ArmSounds() {
    for (int id : kKillSounds) {
      saved_[id] = gSeHandles[id];
      gSeHandles[id] = 1000 + id;
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
    savedVolume_ = gConfig.seVolume;
    gConfig.seVolume = 10;
    armed_ = true;
  }
  void DisarmSounds() {
    if (!armed_) return;
    for (int id : kKillSounds) {
      gSeHandles[id] = saved_[id];
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
    gConfig.seVolume = savedVolume_;
    armed_ = false;
  }
  static bool Played(int id) { return gSeReady[id] == 0; }

  static constexpr int kKillSounds[] = {SE_ENEMY_DESTROY, SE_EXPLOSION, SE_BANG};

 private:
  int saved_[SE_COUNT] = {};
  uint8_t savedVolume_ = 0;
  bool armed_ = false;
};

// Stage 5 started on Normal without the scene, for the tests of single behaviours.
class Stage5StartedTest : public Stage5Test {
 protected:
  void SetUp() override {
    Stage5Test::SetUp();
    StartStage5(DIFFICULTY_NORMAL);
  }
};

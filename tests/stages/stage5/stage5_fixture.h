// Stage 5's tests: the shared stage fixture set up at stage 5, with what
// stage 5's run went through besides (the mid-boss's forms, the
// background's phases), and the kill sounds armed so that what a handler
// starts, and with what cooldown, can be seen.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "app/sound.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "presentation/cutins.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "support/stage_fixture.h"

struct Stage5Run : StageRun {
  std::set<int> midBossCodes;      // the mid-boss head's forms seen
  std::set<int> backgroundPhases;  // every stage-5 background phase seen
};

class Stage5Test : public StageTestOf<5> {
 protected:
  void TearDown() override {
    DisarmSounds();
    StageTestOf<5>::TearDown();
  }

  // Plays through the scene from the stage's first frame until it has
  // exited (through the ending after an all clear) or `maxFrames` have run.
  static Stage5Run PlayStage5(const Script& script, bool invincible, int maxFrames = 80000) {
    Stage5Run run;
    PlayInto(&run, S5_ROW_BOSS, script, invincible, maxFrames, [&] {
      if (const Enemy* head = FindEnemyByType(S5_ROW_MID_BOSS)) run.midBossCodes.insert(head->code);
      run.backgroundPhases.insert(gStage5Background.phase);
    });
    return run;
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

using Stage5StartedTest = StartedStageTestOf<5, Stage5Test>;

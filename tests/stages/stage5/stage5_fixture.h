// A fixture for stage 5: the stage 1 fixture's live run started on stage 5,
// with helpers to spawn a stage-5 code, count what the field holds, see
// which sounds a handler started and with what cooldown, and play the whole
// stage through the scene recording what it went through.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "app/sound.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "presentation/cutins.h"
#include "stages/stage1/stage1_fixture.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"

struct Stage5Run {
  std::vector<int> sections;       // in the order entered
  std::vector<int> cutins;         // in the order started
  std::set<int> midBossCodes;      // the mid-boss head's forms seen
  std::set<int> bossCodes;         // the boss forms seen
  std::set<int> codesSeen;         // every enemy code seen on the field
  std::set<int> backgroundPhases;  // every stage-5 background phase seen
  bool flewFinalFormation = false;
  bool sawEnding = false;
  size_t mostBullets = 0;
  int endReason = END_NONE;
  int frames = 0;
  bool exited = false;  // the stage ended and the scene moved on
};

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
    ResetFade();
  }

  // Plays through the scene from the stage's first frame until it has
  // exited (through the ending after an all clear) or `maxFrames` have run.
  static Stage5Run PlayStage5(const Script& script, bool invincible, int maxFrames = 80000) {
    Stage5Run run;
    std::vector<uint8_t> cutinWasActive(static_cast<size_t>(CutinCount()));
    run.frames = PlayScene(
        script, invincible, maxFrames, [&] { ObserveStage5(&run, cutinWasActive.data()); }, &run.exited);
    return run;
  }

  static void ObserveStage5(Stage5Run* run, uint8_t* cutinWasActive) {
    if (run->sections.empty() || run->sections.back() != gStageSection) run->sections.push_back(gStageSection);
    for (int id = 0; id < CutinCount(); ++id) {
      if (gCutinActive[id] && !cutinWasActive[id]) run->cutins.push_back(id);
      cutinWasActive[id] = gCutinActive[id] != 0;
    }
    for (const Enemy& e : gEnemies) run->codesSeen.insert(e.code);
    if (const Enemy* head = FindEnemyByType(S5_ROW_MID_BOSS)) run->midBossCodes.insert(head->code);
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    if (boss != nullptr && boss->type == S5_ROW_BOSS) run->bossCodes.insert(boss->code);
    run->backgroundPhases.insert(gStage5BackgroundPhase);
    run->flewFinalFormation = run->flewFinalFormation || gPlayer.currentFormation == FORMATION_FINAL;
    run->sawEnding = run->sawEnding || gEndingActive;
    run->mostBullets = std::max(run->mostBullets, gEnemyBullets.Count());
    run->endReason = gEndReason;
  }

  // The main record a code builds, placed at `at`.
  static Enemy& Spawn(int code, Point at) {
    const int index = Stage5SpawnEnemy(code);
    Enemy& e = gEnemies[static_cast<size_t>(index)];
    e.pos = at;
    return e;
  }

  // Enemy updates as the game step runs them (the zones of the last step gone first).
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ClearHitZones();
      UpdateEnemies();
    }
  }

  static int BulletsOfOwner(int id) {
    int count = 0;
    for (const EnemyBullet& b : gEnemyBullets) count += b.ownerId == id ? 1 : 0;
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

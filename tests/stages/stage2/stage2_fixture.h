// A fixture for stage 2: the stage 1 fixture's live run, scripted heroine
// and player loop, started on stage 2, with what stage 2's run went through
// recorded (sections, boss forms, the third form's talk and cut-in).
#pragma once

#include <set>
#include <vector>

#include "stages/stage1/stage1_fixture.h"
#include "stages/stage2/stage2.h"

struct Stage2Run {
  std::vector<int> sections;         // in the order entered
  std::vector<uint64_t> stepHashes;  // run state after every game step
  std::set<int> bossCodes;           // the boss forms seen
  std::set<int> codesSeen;           // every enemy code seen on the field
  bool sawMidBoss = false;
  bool sawCutin = false;
  bool sawThirdFormTalk = false;  // the third form waited in its talk state
  size_t mostBullets = 0;
  int endReason = END_NONE;
  int frames = 0;
  bool exited = false;  // the stage ended and the scene moved on
};

class Stage2Test : public Stage1Test {
 protected:
  void SetUp() override {
    Stage1Test::SetUp();
    SetUpLiveRun(2, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    Stage1Test::TearDown();
    gStageIndex = 0;
  }

  // Stage 2 started without going through the scene (for unit tests of behaviours).
  static void StartStage2(int difficulty) {
    SetUpLiveRun(2, STYLE_ORTHODOX, difficulty);
    StartStage();
    ResetFade();
  }

  // Plays from the stage's first frame until it has exited or `maxFrames`.
  static Stage2Run PlayStage2(const Script& script, bool invincible, int maxFrames = 50000) {
    Stage2Run run;
    int lastStep = -1;
    run.frames = PlayScene(
        script, invincible, maxFrames, [&] { ObserveStage2(&run, &lastStep); }, &run.exited);
    return run;
  }

  static void ObserveStage2(Stage2Run* run, int* lastStep) {
    if (run->sections.empty() || run->sections.back() != gStageSection) run->sections.push_back(gStageSection);
    if (gStageFrame != *lastStep) {
      *lastStep = gStageFrame;
      run->stepHashes.push_back(HashRunState());
    }
    for (const Enemy& e : gEnemies) run->codesSeen.insert(e.code);
    run->sawMidBoss = run->sawMidBoss || FindEnemyByType(S2_ROW_MID_BOSS) != nullptr;
    run->sawCutin = run->sawCutin || gCutinRunning;
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    if (boss != nullptr && boss->type == S2_ROW_BOSS) run->bossCodes.insert(boss->code);
    run->sawThirdFormTalk = run->sawThirdFormTalk ||
                            (boss != nullptr && boss->code == S2_BOSS_THIRD && boss->state == 90);
    run->mostBullets = std::max(run->mostBullets, gEnemyBullets.Count());
    run->endReason = gEndReason;
  }
};

// Stage 2 started on Normal without the scene, for the tests of single behaviours.
class Stage2StartedTest : public Stage2Test {
 protected:
  void SetUp() override {
    Stage2Test::SetUp();
    StartStage2(DIFFICULTY_NORMAL);
  }
};

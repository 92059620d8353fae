// A fixture for stage 3: the stage 1 fixture's live run, scripted heroine
// and player loop, started on stage 3, with helpers to spawn a stage-3 code
// and count what the field holds.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "stages/stage1/stage1_fixture.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_weapons.h"

struct Stage3Run {
  std::vector<int> sections;         // in the order entered
  std::vector<uint64_t> stepHashes;  // run state after every game step
  std::set<int> bossCodes;           // the boss forms seen
  std::set<int> codesSeen;           // every enemy code seen on the field
  std::set<int> backgroundPhases;    // every stage-3 background phase seen
  bool sawMidBoss = false;
  bool sawCutin = false;
  size_t mostBullets = 0;
  int endReason = END_NONE;
  int frames = 0;
  bool exited = false;  // the stage ended and the scene moved on
};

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
    ResetFade();
  }

  // Plays from the stage's first frame until it has exited, `stop` holds
  // after a frame, or `maxFrames` have run.
  static Stage3Run PlayStage3(const Script& script, bool invincible, int maxFrames = 50000,
                              const std::function<bool()>& stop = nullptr) {
    Stage3Run run;
    int lastStep = -1;
    run.frames = PlayScene(
        script, invincible, maxFrames, [&] { ObserveStage3(&run, &lastStep); }, &run.exited, stop);
    return run;
  }

  static void ObserveStage3(Stage3Run* run, int* lastStep) {
    if (run->sections.empty() || run->sections.back() != gStageSection) run->sections.push_back(gStageSection);
    if (gStageFrame != *lastStep) {
      *lastStep = gStageFrame;
      run->stepHashes.push_back(HashRunState());
    }
    for (const Enemy& e : gEnemies) run->codesSeen.insert(e.code);
    run->sawMidBoss = run->sawMidBoss || FindEnemyByType(S3_ROW_MID_BOSS) != nullptr;
    run->sawCutin = run->sawCutin || gCutinRunning;
    run->backgroundPhases.insert(gStage3BackgroundPhase);
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    if (boss != nullptr && boss->type == S3_ROW_BOSS) run->bossCodes.insert(boss->code);
    run->mostBullets = std::max(run->mostBullets, gEnemyBullets.Count());
    run->endReason = gEndReason;
  }

  // The first record a code builds, placed at `at`.
  static Enemy& Spawn(int code, Point at) {
    const int index = Stage3SpawnEnemy(code);
    Enemy& e = gEnemies[static_cast<size_t>(index)];
    e.pos = at;
    return e;
  }

  // The stateFrames (as the update saw them) on which pattern `id` was
  // fired, over `frames` updates of every enemy.
  static std::vector<int> FireFrames(const Enemy& e, int id, int frames) {
    std::vector<int> fired;
    for (int i = 0; i < frames; ++i) {
      const int frame = e.stateFrame;
      const int before = BulletsOf(id);
      UpdateEnemies();
      if (BulletsOf(id) > before) fired.push_back(frame);
    }
    return fired;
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

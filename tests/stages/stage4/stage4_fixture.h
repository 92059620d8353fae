// A fixture for stage 4: the stage 1 fixture's live run, scripted heroine
// and player loop, started on stage 4, with helpers to spawn a stage-4 code,
// find a group's records and count what the field holds.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "app/sound.h"
#include "stages/stage1/stage1_fixture.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_background.h"
#include "stages/stage4/stage4_weapons.h"

struct Stage4Run {
  std::vector<int> sections;         // in the order entered
  std::vector<uint64_t> stepHashes;  // run state after every game step
  std::set<int> bossCodes;           // the boss forms seen
  std::set<int> codesSeen;           // every enemy code seen on the field
  std::vector<int> cameraPhases;     // the background's camera phases, in the order set
  std::vector<int> backgroundCues;   // the background's sway cue, in the order set
  std::vector<int> music;            // the music requested, in the order asked
  int fightRestarts = 0;             // the boss fight's section entered anew while under way
  int lastSectionFrame = 0;
  std::map<int, int> lastFrameIn;  // the last section frame seen in each section
  bool sawLastFormTalk = false;    // the last form held the fight for its talk
  float leastCameraX = 0.0f;
  float mostCameraX = 0.0f;
  size_t mostBullets = 0;
  int endReason = END_NONE;
  int frames = 0;
  bool exited = false;  // the stage ended and the scene moved on
};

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
    ResetFade();
  }

  // Plays from the stage's first frame until it has exited, `stop` holds
  // after a frame, or `maxFrames` have run; `afterFrame` may stand in for
  // what the field's behaviours would do, before the frame is observed.
  static Stage4Run PlayStage4(const Script& script, bool invincible, int maxFrames = 50000,
                              const std::function<bool()>& stop = nullptr,
                              const std::function<void()>& afterFrame = nullptr) {
    Stage4Run run;
    int lastStep = -1;
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    for (int frame = 0; frame < maxFrames; ++frame) {
      HoldKeys(script(frame));
      RunFrame();
      if (invincible) gPlayerHittable = 0;
      run.frames = frame + 1;
      if (gSceneIndex != SCENE_GAME || gSceneInitRequest == 1) {
        run.exited = true;
        break;
      }
      if (afterFrame) afterFrame();
      ObserveStage4(&run, &lastStep);
      if (stop && stop()) break;
    }
    HeadlessInput().ReleaseAllKeys();
    return run;
  }

  static void ObserveStage4(Stage4Run* run, int* lastStep) {
    const auto note = [](std::vector<int>* seen, int value) {
      if (seen->empty() || seen->back() != value) seen->push_back(value);
    };
    const bool stillFighting = !run->sections.empty() && run->sections.back() == SECTION_BOSS_FIGHT;
    if (gStageSection == SECTION_BOSS_FIGHT && stillFighting && gSectionFrame < run->lastSectionFrame) {
      run->fightRestarts += 1;
    }
    run->lastSectionFrame = gSectionFrame;
    run->lastFrameIn[gStageSection] = gSectionFrame;
    note(&run->sections, gStageSection);
    note(&run->cameraPhases, gStage4CameraPhase);
    note(&run->backgroundCues, gStage4BackgroundCue);
    note(&run->music, gBgm.requested);
    if (gStageFrame != *lastStep) {
      *lastStep = gStageFrame;
      run->stepHashes.push_back(HashRunState());
    }
    for (const Enemy& e : gEnemies) run->codesSeen.insert(e.code);
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    if (boss != nullptr && boss->type == S4_ROW_BOSS) {
      run->bossCodes.insert(boss->code);
      run->sawLastFormTalk = run->sawLastFormTalk || (boss->code == S4_BOSS_LAST && boss->state == 90);
    }
    run->leastCameraX = std::min(run->leastCameraX, gCameraX);
    run->mostCameraX = std::max(run->mostCameraX, gCameraX);
    run->mostBullets = std::max(run->mostBullets, gEnemyBullets.Count());
    run->endReason = gEndReason;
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
};

// Stage 4 started on Normal without the scene, for the tests of single behaviours.
class Stage4StartedTest : public Stage4Test {
 protected:
  void SetUp() override {
    Stage4Test::SetUp();
    StartStage4(DIFFICULTY_NORMAL);
  }
};

// A fixture for stage 1: a live run from stage 1 on the play-core fixture,
// a scripted heroine who hunts whatever can be hit, and a player loop that
// records what the stage went through, and the timeline and field helpers
// the later stages' tests share. Tests may make the heroine
// invincible (the run's hittable switch held off from the stage's first
// frame), so a run always reaches the stage's end.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ingame/run_hash.h"
#include "play/play_core_fixture.h"
#include "presentation/ending.h"
#include "stages/stage1/stage1.h"

struct Stage1Run {
  std::vector<int> sections;         // in the order entered
  std::vector<uint64_t> stepHashes;  // run state after every game step
  std::set<int> bossCodes;           // the boss forms seen
  bool sawGiantChick = false;
  bool sawCutin = false;
  bool sawThirdFormTalk = false;  // the third form waited out its own talk
  size_t mostBullets = 0;
  int endReason = END_NONE;
  int resultFrame = -1;  // stage frame at which the result opened
  int frames = 0;
  bool exited = false;  // the stage ended and the scene moved on
};

class Stage1Test : public PlayCoreTest {
 protected:
  using Script = std::function<ActionMask(int frame)>;

  void SetUp() override {
    PlayCoreTest::SetUp();
    SetUpLiveRun(1, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  }

  // The stage started without going through the scene (for unit tests of behaviours).
  static void StartStage1(int difficulty) {
    SetUpLiveRun(1, STYLE_ORTHODOX, difficulty);
    StartStage();
    ResetFade();
  }

  // Plays from the stage's first frame until it has exited or `maxFrames`.
  static Stage1Run Play(const Script& script, bool invincible, int maxFrames = 40000) {
    Stage1Run run;
    int lastStep = -1;
    run.frames = PlayScene(
        script, invincible, maxFrames, [&] { Observe(&run, &lastStep); }, &run.exited);
    return run;
  }

  // The in-game scene from the stage's first frame until it has exited (then
  // *exited is set), `stop` holds after an observed frame, or `maxFrames`;
  // `observe` after every other frame. The frames run.
  static int PlayScene(const Script& script, bool invincible, int maxFrames, const std::function<void()>& observe,
                       bool* exited, const std::function<bool()>& stop = nullptr) {
    int frames = 0;
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    for (int frame = 0; frame < maxFrames; ++frame) {
      HoldKeys(script(frame));
      RunFrame();
      if (invincible) gPlayerHittable = 0;
      frames = frame + 1;
      if (gSceneIndex != SCENE_GAME || gSceneInitRequest == 1) {
        *exited = true;
        break;
      }
      observe();
      if (stop && stop()) break;
    }
    HeadlessInput().ReleaseAllKeys();
    return frames;
  }

  // Game steps of the enemies and what they fire, without the scene.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ClearHitZones();
      UpdateEnemies();
      UpdateBullets();
      UpdateMissiles();
    }
  }

  static int CountCode(int code) {
    int count = 0;
    for (const Enemy& e : gEnemies) count += e.code == code ? 1 : 0;
    return count;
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

  static void UseDifficulty(int difficulty) { gDifficulty = difficulty; }

  // A hittable record of the type and code appended to the field.
  static Enemy& AddRecord(int type, int code) {
    const int index = AppendEnemy(MakeEnemyRecord(NextEnemyId(), type, code, 1));
    return gEnemies[static_cast<size_t>(index)];
  }

  static std::vector<const Enemy*> OfCode(int code) {
    std::vector<const Enemy*> out;
    for (const Enemy& e : gEnemies) {
      if (e.code == code) out.push_back(&e);
    }
    return out;
  }

  // A spawn a timeline made: the section frame and the record's code.
  using Spawned = std::pair<int, int>;
  using Timeline = bool (*)();

  // Timeline calls only, the frame counters advanced as the scene does it.
  static void TickTimeline(Timeline timeline, int n) {
    for (int i = 0; i < n; ++i) {
      gStageFrame += 1;
      gSectionFrame += 1;
      timeline();
    }
  }

  static void EnterSection(int section, int frame) {
    gStageSection = section;
    gSectionFrame = frame;
  }

  // Runs a section of the timeline from `from` to `to` (while it stays in
  // that section) and lists what came when.
  static std::vector<Spawned> TimelineSpawns(Timeline timeline, int section, int from, int to) {
    std::vector<Spawned> out;
    EnterSection(section, from);
    while (gSectionFrame < to && gStageSection == section) {
      const size_t before = gEnemies.size();
      TickTimeline(timeline, 1);
      for (size_t i = before; i < gEnemies.size(); ++i) out.push_back({gSectionFrame, gEnemies[i].code});
    }
    return out;
  }

  static int CountAt(const std::vector<Spawned>& spawns, int frame, int code) {
    int n = 0;
    for (const Spawned& s : spawns) n += s.first == frame && s.second == code ? 1 : 0;
    return n;
  }

  static std::map<int, int> CodeTotals(const std::vector<Spawned>& spawns) {
    std::map<int, int> totals;
    for (const Spawned& s : spawns) totals[s.second] += 1;
    return totals;
  }

  static void Observe(Stage1Run* run, int* lastStep) {
    if (run->sections.empty() || run->sections.back() != gStageSection) run->sections.push_back(gStageSection);
    if (gStageFrame != *lastStep) {
      *lastStep = gStageFrame;
      run->stepHashes.push_back(HashRunState());
    }
    run->sawGiantChick = run->sawGiantChick || FindEnemyByType(S1_ROW_GIANT_BODY) != nullptr;
    run->sawCutin = run->sawCutin || gCutinRunning;
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    run->sawThirdFormTalk = run->sawThirdFormTalk ||
                            (boss != nullptr && boss->code == S1_BOSS_THIRD && boss->state == 95);
    if (boss != nullptr) run->bossCodes.insert(boss->code);
    run->mostBullets = std::max(run->mostBullets, gEnemyBullets.Count());
    if (gResultScreen.active && run->resultFrame < 0) run->resultFrame = gStageFrame;
    run->endReason = gEndReason;
  }

  // The x the heroine lines up under: the boss while it can be hit, else
  // the lowest enemy that can, else the centre.
  static float TargetX() { return HuntTargetX(); }

  // Taps through the result screen: the shot key (also the accept key),
  // and right to answer "no" when it asks about a replay.
  static ActionMask PassResult(int frame) {
    if (frame % 8 < 2) return ACTION_BIT_SHOT;
    return frame % 8 >= 4 && frame % 8 < 6 ? ACTION_BIT_RIGHT : 0;
  }

  // Shoots all the time, steers under its target, starts the hyper when it
  // is ready, and taps the shot key through conversations, the result and
  // the ending (a held key is no accept press: the ending's unlock notice
  // waits for one).
  static ActionMask Hunter(int frame) {
    if (gStageSection == SECTION_RESULT) return PassResult(frame);
    if (gConversationActive || gEndingActive) return frame % 4 < 2 ? ACTION_BIT_SHOT : 0;
    ActionMask word = ACTION_BIT_SHOT;
    const float target = TargetX();
    if (gPlayer.x < target - 6.0f) word |= ACTION_BIT_RIGHT;
    if (gPlayer.x > target + 6.0f) word |= ACTION_BIT_LEFT;
    if (gPlayer.hyperGauge >= HYPER_READY_GAUGE && !gPlayer.hyper && frame % 2 == 0) word |= ACTION_BIT_HYPER;
    return word;
  }
};

// Stage 1 started on Normal without the scene, for the tests of single behaviours.
class Stage1StartedTest : public Stage1Test {
 protected:
  void SetUp() override {
    Stage1Test::SetUp();
    StartStage1(DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    Stage1Test::TearDown();
    gStageIndex = 0;
  }
};

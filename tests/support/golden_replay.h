// Golden replays: replay files of whole stage attempts, kept in
// tests/data/replays with the outcome their playback must reach. The
// recorder (tools/replay_golden) writes them; the golden replay test plays
// them back in a fresh process. Both go through this: the same headless
// game, the game's own replay reader and the same playback loop, so what the
// recorder wrote down is what the test compares.
//
// Playback runs in an empty working folder, so that no stray game file
// (a conversation script, an archive) changes what a stage does.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "ingame/ingame_scene.h"
#include "ingame/run_hash.h"
#include "platform/headless/headless_backend.h"
#include "platform/text_codec.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/run_state.h"
#include "records/replay_file.h"
#include "stages/stage_registry.h"
#include "stages/timeline.h"
#include "support/temp_folder.h"

namespace golden {

// Far more frames than any stage attempt takes: a playback that has not
// used its words by then has gone wrong.
constexpr int kFrameLimit = 60000;
// Steps between two looks at the run, besides the look at every section change.
constexpr int kCheckpointPeriod = 100;

// Every golden replay, by the name of its files in tests/data/replays; the
// recorder holds a plan for each. The first five are whole attempts that end
// in a game over; the "_boss" ones reach their stage's boss; the last two
// play stage 2 on the other difficulties.
inline const std::vector<std::string>& GoldenReplayNames() {
  static const std::vector<std::string> names = {"stage1",      "stage2",      "stage3",      "stage4",
                                                 "stage5",      "stage1_boss", "stage2_boss", "stage3_boss",
                                                 "stage4_boss", "stage5_boss", "stage2_easy", "stage2_super"};
  return names;
}

// The run as it stood after one game step: taken at the first step, at every
// step that left the timeline in another section than the step before, and
// at every multiple of kCheckpointPeriod steps, so that a desync shows near
// the step where it starts.
struct Checkpoint {
  int32_t step = 0;  // gStageFrame after the step
  int32_t section = 0;
  uint64_t hash = 0;  // HashRunState
  int32_t stageScore = 0;
  uint32_t totalScore = 0;
};

inline bool operator==(const Checkpoint& a, const Checkpoint& b) {
  return a.step == b.step && a.section == b.section && a.hash == b.hash && a.stageScore == b.stageScore &&
         a.totalScore == b.totalScore;
}

// The state of the run when the replay's last word has been played, and the
// checkpoints on the way there.
struct Outcome {
  int32_t stage = 0;
  int32_t steps = 0;  // game steps played, one per recorded word
  uint64_t hash = 0;  // HashRunState after the last of them
  int32_t stageScore = 0;
  uint32_t totalScore = 0;
  std::vector<Checkpoint> checkpoints;
};

inline bool operator==(const Outcome& a, const Outcome& b) {
  return a.stage == b.stage && a.steps == b.steps && a.hash == b.hash && a.stageScore == b.stageScore &&
         a.totalScore == b.totalScore && a.checkpoints == b.checkpoints;
}

inline std::string ReplayFileName(const std::string& name) { return name + ".rpl"; }
inline std::string OutcomeFileName(const std::string& name) { return name + ".expected"; }

// The one command that writes every golden file anew, from the source tree's root.
constexpr const char* kRecordCommand = "cmake --build build --target record_golden_replays";

// ---- the outcome file: one "key value" pair a line ---------------------------

inline std::string HashText(uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
  return text;
}

inline std::string FormatOutcome(const Outcome& o) {
  std::ostringstream text;
  text << "# Written by tools/replay_golden; re-record with `" << kRecordCommand << "`, never by hand.\n"
       << "stage " << o.stage << "\n"
       << "steps " << o.steps << "\n"
       << "hash " << HashText(o.hash) << "\n"
       << "stage_score " << o.stageScore << "\n"
       << "total_score " << o.totalScore << "\n"
       << "# checkpoint step section hash stage_score total_score\n";
  for (const Checkpoint& c : o.checkpoints) {
    text << "checkpoint " << c.step << " " << c.section << " " << HashText(c.hash) << " " << c.stageScore << " "
         << c.totalScore << "\n";
  }
  return text.str();
}

inline bool ParseCheckpoint(std::istringstream* fields, Checkpoint* c) {
  return static_cast<bool>(*fields >> c->step >> c->section >> std::hex >> c->hash >> std::dec >> c->stageScore >>
                           c->totalScore);
}

// False when a key is missing, a value does not read or no checkpoint is
// given: a file that cannot say where a run should stand is no golden file.
inline bool ParseOutcome(const std::string& text, Outcome* o) {
  std::istringstream lines(text);
  std::string line;
  int found = 0;
  o->checkpoints.clear();
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    bool read = true;
    if (key == "checkpoint") {
      Checkpoint c;
      read = ParseCheckpoint(&fields, &c);
      o->checkpoints.push_back(c);
      if (!read) return false;
      continue;
    }
    if (key == "stage") read = static_cast<bool>(fields >> o->stage);
    else if (key == "steps") read = static_cast<bool>(fields >> o->steps);
    else if (key == "hash") read = static_cast<bool>(fields >> std::hex >> o->hash);
    else if (key == "stage_score") read = static_cast<bool>(fields >> o->stageScore);
    else if (key == "total_score") read = static_cast<bool>(fields >> o->totalScore);
    else continue;
    if (!read) return false;
    found += 1;
  }
  return found == 5 && !o->checkpoints.empty();
}

inline std::string DescribeCheckpoint(const Checkpoint& c) {
  return "step " + std::to_string(c.step) + " section " + std::to_string(c.section) + " hash " + HashText(c.hash) +
         " stage score " + std::to_string(c.stageScore) + " total score " + std::to_string(c.totalScore);
}

// Empty when the playback looked as recorded at every checkpoint; otherwise
// the first checkpoint that differs, with what was recorded and what was
// played there.
inline std::string FirstDifference(const std::vector<Checkpoint>& recorded, const std::vector<Checkpoint>& played) {
  const size_t common = std::min(recorded.size(), played.size());
  for (size_t i = 0; i < common; ++i) {
    if (recorded[i] == played[i]) continue;
    const Checkpoint& r = recorded[i];
    return "the run first differs at checkpoint " + std::to_string(i + 1) + " of " + std::to_string(recorded.size()) +
           ", step " + std::to_string(std::min(r.step, played[i].step)) + ":\n  recorded " + DescribeCheckpoint(r) +
           "\n  played   " + DescribeCheckpoint(played[i]);
  }
  if (recorded.size() == played.size()) return "";
  if (recorded.size() > played.size()) {
    return "the playback ended before checkpoint " + std::to_string(common + 1) + " of " +
           std::to_string(recorded.size()) + ", recorded as " + DescribeCheckpoint(recorded[common]);
  }
  return "the playback went on past the " + std::to_string(recorded.size()) + " recorded checkpoints, to " +
         DescribeCheckpoint(played[common]);
}

inline bool ReadTextFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

// ---- the headless game -------------------------------------------------------

// The current folder for as long as it lives: a fresh empty one, which is
// also the save folder; the former folder afterwards.
class EmptyWorkingFolder {
 public:
  EmptyWorkingFolder() {
    char* former = getcwd(nullptr, 0);
    if (former != nullptr) former_ = former;
    std::free(former);
    changed_ = chdir(folder_.Path().c_str()) == 0;
    gSaveDir = folder_.WidePath();
  }
  ~EmptyWorkingFolder() {
    gSaveDir.clear();
    if (changed_ && !former_.empty()) changed_ = chdir(former_.c_str()) != 0;
  }
  EmptyWorkingFolder(const EmptyWorkingFolder&) = delete;
  EmptyWorkingFolder& operator=(const EmptyWorkingFolder&) = delete;

 private:
  TempFolder folder_;
  std::string former_;
  bool changed_ = false;
};

// The game on the headless backends with the default settings, ready for a
// run: what the in-game scene needs and nothing of the menus.
inline void PrepareHeadlessGame() {
  InstallHeadlessBackends();
  InstallStages();
  HeadlessInput().ReleaseAllKeys();
  SetDefaultConfig(&gConfig);
  SetDefaultKeyBindings(gConfig.keys);
  InitInput();
  ResetStartSettings();
  gSceneIndex = SCENE_MENU;
  gPrevSceneIndex = SCENE_MENU;
  ResetFade();
  gBgm.current = 0;
  gBgm.requested = 0;
  ResetPauseMenu();
}

// One pass of the scene loop as play sees it.
inline void RunSceneFrame() {
  if (gSceneIndex == SCENE_GAME) RunInGameScene();
  StepFade();
  OpenSeGates();
}

// Enters the in-game scene at the run's first stage, with an empty field.
inline void EnterStage() {
  EmptyFieldObjects(1);
  gSceneIndex = SCENE_GAME;
  gSceneInitRequest = 1;
}

// The run as it stands now.
inline Checkpoint RunNow() {
  Checkpoint c;
  c.step = gStageFrame;
  c.section = gStageSection;
  c.hash = HashRunState();
  c.stageScore = gPlayer.stageScore;
  c.totalScore = gPlayer.totalScore;
  return c;
}

// Looks at the run after every scene frame and keeps a checkpoint where one
// is due (see Checkpoint).
class CheckpointLog {
 public:
  void Look() {
    if (gStageFrame == lastStep_) return;
    if (gStageSection != lastSection_ || gStageFrame % kCheckpointPeriod == 0) checkpoints_.push_back(RunNow());
    lastStep_ = gStageFrame;
    lastSection_ = gStageSection;
  }
  std::vector<Checkpoint>& Taken() { return checkpoints_; }

 private:
  std::vector<Checkpoint> checkpoints_;
  int32_t lastStep_ = 0;
  int32_t lastSection_ = -1;
};

inline Outcome TakeOutcome(int stage, CheckpointLog* log) {
  const Checkpoint now = RunNow();
  Outcome o;
  o.stage = stage;
  o.steps = now.step;
  o.hash = now.hash;
  o.stageScore = now.stageScore;
  o.totalScore = now.totalScore;
  o.checkpoints.swap(log->Taken());
  return o;
}

// Loads the replay file through the game's reader and plays its stage with
// no key held until its last recorded word has been played. False, with the
// reason, when the file does not load or the words never run out.
inline bool PlayBack(const std::string& replayPath, int stage, Outcome* outcome, std::string* error) {
  if (!LoadReplayFile(Utf8ToWide(replayPath).c_str())) {
    *error = "the game's replay reader refused " + replayPath;
    return false;
  }
  if (stage < 0 || stage >= STAGE_SLOT_COUNT || gReplayHeader.wordCounts[stage] <= 0) {
    *error = replayPath + " holds no words for stage " + std::to_string(stage);
    return false;
  }
  const int words = gReplayHeader.wordCounts[stage];
  gRunSettings = RunSettings{};
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = stage;
  PrepareRunStart();
  EnterStage();
  HeadlessInput().ReleaseAllKeys();
  CheckpointLog log;
  for (int frame = 0; frame < kFrameLimit && gSceneIndex == SCENE_GAME && gStageIndex == stage; ++frame) {
    RunSceneFrame();
    log.Look();
    if (gStageFrame >= words) {
      *outcome = TakeOutcome(stage, &log);
      return true;
    }
  }
  *error = "the playback of " + replayPath + " left the stage after " + std::to_string(gStageFrame) + " of " +
           std::to_string(words) + " steps";
  return false;
}

}  // namespace golden

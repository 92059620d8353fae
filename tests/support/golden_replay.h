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

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

constexpr int kFirstStage = 1;
constexpr int kLastStage = 5;
// Far more frames than any stage attempt takes: a playback that has not
// used its words by then has gone wrong.
constexpr int kFrameLimit = 60000;

// The state of the run when the replay's last word has been played.
struct Outcome {
  int32_t stage = 0;
  int32_t steps = 0;  // game steps played, one per recorded word
  uint64_t hash = 0;  // HashRunState after the last of them
  int32_t stageScore = 0;
  uint32_t totalScore = 0;
};

inline bool operator==(const Outcome& a, const Outcome& b) {
  return a.stage == b.stage && a.steps == b.steps && a.hash == b.hash && a.stageScore == b.stageScore &&
         a.totalScore == b.totalScore;
}

inline std::string ReplayFileName(int stage) { return "stage" + std::to_string(stage) + ".rpl"; }
inline std::string OutcomeFileName(int stage) { return "stage" + std::to_string(stage) + ".expected"; }

// The one command that writes every golden file anew, from the source tree's root.
constexpr const char* kRecordCommand = "cmake --build build --target record_golden_replays";

// ---- the outcome file: one "key value" pair a line ---------------------------

inline std::string FormatOutcome(const Outcome& o) {
  char hash[32];
  std::snprintf(hash, sizeof(hash), "%016" PRIx64, o.hash);
  std::ostringstream text;
  text << "# Written by tools/replay_golden; re-record with `" << kRecordCommand << "`, never by hand.\n"
       << "stage " << o.stage << "\n"
       << "steps " << o.steps << "\n"
       << "hash " << hash << "\n"
       << "stage_score " << o.stageScore << "\n"
       << "total_score " << o.totalScore << "\n";
  return text.str();
}

// False when a key is missing or a value does not read.
inline bool ParseOutcome(const std::string& text, Outcome* o) {
  std::istringstream lines(text);
  std::string line;
  int found = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    bool read = true;
    if (key == "stage") read = static_cast<bool>(fields >> o->stage);
    else if (key == "steps") read = static_cast<bool>(fields >> o->steps);
    else if (key == "hash") read = static_cast<bool>(fields >> std::hex >> o->hash);
    else if (key == "stage_score") read = static_cast<bool>(fields >> o->stageScore);
    else if (key == "total_score") read = static_cast<bool>(fields >> o->totalScore);
    else continue;
    if (!read) return false;
    found += 1;
  }
  return found == 5;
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

inline Outcome TakeOutcome(int stage) {
  Outcome o;
  o.stage = stage;
  o.steps = gStageFrame;
  o.hash = HashRunState();
  o.stageScore = gPlayer.stageScore;
  o.totalScore = gPlayer.totalScore;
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
  const int words = gReplayHeader.wordCounts[stage];
  if (words <= 0) {
    *error = replayPath + " holds no words for stage " + std::to_string(stage);
    return false;
  }
  gRunSettings = RunSettings{};
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = stage;
  PrepareRunStart();
  EnterStage();
  HeadlessInput().ReleaseAllKeys();
  for (int frame = 0; frame < kFrameLimit && gSceneIndex == SCENE_GAME && gStageIndex == stage; ++frame) {
    RunSceneFrame();
    if (gStageFrame >= words) {
      *outcome = TakeOutcome(stage);
      return true;
    }
  }
  *error = "the playback of " + replayPath + " left the stage after " + std::to_string(gStageFrame) + " of " +
           std::to_string(words) + " steps";
  return false;
}

}  // namespace golden

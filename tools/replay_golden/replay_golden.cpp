// The golden replay recorder. Re-record every golden replay, after a change
// that moves the game's behaviour on purpose, with one command from the
// source tree's root:
//
//     cmake --build build --target record_golden_replays
//
// (the same as `build/tools/replay_golden/replay_golden --record tests/data/replays`).
// Never edit the files in tests/data/replays by hand.
//
// Each plan plays its stage live from its start, headless, by a scripted
// heroine who can be hit: she hunts the enemies, starts the hyper when it is
// ready, switches formations now and then, pauses once, and misses. In the
// first five plans she flies blind, often until the game is over; in the
// others she dodges what she sees coming (dodging.h), and the "_boss" plans
// must reach their stage's boss fight. What she recorded is written as a
// replay file, as a player would share it (a fixed write date keeps the bytes
// the same from one recording to the next), played back through the game's
// own replay reader, and the outcome of the playback, with its checkpoints,
// is written beside it. The recorder stops with an error when the playback
// does not pass the live run's checkpoints and end where it did.
//
// `replay_golden --check DIR` plays the files in DIR back and compares, as
// the golden replay test does.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "dodging.h"
#include "play/formations.h"
#include "presentation/conversation.h"
#include "stages/timeline.h"
#include "support/arcade_run.h"
#include "support/golden_replay.h"
#include "support/scripted_keys.h"

namespace {

// How each golden replay is attempted: its name, the run's settings, the
// lives she starts with (as a run carried into the stage would bring them),
// the seed of the heroine's whims and whether she dodges. The step limit
// keeps a file small when she survives.
struct StagePlan {
  const char* name;
  int stage;
  int difficulty;
  int style;
  int lives;
  uint32_t seed;
  int pauseFrame;  // the pause key goes down here and again 30 frames later
  int stepLimit;
  bool dodges;
  bool mustReachBoss;  // the recording fails unless the timeline reached the boss fight
};

// One row per name of golden::GoldenReplayNames, in its order.
constexpr StagePlan kPlans[] = {
    {"stage1", 1, DIFFICULTY_EASY, STYLE_ORTHODOX, 9, 11, 700, 14000, false, false},
    {"stage2", 2, DIFFICULTY_HARD, STYLE_AGGRESSIVE, 9, 22, 900, 14000, false, false},
    {"stage3", 3, DIFFICULTY_NORMAL, STYLE_DEFENSIVE, 9, 33, 800, 14000, false, false},
    {"stage4", 4, DIFFICULTY_EASY, STYLE_MANIAC, 9, 44, 600, 14000, false, false},
    {"stage5", 5, DIFFICULTY_EASY, STYLE_AGGRESSIVE, 9, 55, 1000, 14000, false, false},
    {"stage1_boss", 1, DIFFICULTY_NORMAL, STYLE_DEFENSIVE, 9, 101, 1500, 30000, true, true},
    {"stage2_boss", 2, DIFFICULTY_NORMAL, STYLE_ORTHODOX, 9, 102, 1500, 30000, true, true},
    {"stage3_boss", 3, DIFFICULTY_EASY, STYLE_AGGRESSIVE, 9, 103, 1500, 30000, true, true},
    {"stage4_boss", 4, DIFFICULTY_EASY, STYLE_DEFENSIVE, 9, 2, 1500, 30000, true, true},
    {"stage5_boss", 5, DIFFICULTY_EASY, STYLE_DEFENSIVE, 9, 1, 1500, 40000, true, true},
    {"stage2_easy", 2, DIFFICULTY_EASY, STYLE_DEFENSIVE, 9, 202, 1200, 30000, true, false},
    {"stage2_super", 2, DIFFICULTY_SUPER, STYLE_ORTHODOX, 9, 203, 1200, 30000, true, false},
};

// Where the dodging heroine likes to be while nothing threatens her.
constexpr float kHomeY = 180.0f;

constexpr int kPauseFrames = 30;

// What the live run went through, to tell whether the script still shows
// what the golden files are meant to hold.
struct Coverage {
  int pausedFrames = 0;
  int formationChanges = 0;
  int misses = 0;
  int hypers = 0;
  int endReason = END_NONE;
  bool reachedBoss = false;
};

// Shoots all the time and starts the hyper when it is ready; pauses once;
// taps through conversations. Blind, she steers under her target, with a
// random sidestep, slow mode and a formation switch now and then; dodging,
// she moves as dodging::Choose says and only cycles formations now and then.
ActionMask Script(const StagePlan& plan, int frame, uint32_t* seed) {
  if (frame == plan.pauseFrame || frame == plan.pauseFrame + kPauseFrames) return ACTION_BIT_PAUSE;
  if (gPauseMenu.open) return 0;
  if (gConversationActive) return frame % 4 < 2 ? ACTION_BIT_SHOT : 0;
  *seed = *seed * 1103515245u + 12345u;
  const uint32_t roll = (*seed >> 16) % 256;
  ActionMask word = ACTION_BIT_SHOT;
  if (gPlayer.hyperGauge >= HYPER_READY_GAUGE && !gPlayer.hyper && frame % 2 == 0) word |= ACTION_BIT_HYPER;
  if (roll == 0) word |= ACTION_BIT_FORMATION_CYCLE;
  const float target = HuntTargetX();
  if (plan.dodges) return word | dodging::Choose(target, kHomeY);
  if (gPlayer.x < target - 6.0f) word |= ACTION_BIT_RIGHT;
  if (gPlayer.x > target + 6.0f) word |= ACTION_BIT_LEFT;
  if (roll == 1) word |= ACTION_BIT_FORMATION_A;
  if (roll == 2) word |= ACTION_BIT_FORMATION_C;
  if (roll < 24) word |= ACTION_BIT_SLOW;
  if (roll >= 232) word ^= ACTION_BIT_LEFT | ACTION_BIT_RIGHT;
  if (roll >= 248) word |= ACTION_BIT_UP;
  return word;
}

void StartLiveRun(const StagePlan& plan) {
  dodging::Zones() = dodging::ZoneMemory{};
  gStartSettings.startLives = plan.lives;
  StartLiveArcadeRun(plan.stage, plan.style, plan.difficulty);
  golden::EnterStage();
}

// Plays the stage live until its words stop (its result or the game over)
// or the step limit; the outcome after the last recorded step.
bool PlayLive(const StagePlan& plan, golden::Outcome* outcome, Coverage* coverage) {
  StartLiveRun(plan);
  uint32_t seed = plan.seed;
  int formation = -1;
  const std::vector<uint16_t>& words = gReplayInput[plan.stage];
  golden::CheckpointLog log;
  for (int frame = 0; frame < golden::kFrameLimit; ++frame) {
    HoldActionKeys(Script(plan, frame, &seed));
    golden::RunSceneFrame();
    if (gSceneIndex != SCENE_GAME || gStageIndex != plan.stage) break;
    log.Look();
    coverage->reachedBoss = coverage->reachedBoss || gStageSection == SECTION_BOSS_FIGHT;
    coverage->pausedFrames += gPauseMenu.open ? 1 : 0;
    if (formation >= 0 && gPlayer.currentFormation != formation) coverage->formationChanges += 1;
    formation = gPlayer.currentFormation;
    const bool over = gStageSection == SECTION_RESULT || gStageSection == SECTION_GAME_OVER ||
                      static_cast<int>(words.size()) >= plan.stepLimit;
    if (over && !gPauseMenu.open) {
      HeadlessInput().ReleaseAllKeys();
      *outcome = golden::TakeOutcome(plan.stage, &log);
      coverage->misses = gPlayer.misses;
      coverage->hypers = gPlayer.hyperCount;
      coverage->endReason = gEndReason;
      return static_cast<size_t>(gStageFrame) == words.size();
    }
  }
  HeadlessInput().ReleaseAllKeys();
  return false;
}

bool WriteBytes(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// The run record as the live run left it, with this stage's words only and
// a fixed write date.
bool WriteReplay(const std::string& path, int stage) {
  ReplayHeader header = gReplayHeader;
  ReplayInputLists lists;
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) header.wordCounts[slot] = 0;
  header.wordCounts[stage] = static_cast<int32_t>(gReplayInput[stage].size());
  lists[stage] = gReplayInput[stage];
  std::tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 1;
  when.tm_wday = 4;
  const std::vector<uint8_t> bytes = BuildReplayFileBytes(&header, lists, &when);
  return WriteBytes(path, bytes.data(), bytes.size());
}

const char* EndText(int endReason) {
  if (endReason == END_GAME_OVER) return "game over";
  return endReason == END_NONE ? "cut off" : "cleared";
}

bool RecordStage(const StagePlan& plan, const std::string& folder) {
  golden::Outcome live;
  Coverage coverage;
  if (!PlayLive(plan, &live, &coverage)) {
    std::fprintf(stderr, "%s: the live run ended without a whole word list\n", plan.name);
    return false;
  }
  if (plan.mustReachBoss && !coverage.reachedBoss) {
    std::fprintf(stderr, "%s: the live run ended after %d steps (%s) before the boss fight\n", plan.name, live.steps,
                 EndText(coverage.endReason));
    return false;
  }
  const std::string replayPath = folder + "/" + golden::ReplayFileName(plan.name);
  if (!WriteReplay(replayPath, plan.stage)) {
    std::fprintf(stderr, "%s: cannot write %s\n", plan.name, replayPath.c_str());
    return false;
  }
  golden::Outcome played;
  std::string error;
  if (!golden::PlayBack(replayPath, plan.stage, &played, &error)) {
    std::fprintf(stderr, "%s: %s\n", plan.name, error.c_str());
    return false;
  }
  if (!(played == live)) {
    std::fprintf(stderr, "%s: the playback does not follow the live run: %s\n", plan.name,
                 golden::FirstDifference(live.checkpoints, played.checkpoints).c_str());
    return false;
  }
  const std::string text = golden::FormatOutcome(played);
  if (!WriteBytes(folder + "/" + golden::OutcomeFileName(plan.name), text.data(), text.size())) return false;
  std::printf(
      "%s: %d steps, %zu checkpoints, score %d, %d misses, %d hypers, %d formation changes, "
      "%d paused frames, %s%s\n",
      plan.name, played.steps, played.checkpoints.size(), played.stageScore, coverage.misses, coverage.hypers,
      coverage.formationChanges, coverage.pausedFrames, EndText(coverage.endReason),
      coverage.reachedBoss ? ", boss reached" : "");
  if (coverage.misses == 0 || coverage.hypers == 0 || coverage.formationChanges == 0 || coverage.pausedFrames == 0) {
    std::printf("%s: note: the script no longer shows a miss, a hyper, a formation change and a pause\n", plan.name);
  }
  return true;
}

bool CheckStage(const StagePlan& plan, const std::string& folder) {
  std::string text;
  golden::Outcome expected;
  const std::string outcomePath = folder + "/" + golden::OutcomeFileName(plan.name);
  if (!golden::ReadTextFile(outcomePath, &text) || !golden::ParseOutcome(text, &expected)) {
    std::fprintf(stderr, "%s: %s is missing or unreadable\n", plan.name, outcomePath.c_str());
    return false;
  }
  golden::Outcome played;
  std::string error;
  if (!golden::PlayBack(folder + "/" + golden::ReplayFileName(plan.name), expected.stage, &played, &error)) {
    std::fprintf(stderr, "%s: %s\n", plan.name, error.c_str());
    return false;
  }
  const bool same = played == expected;
  std::printf("%s: %s\n", plan.name,
              same ? "as recorded" : golden::FirstDifference(expected.checkpoints, played.checkpoints).c_str());
  return same;
}

// The plans name every golden replay the test plays, in its order.
bool PlansMatchTheNames() {
  const std::vector<std::string>& names = golden::GoldenReplayNames();
  bool same = names.size() == sizeof(kPlans) / sizeof(kPlans[0]);
  for (size_t i = 0; same && i < names.size(); ++i) same = names[i] == kPlans[i].name;
  if (!same) std::fprintf(stderr, "the recorder's plans and golden::GoldenReplayNames differ\n");
  return same;
}

int Usage() {
  std::fprintf(stderr, "usage: replay_golden --record DIR | --check DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string mode = argv[1];
  if (mode != "--record" && mode != "--check") return Usage();
  char* resolved = realpath(argv[2], nullptr);
  if (resolved == nullptr) {
    std::fprintf(stderr, "no folder %s\n", argv[2]);
    return 2;
  }
  const std::string folder = resolved;
  std::free(resolved);
  if (!PlansMatchTheNames()) return 1;
  golden::PrepareHeadlessGame();
  bool ok = true;
  for (const StagePlan& plan : kPlans) {
    golden::EmptyWorkingFolder scratch;
    ok = (mode == "--record" ? RecordStage(plan, folder) : CheckStage(plan, folder)) && ok;
  }
  return ok ? 0 : 1;
}

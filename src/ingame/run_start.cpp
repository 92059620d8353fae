// The run start: the run record (which is also the replay header) for a new
// live run, or the run restored from a loaded replay.
#include "app/config.h"
#include "app/run_settings.h"
#include "app/start_settings.h"
#include "ingame/ingame_scene.h"
#include "play/formations.h"
#include "play/run_state.h"
#include "records/record_ranges.h"
#include "records/replay_file.h"
#include "records/save_files.h"

namespace {

void RestoreRunFromReplay() {
  gRunGameMode = gReplayHeader.mode;
  gDifficulty = gReplayHeader.difficulty;
  for (int slot = 0; slot < 3; ++slot) gRunSettings.formations[slot] = gReplayHeader.formations[slot];
  gRunSettings.skipDialogue = gReplayHeader.skipDialogue;
  gRunSettings.slow = gReplayHeader.slow;
  gRunSettings.control = gReplayHeader.control;
  gRunSettings.style = gReplayHeader.style;
  for (int i = 0; i < NAME_LENGTH; ++i) gRunSettings.name[i] = gReplayHeader.name[i];
  gPlayMode = PLAY_REPLAY;
}

void WriteRunHeader() {
  gReplayHeader.valid = 1;
  gReplayHeader.version = REPLAY_VERSION;
  for (int i = 0; i < NAME_LENGTH; ++i) gReplayHeader.name[i] = gRunSettings.name[i];
  gReplayHeader.mode = gRunSettings.mode;
  gReplayHeader.difficulty = gRunSettings.difficulty;
  gReplayHeader.control = gRunSettings.control;
  gReplayHeader.slow = gRunSettings.slow;
  gReplayHeader.style = gRunSettings.style;
  gReplayHeader.skipDialogue = gRunSettings.skipDialogue;
  bool unarmed = false;
  for (int slot = 0; slot < 3; ++slot) {
    gReplayHeader.formations[slot] = gRunSettings.formations[slot];
    unarmed = unarmed || gRunSettings.formations[slot] == FORMATION_UNARMED;
  }
  // One unarmed slot makes the whole run unarmed.
  if (unarmed) {
    for (int slot = 0; slot < 3; ++slot) gReplayHeader.formations[slot] = FORMATION_UNARMED;
  }
  gReplayHeader.wordCounts[0] = 0;
}

void StartSlot(int slot) {
  gReplayInput[slot].clear();
  gReplayHeader.wordCounts[slot] = 0;
}

void StartArcadeSlots() {
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    StartSlot(slot);
    StageStartState& state = gReplayHeader.stages[slot];
    state = StageStartState{};
    state.startLives = gStartSettings.startLives;
    state.startRbits = gStartSettings.startRbitCount;
  }
}

void StartConquestSlots() {
  const int save = gRunSettings.conquestSave;
  if (save < 0 || save >= static_cast<int>(gConquestSaves.size())) {
    StartArcadeSlots();
    return;
  }
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    gReplayHeader.stages[slot] = gConquestSaves[save].stages[slot];
    StartSlot(slot);
  }
}

// A run record from a file the game did not write could hold values that
// index tables or divide; such values are mended to safe ones here. A run
// the game set up itself passes unchanged.
void KeepRunInRange() {
  MendFormations(gReplayHeader.formations);
  MendFormations(gRunSettings.formations);
  if (!IsStyleInRange(gReplayHeader.style)) gReplayHeader.style = STYLE_ORTHODOX;
  if (!IsStyleInRange(gRunSettings.style)) gRunSettings.style = gReplayHeader.style;
  if (!IsControlInRange(gReplayHeader.control)) gReplayHeader.control = 0;
  if (!IsDifficultyInRange(gDifficulty)) gDifficulty = DIFFICULTY_NORMAL;
  if (!IsPlayableStageIndex(gStageIndex)) gStageIndex = 1;
  for (StageStartState& state : gReplayHeader.stages) MendStageStartState(&state);
}

}  // namespace

void PrepareRunStart() {
  gStageIndex = gRunSettings.startStage;
  if (gRunSettings.playMode == PLAY_REPLAY) {
    RestoreRunFromReplay();
  } else {
    gDifficulty = gRunSettings.difficulty;
    gPlayMode = PLAY_LIVE;
    gRunGameMode = gRunSettings.mode;
    gRunSettings.skipDialogue = gConfig.skipDialogue;
    WriteRunHeader();
    if (gRunSettings.mode == MODE_CONQUEST) StartConquestSlots();
    else StartArcadeSlots();
  }
  KeepRunInRange();
}

// The records' global state, alive for the whole run.
#include "app/run_settings.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/run_records.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "records/trophies.h"

// The run record being recorded or played back; ResetRunRecords empties both, and LoadReplayFile
// replaces them only after a whole file decodes.
ReplayHeader gReplayHeader;
ReplayInputLists gReplayInput;

SystemData gSystemData;
RankingRow gRankings[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
std::vector<SettingSlot> gSettingSlots;
std::vector<ConquestSave> gConquestSaves;

ResultScreen gResultScreen;
// Starts at RANKING_NOT_PLACED, so before any tally the menu has no ranking row to blink.
TallyOutcome gTallyOutcome = {RANKING_NOT_PLACED};
std::vector<StageScoreRow> gStageScoreList;
// The two save requests are cleared both by ResetRunRecords and by ResetResultScreenForStage, so
// no request carries over into the next stage.
uint8_t gConquestSavePending;
uint8_t gReplaySavePending;

// One entry for each trophy id from TROPHY_FIRST to TROPHY_LAST inclusive, all starting at zero.
int32_t gTrophyOrder[TROPHY_LAST - TROPHY_FIRST + 1] = {};

namespace {
// The single idle popup value, used both to initialise gTrophyPopup and by ResetTrophyPopup, so
// the two stay the same.
const TrophyPopup kIdleTrophyPopup = {0, POPUP_FADE_IN, 0.0f, 0.0f, {}, -1, {-1, -1, -1}, -1};
}  // namespace
TrophyPopup gTrophyPopup = kIdleTrophyPopup;

SteamServices* gSteam = nullptr;

// Clears the input lists in place instead of replacing the array, and resets the run settings
// along with the records.
void ResetRunRecords() {
  gRunSettings = RunSettings{};
  gReplayHeader = ReplayHeader{};
  for (std::vector<uint16_t>& words : gReplayInput) words.clear();
  gResultScreen = ResultScreen{};
  gTallyOutcome = TallyOutcome{RANKING_NOT_PLACED};
  gStageScoreList.clear();
  gConquestSavePending = 0;
  gReplaySavePending = 0;
}

// Closes the screen and drops the owed saves, but keeps its other fields, such as state and
// values.
void ResetResultScreenForStage() {
  gConquestSavePending = 0;
  gReplaySavePending = 0;
  gResultScreen.active = 0;
}

void ResetTrophyPopup() { gTrophyPopup = kIdleTrophyPopup; }

// The stored layouts are little-endian images of these records; the sizes
// pin the in-memory records to them.
static_assert(sizeof(StageStartState) == STAGE_START_STATE_BYTES, "StageStartState layout");
static_assert(sizeof(SystemData) == SYSTEM_DATA_BYTES, "SystemData layout");
static_assert(sizeof(RankingRow) == RANKING_ROW_BYTES, "RankingRow layout");
static_assert(sizeof(SettingSlot) == SETTING_SLOT_BYTES, "SettingSlot layout");
static_assert(sizeof(ConquestSave) == CONQUEST_SAVE_BYTES, "ConquestSave layout");
static_assert(sizeof(ReplayHeader) == REPLAY_HEADER_BYTES, "ReplayHeader layout");

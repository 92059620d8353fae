// The records that live as long as the program: the system data, the
// rankings, the setting slots and Conquest saves as loaded from the save
// folder, the trophies' display order, the trophy popup and the service link.
#include "records/replay_file.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "records/trophies.h"

SystemData gSystemData;
RankingRow gRankings[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
std::vector<SettingSlot> gSettingSlots;
std::vector<ConquestSave> gConquestSaves;

int32_t gTrophyOrder[TROPHY_LAST - TROPHY_FIRST + 1] = {};

namespace {
const TrophyPopup kIdleTrophyPopup = {0, POPUP_FADE_IN, 0.0f, 0.0f, {}, -1, {-1, -1, -1}, -1};
}  // namespace
TrophyPopup gTrophyPopup = kIdleTrophyPopup;

SteamServices* gSteam = nullptr;

void ResetTrophyPopup() { gTrophyPopup = kIdleTrophyPopup; }

// The stored layouts are little-endian images of these records; the sizes
// pin the in-memory records to them.
static_assert(sizeof(StageStartState) == STAGE_START_STATE_BYTES, "StageStartState layout");
static_assert(sizeof(SystemData) == SYSTEM_DATA_BYTES, "SystemData layout");
static_assert(sizeof(RankingRow) == RANKING_ROW_BYTES, "RankingRow layout");
static_assert(sizeof(SettingSlot) == SETTING_SLOT_BYTES, "SettingSlot layout");
static_assert(sizeof(ConquestSave) == CONQUEST_SAVE_BYTES, "ConquestSave layout");
static_assert(sizeof(ReplayHeader) == REPLAY_HEADER_BYTES, "ReplayHeader layout");

// The game's own save files in the save folder: system data "game.sys",
// rankings "game.rkg", setting slots "game.slt" and Conquest saves
// "game.cnq", plus the R-points of the earlier game's "system.dat".
//
// Each file is an image of fixed-layout records (little-endian, 32-bit ints,
// zero padding) read once at start-up and rewritten whole at fixed points.
// Writes go to a temporary file that replaces the old one only when complete,
// and a file that exists but cannot be read is never overwritten by defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "records/stage_start_state.h"

constexpr int FORMATION_ID_COUNT = 50;  // formation ids 0..49
constexpr int TROPHY_ID_COUNT = 50;     // trophy rows 0..49 (1..35 used)
constexpr int RANKING_ROW_COUNT = 11;   // rows 0..9 shown, row 10 a hidden eleventh place
constexpr int RANKING_NOT_PLACED = 11;
constexpr int SAVE_LIST_MIN_ENTRIES = 10;
constexpr int SAVE_LIST_MAX_ENTRIES = 100;
constexpr int RECORD_VERSION = 1300;
constexpr int R_POINTS_CAP = 99999;

// "game.sys", 500 bytes.
struct SystemData {
  uint8_t reserved[40];
  uint8_t ownedFormations[FORMATION_ID_COUNT];
  uint8_t trophyEarned[TROPHY_ID_COUNT][DIFFICULTY_COUNT];
  uint8_t trophyAnnounced[TROPHY_ID_COUNT][DIFFICULTY_COUNT];
  uint8_t padding1[2];
  int32_t rPoints;
  uint8_t pointsTransferred;
  uint8_t maniacUnlocked;
  uint8_t padding2[2];
};

// One ranking row, 44 bytes.
struct RankingRow {
  int32_t name[NAME_LENGTH];
  uint32_t score;
  int32_t formations[3];
};

// One setting slot of "game.slt", 64 bytes.
struct SettingSlot {
  uint8_t used;
  uint8_t padding1[3];
  int32_t valid;
  int32_t version;
  int32_t name[NAME_LENGTH];
  int32_t style;
  uint8_t slow;
  uint8_t padding2[3];
  int32_t control;
  int32_t formations[3];
};

// One Conquest save of "game.cnq", 636 bytes.
struct ConquestSave {
  uint8_t used;
  uint8_t padding1[3];
  int32_t valid;
  int32_t version;
  uint8_t lastUsed;
  uint8_t padding2[3];
  int32_t name[NAME_LENGTH];
  int32_t style;
  uint8_t slow;
  uint8_t padding3[3];
  int32_t control;
  int32_t formations[3];
  int32_t difficulty;
  int32_t stagesReached;  // highest stage that may be chosen, 1..5
  StageStartState stages[STAGE_SLOT_COUNT];
};

constexpr size_t SYSTEM_DATA_BYTES = 500;
constexpr size_t RANKING_ROW_BYTES = 44;
constexpr size_t RANKINGS_BYTES = RANKING_ROW_BYTES * RANKING_ROW_COUNT * DIFFICULTY_COUNT;  // 1936
constexpr size_t SETTING_SLOT_BYTES = 64;
constexpr size_t CONQUEST_SAVE_BYTES = 636;
constexpr size_t EARLIER_SYSTEM_BYTES = 48;

// The stored bytes of list entries that failed the range checks at load, by
// list index. Such an entry is empty in memory, so the menus offer it as
// unused, and its bytes go back to the file unchanged until the player
// stores a new entry in its place.
using KeptEntryImages = std::map<size_t, std::vector<uint8_t>>;

extern SystemData gSystemData;
extern RankingRow gRankings[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
extern std::vector<SettingSlot> gSettingSlots;
extern std::vector<ConquestSave> gConquestSaves;

// Start-up: system data defaults and "game.sys", then the other three files;
// also stamps the pad probe time.
void LoadSaveFiles();
void SaveSystemData();
void LoadRankings();
void SaveRankings();
// Returns the new row's position 0..10, or RANKING_NOT_PLACED; rewrites "game.rkg" either way.
int InsertRankingRow(RankingRow row, int difficulty);
void LoadSettingSlots();
void SaveSettingSlots();
void LoadConquestSaves();
void SaveConquestSaves();
// Whether the records in memory hold damaged entries that are shown empty
// and kept as they were read (a ranking row until the inserts move it off
// the list; a slot or save until the player stores over it).
bool HasDamagedRankingRows();
bool HasDamagedSettingSlots();
bool HasDamagedConquestSaves();
// Ten empty slots and saves and nothing kept: the lists before any file is read.
void EmptySaveLists();
// The save records as before any file is read: default system data and
// rankings, empty lists, and no file blocked from being written.
void ResetSaveData();
void ResetStageStartStates(StageStartState states[STAGE_SLOT_COUNT]);
void StoreConquestProgress();
void MarkConquestSaveLastUsed(int index);
// The earlier game's R-points, or -1.
int ReadEarlierRPoints();
bool ReadEarlierSystemFile(const std::wstring& path, uint8_t out[EARLIER_SYSTEM_BYTES]);

// Defaults of the system data: owned flags from the formation table.
void SetSystemDataDefaults(SystemData* data);
void SetDefaultRankings(RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT]);

// Byte images of the records, as stored.
std::vector<uint8_t> EncodeSystemData(const SystemData& data);
std::vector<uint8_t> EncodeRankings(const RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT]);
// An entry that is empty in memory and has kept bytes is written as kept.
std::vector<uint8_t> EncodeSettingSlots(const std::vector<SettingSlot>& slots, const KeptEntryImages& kept = {});
std::vector<uint8_t> EncodeConquestSaves(const std::vector<ConquestSave>& saves, const KeptEntryImages& kept = {});

// Readers from bytes. Each reads over what the record holds (a short image
// keeps the rest); values are taken as stored.
void DecodeSystemData(const uint8_t* bytes, size_t size, SystemData* data);
void DecodeRankings(const uint8_t* bytes, size_t size, RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT]);
// Whole records only (a trailing part is dropped), at most 100, then topped
// up with empty entries to 10. An entry that fails the range checks is read
// as empty and its bytes go to `kept` (when given).
void DecodeSettingSlots(const uint8_t* bytes, size_t size, std::vector<SettingSlot>* slots,
                        KeptEntryImages* kept = nullptr);
void DecodeConquestSaves(const uint8_t* bytes, size_t size, std::vector<ConquestSave>* saves,
                         KeptEntryImages* kept = nullptr);
// The 48 plain bytes of an earlier game's file image; false unless its
// length word is 48.
bool UnscrambleEarlierSystemImage(const uint8_t* bytes, size_t size, uint8_t out[EARLIER_SYSTEM_BYTES]);
// The R-points of an earlier game's file image, or -1.
int DecodeEarlierRPoints(const uint8_t* bytes, size_t size);

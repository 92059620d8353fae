// Loading and writing the four save files, the ranking insert and the
// Conquest progress.
#include "records/save_files.h"

#include <cstring>

#include "app/input.h"
#include "app/save_folder.h"
#include "app/start_settings.h"
#include "app/stored_file.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "records/damaged_records.h"
#include "records/record_ranges.h"
#include "records/replay_file.h"

namespace {

// One per file, with the notice told when a save of it fails.
StoredFile gSystemFile = {L"game.sys", "ANNOUNCE_SAVE_ERROR_SYSTEM", STORED_FILE_SOUND};
StoredFile gRankingFile = {L"game.rkg", "ANNOUNCE_SAVE_ERROR_RANKING", STORED_FILE_SOUND};
StoredFile gSlotFile = {L"game.slt", "ANNOUNCE_SAVE_ERROR_SLOT", STORED_FILE_SOUND};
StoredFile gConquestFile = {L"game.cnq", "ANNOUNCE_SAVE_ERROR_CONQUEST", STORED_FILE_SOUND};

// Stored bytes of setting slots read as empty because they were damaged, by zero-based index.
// LoadSettingSlots fills it, ForgetStoredOver prunes it before each save and EmptySaveLists
// empties it. HasDamagedSettingSlots is true while it holds any entry.
KeptEntryImages gKeptSlotImages;
// The same for Conquest saves, used by LoadConquestSaves, SaveConquestSaves and
// HasDamagedConquestSaves.
KeptEntryImages gKeptSaveImages;

// An entry in use in memory was stored over by the player (a damaged one
// loads as empty): its old bytes are no longer wanted.
template <class Entry>
void ForgetStoredOver(const std::vector<Entry>& list, KeptEntryImages* kept) {
  // Drops an index that lies past the list's end or whose entry is now in use. Without this, an
  // entry stored over and later emptied again would bring the old damaged bytes back, since the
  // encoder writes kept bytes for any empty entry. Example: with kept indices {3, 12}, ten entries
  // and entry 3 in use, both are dropped.
  for (auto it = kept->begin(); it != kept->end();) {
    if (it->first >= list.size() || list[it->first].used != 0) it = kept->erase(it);
    else ++it;
  }
}

// A file of one fixed-size record that is not that size.
void CheckRecordFileSize(StoredFile* file, uint64_t size, size_t written, const char* noticeKey) {
  // A file of exactly the expected size raises no notice; the caller decodes whatever bytes it got
  // either way.
  if (size == written) return;
  TellStoredFileDamaged(file, WrongSizeFault(size, written) + "; what it holds is read over the defaults", noticeKey);
}

// A list file that the game cannot have written: a part of an entry at its
// end, or more entries than the game keeps.
void CheckListFileSize(StoredFile* file, uint64_t size, size_t entryBytes, const char* entries,
                       const char* noticeKey) {
  const uint64_t most = entryBytes * SAVE_LIST_MAX_ENTRIES;
  const std::string held = std::to_string(size) + " bytes";
  // This check comes first, so a file that is both too long and ends in a part of an entry gets
  // only this notice.
  if (size > most) {
    TellStoredFileDamaged(file,
                          held + ", more than the " + std::to_string(SAVE_LIST_MAX_ENTRIES) + " " + entries +
                              " the game keeps; the first " + std::to_string(SAVE_LIST_MAX_ENTRIES) + " are read",
                          noticeKey);
  } else if (size % entryBytes != 0) {
    // Example: a slot file of 130 bytes holds two whole 64-byte slots and 2 stray bytes.
    TellStoredFileDamaged(file, held + ", not a whole number of " + entries + "; the whole ones are read",
                          noticeKey);
  }
}

// One line for each list entry read as empty because it is damaged.
void TellDamagedEntries(const StoredFile& file, const char* entry, const KeptEntryImages& kept) {
  // Kept indices are zero-based and the message counts from 1, so index 0 reads as entry 1.
  for (const auto& image : kept) {
    TellDamagedRecord("save", SaveFilePath(file.name),
                      std::string(entry) + " " + std::to_string(image.first + 1) +
                          " is damaged; it shows as empty and its data is kept");
  }
}

// Checks the rows as they stand in memory after decoding, so it must run after DecodeRankings.
// Rows that a short file did not reach are checked in their default form.
void TellDamagedRankingRows() {
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    for (int r = 0; r < RANKING_ROW_COUNT; ++r) {
      if (IsRankingRowInRange(gRankings[d][r])) continue;
      TellDamagedRecord("save", SaveFilePath(gRankingFile.name),
                        "row " + std::to_string(r + 1) + " of the rankings of difficulty " + std::to_string(d) +
                            " is damaged; it shows as an empty place and its data is kept");
    }
  }
}

void SaveBytes(StoredFile* file, const std::vector<uint8_t>& bytes) { SaveStoredFile(file, bytes.data(), bytes.size()); }

}  // namespace

// Defaults are set first because decoding only reads over them: fields that a short file does not
// reach keep their default values.
void LoadSaveFiles() {
  SetSystemDataDefaults(&gSystemData);
  gPadInput.lastProbeTime = GetMillisecondCount();
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  StoredRead result = LoadStoredFile(&gSystemFile, SYSTEM_DATA_BYTES, &bytes, &size);
  if (result == StoredRead::kLoaded) {
    CheckRecordFileSize(&gSystemFile, size, SYSTEM_DATA_BYTES, "ANNOUNCE_DAMAGED_SYSTEM_FILE");
    DecodeSystemData(bytes.data(), bytes.size(), &gSystemData);
  } else if (result == StoredRead::kMissing) {
    // Only a missing file is written out with defaults here. Any other failed read leaves the
    // defaults in memory and writes nothing.
    SaveSystemData();
  }
  LoadRankings();
  LoadSettingSlots();
  LoadConquestSaves();
}

void SaveSystemData() { SaveBytes(&gSystemFile, EncodeSystemData(gSystemData)); }

void LoadRankings() {
  // DecodeRankings stops at the file's end, so rows past it stay as set here. Example: a 440-byte
  // file fills rows 0..9 of difficulty 0 and leaves every other row at its default.
  SetDefaultRankings(gRankings);
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  StoredRead result = LoadStoredFile(&gRankingFile, RANKINGS_BYTES, &bytes, &size);
  if (result == StoredRead::kLoaded) {
    CheckRecordFileSize(&gRankingFile, size, RANKINGS_BYTES, "ANNOUNCE_DAMAGED_RANKING_FILE");
    DecodeRankings(bytes.data(), bytes.size(), gRankings);
    TellDamagedRankingRows();
  } else if (result == StoredRead::kMissing) {
    SaveRankings();
  }
}

void SaveRankings() { SaveBytes(&gRankingFile, EncodeRankings(gRankings)); }

// Finds the first row with a lower score, shifts it and the rows below it down by one, and writes
// the new row there; the old row 10 falls off. Example, with the default scores 100000 down to 0:
// 95000 lands at row 1, while 0 is not placed because no unsigned score is lower.
int InsertRankingRow(RankingRow row, int difficulty) {
  // An out-of-range difficulty returns here, before anything is saved.
  if (difficulty < 0 || difficulty >= DIFFICULTY_COUNT) return RANKING_NOT_PLACED;
  RankingRow* rows = gRankings[difficulty];
  int position = RANKING_NOT_PLACED;
  for (int r = 0; r < RANKING_ROW_COUNT; ++r) {
    if (rows[r].score < row.score) {  // an equal score stays ahead
      position = r;
      break;
    }
  }
  if (position != RANKING_NOT_PLACED) {
    for (int r = RANKING_ROW_COUNT - 1; r > position; --r) rows[r] = rows[r - 1];
    rows[position] = row;
  }
  // Saved even when the row was not placed.
  SaveRankings();
  return position;
}

// Decoding runs even when the load fails: with no bytes, the list comes out as ten empty slots
// with nothing kept.
void LoadSettingSlots() {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (LoadStoredFile(&gSlotFile, SETTING_SLOT_BYTES * SAVE_LIST_MAX_ENTRIES, &bytes, &size) == StoredRead::kLoaded) {
    CheckListFileSize(&gSlotFile, size, SETTING_SLOT_BYTES, "setting slots", "ANNOUNCE_DAMAGED_SLOT_FILE");
  }
  DecodeSettingSlots(bytes.data(), bytes.size(), &gSettingSlots, &gKeptSlotImages);
  TellDamagedEntries(gSlotFile, "setting slot", gKeptSlotImages);
}

void SaveSettingSlots() {
  ForgetStoredOver(gSettingSlots, &gKeptSlotImages);
  SaveBytes(&gSlotFile, EncodeSettingSlots(gSettingSlots, gKeptSlotImages));
}

void LoadConquestSaves() {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (LoadStoredFile(&gConquestFile, CONQUEST_SAVE_BYTES * SAVE_LIST_MAX_ENTRIES, &bytes, &size) ==
      StoredRead::kLoaded) {
    CheckListFileSize(&gConquestFile, size, CONQUEST_SAVE_BYTES, "Conquest saves", "ANNOUNCE_DAMAGED_SAVE_FILE");
  }
  DecodeConquestSaves(bytes.data(), bytes.size(), &gConquestSaves, &gKeptSaveImages);
  TellDamagedEntries(gConquestFile, "Conquest save", gKeptSaveImages);
}

void SaveConquestSaves() {
  ForgetStoredOver(gConquestSaves, &gKeptSaveImages);
  SaveBytes(&gConquestFile, EncodeConquestSaves(gConquestSaves, gKeptSaveImages));
}

void EmptySaveLists() {
  gSettingSlots.assign(SAVE_LIST_MIN_ENTRIES, SettingSlot{});
  gConquestSaves.assign(SAVE_LIST_MIN_ENTRIES, ConquestSave{});
  gKeptSlotImages.clear();
  gKeptSaveImages.clear();
}

// Ranking rows have no kept map, because a damaged row stays in the array itself. This scans every
// row; once inserts push a damaged row past row 10, it is gone.
bool HasDamagedRankingRows() {
  for (const auto& rows : gRankings) {
    for (const RankingRow& row : rows) {
      if (!IsRankingRowInRange(row)) return true;
    }
  }
  return false;
}

bool HasDamagedSettingSlots() { return !gKeptSlotImages.empty(); }

bool HasDamagedConquestSaves() { return !gKeptSaveImages.empty(); }

// Changes only memory and the four files' states; no file is written here.
void ResetSaveData() {
  ResetDamagedNotices();
  SetSystemDataDefaults(&gSystemData);
  SetDefaultRankings(gRankings);
  EmptySaveLists();
  for (StoredFile* file : {&gSystemFile, &gRankingFile, &gSlotFile, &gConquestFile}) file->state = STORED_FILE_SOUND;
}

void ResetStageStartStates(StageStartState states[STAGE_SLOT_COUNT]) {
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) {
    states[i] = StageStartState{};
    states[i].startLives = gStartSettings.startLives;
    states[i].startRbits = gStartSettings.startRbitCount;
  }
}

// Copies the run's header into the save chosen by gRunSettings.conquestSave and writes the file;
// an index outside the list does nothing. Before the LastStage cap, stagesReached ends as the
// highest cleared slot up to the current stage, plus one. Example: stageIndex 3 with slots 1 and 2
// cleared and slot 3 not cleared gives 3.
void StoreConquestProgress() {
  int index = gRunSettings.conquestSave;
  if (index < 0 || static_cast<size_t>(index) >= gConquestSaves.size()) return;
  ConquestSave& save = gConquestSaves[index];
  const ReplayHeader& run = gReplayHeader;
  save.used = 1;
  save.valid = run.valid;
  save.version = run.version;
  std::memcpy(save.name, run.name, sizeof(save.name));
  save.slow = run.slow;
  save.control = run.control;
  std::memcpy(save.formations, run.formations, sizeof(save.formations));
  save.difficulty = run.difficulty;
  save.stagesReached = 1;
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) {
    save.stages[i] = run.stages[i];
    if (i > gRun.stageIndex) {
      save.stages[i].cleared = 0;
    } else if (save.stages[i].cleared == 1) {
      save.stagesReached = i + 1;
    }
    if (save.stagesReached > LastStage()) save.stagesReached = LastStage();
  }
  MarkConquestSaveLastUsed(index);
  SaveConquestSaves();
}

// An index outside the list leaves every save's flag at 0.
void MarkConquestSaveLastUsed(int index) {
  for (ConquestSave& save : gConquestSaves) save.lastUsed = 0;
  if (index >= 0 && static_cast<size_t>(index) < gConquestSaves.size()) gConquestSaves[index].lastUsed = 1;
}

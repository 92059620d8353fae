// Loading and writing the four save files, the ranking insert and the
// Conquest progress.
#include "records/save_files.h"

#include <cerrno>
#include <cstring>

#include "app/input.h"
#include "app/save_folder.h"
#include "app/start_settings.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "records/damaged_records.h"
#include "records/record_ranges.h"
#include "records/replay_file.h"
#include "records/stored_file_io.h"

namespace {

// One per file: its name, the notice told when it cannot be written, and
// whether it exists but could not be read at start-up, so that the player's
// file is never replaced by the defaults in memory.
struct FileGuard {
  const wchar_t* name;
  const char* failureNotice;
  bool writeBlocked;
};
FileGuard gSystemGuard = {L"game.sys", "ANNOUNCE_SAVE_ERROR_SYSTEM", false};
FileGuard gRankingGuard = {L"game.rkg", "ANNOUNCE_SAVE_ERROR_RANKING", false};
FileGuard gSlotGuard = {L"game.slt", "ANNOUNCE_SAVE_ERROR_SLOT", false};
FileGuard gConquestGuard = {L"game.cnq", "ANNOUNCE_SAVE_ERROR_CONQUEST", false};

KeptEntryImages gKeptSlotImages;
KeptEntryImages gKeptSaveImages;

// An entry in use in memory was stored over by the player (a damaged one
// loads as empty): its old bytes are no longer wanted.
template <class Entry>
void ForgetStoredOver(const std::vector<Entry>& list, KeptEntryImages* kept) {
  for (auto it = kept->begin(); it != kept->end();) {
    if (it->first >= list.size() || list[it->first].used != 0) it = kept->erase(it);
    else ++it;
  }
}

// Every failed save is told; play goes on with the records in memory.
void SaveGuarded(const FileGuard& guard, const std::vector<uint8_t>& bytes) {
  const std::wstring path = SaveFilePath(guard.name);
  if (guard.writeBlocked) {
    TellWriteFailure(guard.failureNotice, path, KEPT_UNREADABLE_REASON);
  } else if (!WriteStoredFile(path, bytes)) {
    TellWriteFailure(guard.failureNotice, path, errno);
  }
}

// Reads a file for a loader: the bytes when it was read, nothing otherwise;
// an unreadable file blocks later writes of it.
StoredRead ReadGuarded(FileGuard* guard, size_t maxBytes, std::vector<uint8_t>* bytes) {
  StoredRead result = ReadStoredFile(SaveFilePath(guard->name), maxBytes, bytes);
  guard->writeBlocked = result == StoredRead::kUnreadable;
  if (guard->writeBlocked && !gSaveDir.empty()) {
    TellDamagedRecord("save", SaveFilePath(guard->name), "cannot be read; it is kept as it is");
  }
  return result;
}

// One line for each list entry read as empty because it is damaged.
void TellDamagedEntries(const FileGuard& guard, const char* entry, const KeptEntryImages& kept) {
  for (const auto& image : kept) {
    TellDamagedRecord("save", SaveFilePath(guard.name),
                      std::string(entry) + " " + std::to_string(image.first + 1) +
                          " is damaged; it shows as empty and its data is kept");
  }
}

void TellDamagedRankingRows() {
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    for (int r = 0; r < RANKING_ROW_COUNT; ++r) {
      if (IsRankingRowInRange(gRankings[d][r])) continue;
      TellDamagedRecord("save", SaveFilePath(gRankingGuard.name),
                        "row " + std::to_string(r + 1) + " of the rankings of difficulty " + std::to_string(d) +
                            " is damaged; it shows as an empty place and its data is kept");
    }
  }
}

}  // namespace

void LoadSaveFiles() {
  SetSystemDataDefaults(&gSystemData);
  gPadInput.lastProbeTime = GetMillisecondCount();
  std::vector<uint8_t> bytes;
  StoredRead result = ReadGuarded(&gSystemGuard, SYSTEM_DATA_BYTES, &bytes);
  if (result == StoredRead::kLoaded) {
    DecodeSystemData(bytes.data(), bytes.size(), &gSystemData);
  } else if (result == StoredRead::kMissing) {
    SaveSystemData();
  }
  LoadRankings();
  LoadSettingSlots();
  LoadConquestSaves();
}

void SaveSystemData() { SaveGuarded(gSystemGuard, EncodeSystemData(gSystemData)); }

void LoadRankings() {
  SetDefaultRankings(gRankings);
  std::vector<uint8_t> bytes;
  StoredRead result = ReadGuarded(&gRankingGuard, RANKINGS_BYTES, &bytes);
  if (result == StoredRead::kLoaded) {
    DecodeRankings(bytes.data(), bytes.size(), gRankings);
    TellDamagedRankingRows();
  } else if (result == StoredRead::kMissing) {
    SaveRankings();
  }
}

void SaveRankings() { SaveGuarded(gRankingGuard, EncodeRankings(gRankings)); }

int InsertRankingRow(RankingRow row, int difficulty) {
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
  SaveRankings();
  return position;
}

void LoadSettingSlots() {
  std::vector<uint8_t> bytes;
  ReadGuarded(&gSlotGuard, SETTING_SLOT_BYTES * SAVE_LIST_MAX_ENTRIES, &bytes);
  DecodeSettingSlots(bytes.data(), bytes.size(), &gSettingSlots, &gKeptSlotImages);
  TellDamagedEntries(gSlotGuard, "setting slot", gKeptSlotImages);
}

void SaveSettingSlots() {
  ForgetStoredOver(gSettingSlots, &gKeptSlotImages);
  SaveGuarded(gSlotGuard, EncodeSettingSlots(gSettingSlots, gKeptSlotImages));
}

void LoadConquestSaves() {
  std::vector<uint8_t> bytes;
  ReadGuarded(&gConquestGuard, CONQUEST_SAVE_BYTES * SAVE_LIST_MAX_ENTRIES, &bytes);
  DecodeConquestSaves(bytes.data(), bytes.size(), &gConquestSaves, &gKeptSaveImages);
  TellDamagedEntries(gConquestGuard, "Conquest save", gKeptSaveImages);
}

void SaveConquestSaves() {
  ForgetStoredOver(gConquestSaves, &gKeptSaveImages);
  SaveGuarded(gConquestGuard, EncodeConquestSaves(gConquestSaves, gKeptSaveImages));
}

void EmptySaveLists() {
  gSettingSlots.assign(SAVE_LIST_MIN_ENTRIES, SettingSlot{});
  gConquestSaves.assign(SAVE_LIST_MIN_ENTRIES, ConquestSave{});
  gKeptSlotImages.clear();
  gKeptSaveImages.clear();
}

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

void ResetSaveData() {
  ResetDamagedNotices();
  SetSystemDataDefaults(&gSystemData);
  SetDefaultRankings(gRankings);
  EmptySaveLists();
  for (FileGuard* guard : {&gSystemGuard, &gRankingGuard, &gSlotGuard, &gConquestGuard}) guard->writeBlocked = false;
}

void ResetStageStartStates(StageStartState states[STAGE_SLOT_COUNT]) {
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) {
    states[i] = StageStartState{};
    states[i].startLives = gStartSettings.startLives;
    states[i].startRbits = gStartSettings.startRbitCount;
  }
}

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
    if (i > gStageIndex) {
      save.stages[i].cleared = 0;
    } else if (save.stages[i].cleared == 1) {
      save.stagesReached = i + 1;
    }
    if (save.stagesReached > LastStage()) save.stagesReached = LastStage();
  }
  MarkConquestSaveLastUsed(index);
  SaveConquestSaves();
}

void MarkConquestSaveLastUsed(int index) {
  for (ConquestSave& save : gConquestSaves) save.lastUsed = 0;
  if (index >= 0 && static_cast<size_t>(index) < gConquestSaves.size()) gConquestSaves[index].lastUsed = 1;
}

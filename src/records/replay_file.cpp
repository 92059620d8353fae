// The replay file: header, input words and trailer; its free name, writing,
// loading and the playback input.
#include "records/replay_file.h"

#include <cstring>
#include <ctime>
#include <cwchar>

#include "app/config.h"
#include "platform/new_file.h"
#include "platform/paths.h"
#include "play/run_state.h"
#include "records/record_image.h"
#include "records/record_ranges.h"
#include "records/stored_file_io.h"

static_assert(offsetof(ReplayHeader, formations) == 48, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, slow) == 72, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, style) == 76, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, skipDialogue) == 80, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, wordCounts) == 84, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, stages) == 124, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, totalScore) == 684, "ReplayHeader layout");

namespace {

// Far beyond any run (an hour of one stage is 216000 words), small enough
// that a hostile file cannot exhaust memory.
constexpr size_t kMaxReplayFileBytes = 64u << 20;

bool IsRecordedSlot(int slot) { return slot >= 1 && slot <= LAST_STAGE; }

bool AreWordCountsPlayable(const ReplayHeader& header) {
  bool anyRecorded = false;
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    int32_t count = header.wordCounts[slot];
    if (count < 0 || (count > 0 && !IsRecordedSlot(slot))) return false;
    if (count > 0) {
      if (!IsStageStartInRange(header.stages[slot])) return false;
      anyRecorded = true;
    }
  }
  return anyRecorded;
}

}  // namespace

bool IsReplayHeaderPlayable(const ReplayHeader& header) {
  if (header.valid != 1 || header.version / 100 != REPLAY_VERSION / 100) return false;
  if (header.mode != MODE_ARCADE && header.mode != MODE_CONQUEST) return false;
  if (!IsDifficultyInRange(header.difficulty) || !IsStyleInRange(header.style) ||
      !IsControlInRange(header.control) || !IsFlagByte(header.slow) || !IsFlagByte(header.skipDialogue)) {
    return false;
  }
  for (int32_t id : header.formations) {
    if (!IsChoosableFormationId(id)) return false;
  }
  for (int32_t code : header.name) {
    if (!IsNameCodeInRange(code)) return false;
  }
  return AreWordCountsPlayable(header);
}

uint64_t ReplayWordBytes(const ReplayHeader& header) {
  uint64_t bytes = 0;
  for (int32_t count : header.wordCounts) bytes += count > 0 ? 2u * static_cast<uint64_t>(count) : 0;
  return bytes;
}

std::vector<uint8_t> EncodeReplayHeader(const ReplayHeader& header) {
  ReplayHeader stored = header;
  ZeroPadding(stored.padding1);
  ZeroPadding(stored.padding2);
  for (StageStartState& stage : stored.stages) ZeroPadding(stage.padding);
  std::vector<uint8_t> bytes;
  AppendRecordImage(stored, &bytes);
  return bytes;
}

bool DecodeReplayHeader(const uint8_t* bytes, size_t size, ReplayHeader* header) {
  if (size < REPLAY_HEADER_BYTES) return false;
  OverlayRecordImage(bytes, REPLAY_HEADER_BYTES, header);
  return true;
}

std::vector<uint8_t> EncodeReplayBody(const ReplayHeader& header, const ReplayInputLists& lists) {
  std::vector<uint8_t> bytes = EncodeReplayHeader(header);
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    const std::vector<uint16_t>& words = lists[slot];
    for (int32_t i = 0; i < header.wordCounts[slot]; ++i) {
      // A count beyond the list would be a run-record fault; the missing
      // words play as "no input", which is what playback reads past the end.
      uint16_t word = static_cast<size_t>(i) < words.size() ? words[i] : 0;
      bytes.push_back(static_cast<uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
  }
  return bytes;
}

bool DecodeReplayFile(const uint8_t* bytes, size_t size, ReplayHeader* header, ReplayInputLists* lists) {
  ReplayHeader read{};
  if (!DecodeReplayHeader(bytes, size, &read) || !IsReplayHeaderPlayable(read)) return false;
  if (ReplayWordBytes(read) > size - REPLAY_HEADER_BYTES) return false;
  *header = read;
  const uint8_t* cursor = bytes + REPLAY_HEADER_BYTES;
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    std::vector<uint16_t>& words = (*lists)[slot];
    words.assign(static_cast<size_t>(read.wordCounts[slot]), 0);
    for (uint16_t& word : words) {
      word = static_cast<uint16_t>(cursor[0] | (cursor[1] << 8));
      cursor += 2;
    }
  }
  return true;
}

uint16_t GetReplayInputWord() {
  if (gStageIndex < 0 || gStageIndex >= STAGE_SLOT_COUNT || gStageFrame < 0) return 0;
  const std::vector<uint16_t>& words = gReplayInput[gStageIndex];
  return static_cast<size_t>(gStageFrame) < words.size() ? words[gStageFrame] : 0;
}

int FindFreeReplayName(wchar_t path[REPLAY_PATH_CAPACITY]) {
  for (int n = 0; n < REPLAY_NUMBER_COUNT; ++n) {
    wchar_t candidate[REPLAY_PATH_CAPACITY];
    int length = std::swprintf(candidate, REPLAY_PATH_CAPACITY, L"%ls\\replay\\zuli2_%03d.rpl", gSaveDir.c_str(), n);
    // A save folder too long for the name leaves no replay rather than a cut path.
    if (gSaveDir.empty() || length < 0 || length >= REPLAY_PATH_CAPACITY) return -1;
    if (!FileExists(candidate)) {
      std::wmemcpy(path, candidate, static_cast<size_t>(length) + 1);
      return n;
    }
  }
  return -1;
}

bool WriteReplayRecord(const wchar_t* path, ReplayHeader* header, const ReplayInputLists& lists) {
  if (!path || !*path) return false;
  std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local) {
    header->year = local->tm_year + 1900;
    header->month = local->tm_mon + 1;
    header->day = local->tm_mday;
  }
  uint32_t total = 0;  // 32-bit sum, wrapping as the stored int does
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    if (header->wordCounts[slot] < 0) header->wordCounts[slot] = 0;
    if (header->wordCounts[slot] > 0) total += static_cast<uint32_t>(header->stages[slot].score);
  }
  header->totalScore = static_cast<int32_t>(total);
  std::vector<uint8_t> bytes = EncodeReplayBody(*header, lists);
  std::string trailer = BuildReplayTrailer(*header, local ? std::asctime(local) : "\n");
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  return WriteNewFile(path, bytes.data(), bytes.size());
}

bool WriteReplayFile(const wchar_t* path, ReplayHeader* header) {
  return WriteReplayRecord(path, header, gReplayInput);
}

bool SaveStageReplay(const wchar_t* path, const ReplayHeader* header, int slot) {
  if (slot < 0 || slot >= STAGE_SLOT_COUNT) return false;
  ReplayHeader copy = *header;
  ReplayInputLists lists;
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) {
    if (i == slot) {
      lists[i] = gReplayInput[i];
    } else {
      copy.wordCounts[i] = 0;
    }
  }
  return WriteReplayRecord(path, &copy, lists);
}

bool LoadReplayFile(const wchar_t* path) {
  std::vector<uint8_t> bytes;
  if (!path || ReadStoredFile(path, kMaxReplayFileBytes, &bytes) != StoredRead::kLoaded) return false;
  ReplayHeader header{};
  ReplayInputLists lists;
  if (!DecodeReplayFile(bytes.data(), bytes.size(), &header, &lists)) return false;
  gReplayHeader = header;
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) gReplayInput[slot].swap(lists[slot]);
  return true;
}

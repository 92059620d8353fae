// The replay file: header, input words and trailer; its free name, writing,
// loading and the playback input.
#include "records/replay_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "app/announce.h"
#include "app/save_folder.h"
#include "app/stored_file.h"
#include "platform/kit.h"
#include "platform/new_file.h"
#include "platform/paths.h"
#include "play/run_state.h"

namespace {

// Far beyond any run (an hour of one stage is 216000 words), small enough
// that a hostile file cannot exhaust memory.
constexpr size_t kMaxReplayFileBytes = 64u << 20;

}  // namespace

uint16_t GetReplayInputWord() {
  if (gRun.stageIndex < 0 || gRun.stageIndex >= STAGE_SLOT_COUNT || gStage.stageFrame < 0) return 0;
  const std::vector<uint16_t>& words = gReplayInput[gRun.stageIndex];
  return static_cast<size_t>(gStage.stageFrame) < words.size() ? words[gStage.stageFrame] : 0;
}

int FindFreeReplayName(wchar_t path[REPLAY_PATH_CAPACITY], int from) {
  for (int n = from < 0 ? 0 : from; n < REPLAY_NUMBER_COUNT; ++n) {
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

std::vector<uint8_t> BuildReplayFileBytes(ReplayHeader* header, const ReplayInputLists& lists,
                                          const std::tm* writeTime) {
  if (writeTime) {
    header->year = writeTime->tm_year + 1900;
    header->month = writeTime->tm_mon + 1;
    header->day = writeTime->tm_mday;
  }
  uint32_t total = 0;  // 32-bit sum, wrapping as the stored int does
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    if (header->wordCounts[slot] < 0) header->wordCounts[slot] = 0;
    if (header->wordCounts[slot] > 0) total += static_cast<uint32_t>(header->stages[slot].score);
  }
  header->totalScore = static_cast<int32_t>(total);
  std::vector<uint8_t> bytes = EncodeReplayBody(*header, lists);
  std::string trailer = BuildReplayTrailer(*header, writeTime ? std::asctime(writeTime) : "\n");
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  return bytes;
}

bool WriteReplayRecord(const wchar_t* path, ReplayHeader* header, const ReplayInputLists& lists) {
  if (!path || !*path) {
    errno = ENOENT;
    return false;
  }
  const std::tm now = GetLocalTime();
  const std::vector<uint8_t> bytes = BuildReplayFileBytes(header, lists, &now);
  return WriteNewFile(path, bytes.data(), bytes.size());
}

bool WriteReplayFile(const wchar_t* path, ReplayHeader* header) {
  return WriteReplayRecord(path, header, gReplayInput);
}

bool SaveStageReplay(const wchar_t* path, const ReplayHeader* header, int slot) {
  if (slot < 0 || slot >= STAGE_SLOT_COUNT) {
    errno = EINVAL;
    return false;
  }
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

int SaveRequestedReplay(bool oneStage, int slot) {
  if (gSaveDir.empty()) {  // no home folder: there is no replay folder, not a full one
    TellWriteFailure("ANNOUNCE_SAVE_ERROR_REPLAY", L"", ENOENT, SaveAskedBy::kPlayer);
    return -1;
  }
  // A name taken between the search and the write (by another program, a
  // copied file, a link that points nowhere) sends the replay on to the next
  // free number.
  int next = 0;
  for (;;) {
    wchar_t path[REPLAY_PATH_CAPACITY] = {};
    const int number = FindFreeReplayName(path, next);
    if (number < 0) {
      // The notice's own text says why.
      TellWriteFailure("ANNOUNCE_SAVE_ERROR_REPLAY_FULL", SaveFilePath(REPLAY_FOLDER),
                       "every replay name from zuli2_000 to zuli2_999 is taken", "", SaveAskedBy::kPlayer);
      return -1;
    }
    const bool written = oneStage ? SaveStageReplay(path, &gReplayHeader, slot) : WriteReplayFile(path, &gReplayHeader);
    if (written) {
      AnnounceParams digits{};
      SetAnnounceDigits(&digits, number, 3);
      ShowNotice("ANNOUNCE_RESULT_REPLAY", &digits);
      return number;
    }
    if (errno != EEXIST) {
      TellWriteFailure("ANNOUNCE_SAVE_ERROR_REPLAY", path, errno, SaveAskedBy::kPlayer);
      return -1;
    }
    next = number + 1;
  }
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

// The replay file's bytes: the header image, the input words, and the checks
// a file must pass before its header or words reach the game.
#include <cstddef>

#include "records/record_image.h"
#include "records/record_ranges.h"
#include "records/replay_file.h"

// The offsets follow from 4-byte fields: 4 + 4 + 28 for a seven-code name + 12 for the date gives
// 48, and ten word counts from 84 end at 124. Ten stage records then fill the 560 bytes up to 684,
// 56 bytes each.
static_assert(offsetof(ReplayHeader, formations) == 48, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, slow) == 72, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, style) == 76, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, skipDialogue) == 80, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, wordCounts) == 84, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, stages) == 124, "ReplayHeader layout");
static_assert(offsetof(ReplayHeader, totalScore) == 684, "ReplayHeader layout");

namespace {

// Slot 0 is never a recorded stage; only slots 1 through LastStage() can carry words.
bool IsRecordedSlot(int slot) { return slot >= 1 && slot <= LastStage(); }

// Refuses a negative count in any slot and a positive count outside the recorded slots. Start
// values are checked only for slots that have words, and a header with every count at zero is
// refused.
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
  // The version is compared by hundreds, so any value from 1300 to 1399 passes, for example 1350 /
  // 100 = 13.
  if (header.valid != 1 || header.version / 100 != REPLAY_VERSION / 100) return false;
  if (header.mode != MODE_ARCADE && header.mode != MODE_CONQUEST) return false;
  if (!IsDifficultyInRange(header.difficulty) || !IsStyleInRange(header.style) || !IsControlInRange(header.control) ||
      !IsFlagByte(header.slow) || !IsFlagByte(header.skipDialogue)) {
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

// Sums in 64 bits so that ten counts near INT32_MAX, each doubled, cannot overflow; negative
// counts add nothing.
uint64_t ReplayWordBytes(const ReplayHeader& header) {
  uint64_t bytes = 0;
  for (int32_t count : header.wordCounts) bytes += count > 0 ? 2u * static_cast<uint64_t>(count) : 0;
  return bytes;
}

std::vector<uint8_t> EncodeReplayHeader(const ReplayHeader& header) {
  // A copy is taken so the padding can be zeroed without changing the caller's header; equal
  // headers then give equal bytes.
  ReplayHeader stored = header;
  ZeroPadding(stored.padding1);
  ZeroPadding(stored.padding2);
  for (StageStartState& stage : stored.stages) ZeroPadding(stage.padding);
  std::vector<uint8_t> bytes;
  AppendRecordImage(stored, &bytes);
  return bytes;
}

bool DecodeReplayHeader(const uint8_t* bytes, size_t size, ReplayHeader* header) {
  // Only the length is checked here; the fields are not validated, and any bytes past 688 are
  // ignored.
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
      // Low byte first: the word 0x1234 is stored as 0x34, 0x12.
      bytes.push_back(static_cast<uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
  }
  return bytes;
}

bool DecodeReplayFile(const uint8_t* bytes, size_t size, ReplayHeader* header, ReplayInputLists* lists) {
  ReplayHeader read{};
  // Decodes into a local header, so a refused file leaves the caller's header and lists untouched.
  if (!DecodeReplayHeader(bytes, size, &read) || !IsReplayHeaderPlayable(read)) return false;
  // The size is at least 688 here, so the subtraction cannot wrap.
  if (ReplayWordBytes(read) > size - REPLAY_HEADER_BYTES) return false;
  *header = read;
  const uint8_t* cursor = bytes + REPLAY_HEADER_BYTES;
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    std::vector<uint16_t>& words = (*lists)[slot];
    // The playable check has made every count non-negative; a slot with a count of zero becomes an
    // empty list, which removes any old words.
    words.assign(static_cast<size_t>(read.wordCounts[slot]), 0);
    for (uint16_t& word : words) {
      word = static_cast<uint16_t>(cursor[0] | (cursor[1] << 8));
      cursor += 2;
    }
  }
  // Bytes after the last word, such as the text trailer, are not read.
  return true;
}

// Byte images of the four save files. List entries that fail the range
// checks are read as empty and their bytes kept to be written back.
#include <cstddef>
#include <cstring>

#include "records/formation_facts.h"
#include "records/record_image.h"
#include "records/record_ranges.h"
#include "records/save_files.h"

static_assert(offsetof(SystemData, ownedFormations) == 40, "SystemData layout");
static_assert(offsetof(SystemData, trophyEarned) == 90, "SystemData layout");
static_assert(offsetof(SystemData, trophyAnnounced) == 290, "SystemData layout");
static_assert(offsetof(SystemData, rPoints) == 492, "SystemData layout");
static_assert(offsetof(SystemData, maniacUnlocked) == 497, "SystemData layout");
static_assert(offsetof(RankingRow, score) == 28, "RankingRow layout");
static_assert(offsetof(SettingSlot, name) == 12, "SettingSlot layout");
static_assert(offsetof(SettingSlot, slow) == 44, "SettingSlot layout");
static_assert(offsetof(SettingSlot, formations) == 52, "SettingSlot layout");
static_assert(offsetof(ConquestSave, lastUsed) == 12, "ConquestSave layout");
static_assert(offsetof(ConquestSave, name) == 16, "ConquestSave layout");
static_assert(offsetof(ConquestSave, slow) == 48, "ConquestSave layout");
static_assert(offsetof(ConquestSave, difficulty) == 68, "ConquestSave layout");
static_assert(offsetof(ConquestSave, stages) == 76, "ConquestSave layout");
static_assert(offsetof(StageStartState, cleared) == 52, "StageStartState layout");

namespace {

const int32_t kDefaultRankingName[NAME_LENGTH] = {13, 14, 50, 13, 0, 12, 4};  // "NO NAME"
const int32_t kDefaultRankingFormations[3] = {1, 2, 4};

void ZeroStagePadding(StageStartState* stages) {
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) ZeroPadding(stages[i].padding);
}

SettingSlot StoredForm(SettingSlot slot) {
  ZeroPadding(slot.padding1);
  ZeroPadding(slot.padding2);
  return slot;
}

ConquestSave StoredForm(ConquestSave save) {
  ZeroPadding(save.padding1);
  ZeroPadding(save.padding2);
  ZeroPadding(save.padding3);
  ZeroStagePadding(save.stages);
  return save;
}

// Whole records one after another, at most SAVE_LIST_MAX_ENTRIES, then
// empty entries up to SAVE_LIST_MIN_ENTRIES. A damaged entry is not mended:
// mending would rewrite the player's name and choices with guesses. It reads
// as empty and its bytes are kept to be written back as they came.
template <class Entry, class IsSound>
void DecodeEntryList(const uint8_t* bytes, size_t size, std::vector<Entry>* list, KeptEntryImages* kept,
                     IsSound isSound) {
  list->clear();
  if (kept) kept->clear();
  size_t whole = size / sizeof(Entry);
  if (whole > static_cast<size_t>(SAVE_LIST_MAX_ENTRIES)) whole = SAVE_LIST_MAX_ENTRIES;
  for (size_t i = 0; i < whole; ++i) {
    const uint8_t* image = bytes + i * sizeof(Entry);
    Entry entry{};
    OverlayRecordImage(image, sizeof(Entry), &entry);
    if (isSound(entry)) {
      list->push_back(StoredForm(entry));
      continue;
    }
    if (kept) (*kept)[i].assign(image, image + sizeof(Entry));
    list->push_back(Entry{});
  }
  while (list->size() < static_cast<size_t>(SAVE_LIST_MIN_ENTRIES)) list->push_back(Entry{});
}

template <class Entry>
std::vector<uint8_t> EncodeEntryList(const std::vector<Entry>& list, const KeptEntryImages& kept) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < list.size(); ++i) {
    auto image = kept.find(i);
    if (list[i].used == 0 && image != kept.end() && image->second.size() == sizeof(Entry)) {
      bytes.insert(bytes.end(), image->second.begin(), image->second.end());
    } else {
      AppendRecordImage(StoredForm(list[i]), &bytes);
    }
  }
  return bytes;
}

}  // namespace

void SetSystemDataDefaults(SystemData* data) {
  std::memset(data, 0, sizeof(*data));
  for (int id = 0; id < FORMATION_ID_COUNT; ++id) {
    data->ownedFormations[id] = IsFormationDefined(id) && FormationPrice(id) == 0 ? 1 : 0;
  }
}

void SetDefaultRankings(RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT]) {
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    for (int r = 0; r < RANKING_ROW_COUNT; ++r) {
      RankingRow& row = rows[d][r];
      std::memcpy(row.name, kDefaultRankingName, sizeof(row.name));
      row.score = static_cast<uint32_t>((10 - r) * 10000);
      std::memcpy(row.formations, kDefaultRankingFormations, sizeof(row.formations));
    }
  }
}

std::vector<uint8_t> EncodeSystemData(const SystemData& data) {
  SystemData stored = data;
  ZeroPadding(stored.padding1);
  ZeroPadding(stored.padding2);
  std::vector<uint8_t> bytes;
  AppendRecordImage(stored, &bytes);
  return bytes;
}

void DecodeSystemData(const uint8_t* bytes, size_t size, SystemData* data) {
  OverlayRecordImage(bytes, size, data);
  ZeroPadding(data->padding1);
  ZeroPadding(data->padding2);
}

std::vector<uint8_t> EncodeRankings(const RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT]) {
  std::vector<uint8_t> bytes;
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    for (int r = 0; r < RANKING_ROW_COUNT; ++r) AppendRecordImage(rows[d][r], &bytes);
  }
  return bytes;
}

void DecodeRankings(const uint8_t* bytes, size_t size, RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT]) {
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    for (int r = 0; r < RANKING_ROW_COUNT; ++r) {
      size_t offset = (static_cast<size_t>(d) * RANKING_ROW_COUNT + r) * RANKING_ROW_BYTES;
      if (offset >= size) return;  // rows past the end keep what they held
      // A damaged row stays as stored: the rankings page shows it as an
      // empty place, and only the insert moves it.
      OverlayRecordImage(bytes + offset, size - offset, &rows[d][r]);
    }
  }
}

std::vector<uint8_t> EncodeSettingSlots(const std::vector<SettingSlot>& slots, const KeptEntryImages& kept) {
  return EncodeEntryList(slots, kept);
}

std::vector<uint8_t> EncodeConquestSaves(const std::vector<ConquestSave>& saves, const KeptEntryImages& kept) {
  return EncodeEntryList(saves, kept);
}

void DecodeSettingSlots(const uint8_t* bytes, size_t size, std::vector<SettingSlot>* slots, KeptEntryImages* kept) {
  DecodeEntryList(bytes, size, slots, kept, IsSettingSlotSound);
}

void DecodeConquestSaves(const uint8_t* bytes, size_t size, std::vector<ConquestSave>* saves, KeptEntryImages* kept) {
  DecodeEntryList(bytes, size, saves, kept, IsConquestSaveSound);
}

// The earlier game's "system.dat": a length word of 48, then 48 bytes each
// stored with its nibbles swapped after an XOR with a position byte.
namespace {

constexpr int32_t kEarlierLengthWord = 48;
// Where the earlier game's position byte starts; it grows by one per byte.
constexpr uint8_t kScramblerStart = 0x4B;
constexpr size_t kEarlierPointsOffset = 40;

uint8_t UnscrambleByte(uint8_t stored, size_t position) {
  uint8_t swapped = static_cast<uint8_t>((stored << 4) | (stored >> 4));
  return static_cast<uint8_t>(swapped ^ static_cast<uint8_t>(kScramblerStart + position));
}

}  // namespace

bool UnscrambleEarlierSystemImage(const uint8_t* bytes, size_t size, uint8_t out[EARLIER_SYSTEM_BYTES]) {
  int32_t length = 0;  // a file shorter than the word reads as 0
  if (size >= 4) std::memcpy(&length, bytes, 4);
  if (length != kEarlierLengthWord) return false;
  for (size_t i = 0; i < EARLIER_SYSTEM_BYTES; ++i) {
    uint8_t stored = 4 + i < size ? bytes[4 + i] : 0xFF;  // past the end reads as 0xFF
    out[i] = UnscrambleByte(stored, i);
  }
  return true;
}

int DecodeEarlierRPoints(const uint8_t* bytes, size_t size) {
  uint8_t plain[EARLIER_SYSTEM_BYTES];
  if (!UnscrambleEarlierSystemImage(bytes, size, plain)) return -1;
  int32_t points;
  std::memcpy(&points, plain + kEarlierPointsOffset, 4);
  return points;
}

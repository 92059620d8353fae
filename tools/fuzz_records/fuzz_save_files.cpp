// One reader of the four save files per build (FUZZ_SYSTEM, FUZZ_RANKINGS,
// FUZZ_SLOTS, FUZZ_CONQUEST, FUZZ_EARLIER): whatever the bytes, the slots and
// saves in memory are in range, writing back gives the whole records read
// byte for byte where they were damaged, and reading again gives the same.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "records/record_ranges.h"
#include "records/save_files.h"
#include "stages/stage_registry.h"

namespace {

// Fails the run unless the shared range test accepts this stage start state.
void CheckStageStart(const StageStartState& state) { FUZZ_CHECK(IsStageStartInRange(state)); }

// A slot whose used flag is 0 is not checked further, so its other fields may hold anything; a
// used slot needs every name code, its style, control, slow flag and every formation id in range.
void CheckSlot(const SettingSlot& slot) {
  FUZZ_CHECK(slot.used <= 1);
  if (!slot.used) return;
  for (int32_t code : slot.name) FUZZ_CHECK(IsNameCodeInRange(code));
  FUZZ_CHECK(IsStyleInRange(slot.style));
  FUZZ_CHECK(IsControlInRange(slot.control));
  FUZZ_CHECK(slot.slow <= 1);
  for (int32_t id : slot.formations) FUZZ_CHECK(IsChoosableFormationId(id));
}

void CheckSave(const ConquestSave& save) {
  FUZZ_CHECK(save.used <= 1);
  if (!save.used) return;
  for (int32_t code : save.name) FUZZ_CHECK(IsNameCodeInRange(code));
  FUZZ_CHECK(IsStyleInRange(save.style));
  FUZZ_CHECK(IsControlInRange(save.control));
  FUZZ_CHECK(IsDifficultyInRange(save.difficulty));
  // LastStage() comes from the stage registry, so this bound holds only once InstallStages has
  // run, as the FUZZ_CONQUEST branch does first.
  FUZZ_CHECK(save.stagesReached >= 1 && save.stagesReached <= LastStage());
  for (int32_t id : save.formations) FUZZ_CHECK(IsChoosableFormationId(id));
  for (const StageStartState& stage : save.stages) CheckStageStart(stage);
}

template <class Entry>
void CheckList(const std::vector<Entry>& list, size_t inputSize, size_t entryBytes) {
  FUZZ_CHECK(list.size() >= SAVE_LIST_MIN_ENTRIES && list.size() <= SAVE_LIST_MAX_ENTRIES);
  // The list length follows the count of whole entries in the input, held to 10..100: 250 bytes of
  // 24-byte entries give 10; an empty input also gives 10; 3000 whole entries give 100.
  size_t whole = inputSize / entryBytes;
  FUZZ_CHECK(list.size() == (whole < 10 ? 10 : (whole > 100 ? 100 : whole)));
}

// Damaged entries go back byte for byte; the rest survive a second round.
template <class Entry, class Decode, class Encode, class Check>
void CheckListRoundTrip(const uint8_t* data, size_t size, Decode decode, Encode encode, Check check) {
  std::vector<Entry> list;
  KeptEntryImages kept;
  // The decoder reports damaged entries in kept, each by its entry index in first.
  decode(data, size, &list, &kept);
  CheckList(list, size, sizeof(Entry));
  for (const Entry& entry : list) check(entry);
  std::vector<uint8_t> bytes = encode(list, kept);
  for (const auto& image : kept) {
    // An entry starts at index times entry size in both buffers: index 3 of a 40-byte entry starts
    // at byte 120.
    const size_t at = image.first * sizeof(Entry);
    FUZZ_CHECK(std::memcmp(bytes.data() + at, data + at, sizeof(Entry)) == 0);
  }
  std::vector<Entry> again;
  KeptEntryImages keptAgain;
  // A second decode and encode must give the same bytes, so one round leaves the records stable.
  decode(bytes.data(), bytes.size(), &again, &keptAgain);
  FUZZ_CHECK(encode(again, keptAgain) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(FUZZ_SYSTEM)
  SystemData data1;
  SetSystemDataDefaults(&data1);
  // Defaults are set before each decode, so both decodes start alike and a field the decoder
  // leaves alone encodes the same both times.
  DecodeSystemData(data, size, &data1);
  std::vector<uint8_t> bytes = EncodeSystemData(data1);
  FUZZ_CHECK(bytes.size() == SYSTEM_DATA_BYTES);
  SystemData data2;
  SetSystemDataDefaults(&data2);
  DecodeSystemData(bytes.data(), bytes.size(), &data2);
  FUZZ_CHECK(EncodeSystemData(data2) == bytes);
#elif defined(FUZZ_RANKINGS)
  static RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
  SetDefaultRankings(rows);
  DecodeRankings(data, size, rows);
  std::vector<uint8_t> bytes = EncodeRankings(rows);
  FUZZ_CHECK(bytes.size() == RANKINGS_BYTES);
  // Every input byte up to the file size must come back unchanged.
  FUZZ_CHECK(std::memcmp(bytes.data(), data, size < RANKINGS_BYTES ? size : RANKINGS_BYTES) == 0);
  static RankingRow again[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
  DecodeRankings(bytes.data(), bytes.size(), again);
  FUZZ_CHECK(EncodeRankings(again) == bytes);
#elif defined(FUZZ_SLOTS)
  CheckListRoundTrip<SettingSlot>(data, size, DecodeSettingSlots, EncodeSettingSlots, CheckSlot);
#elif defined(FUZZ_CONQUEST)
  // A save may reach the registry's last stage, as in the game.
  static const bool stagesInstalled = (InstallStages(), true);
  (void)stagesInstalled;
  CheckListRoundTrip<ConquestSave>(data, size, DecodeConquestSaves, EncodeConquestSaves, CheckSave);
#elif defined(FUZZ_EARLIER)
  int points = DecodeEarlierRPoints(data, size);
  int32_t length = 0;
  // An input shorter than 4 bytes leaves length at 0, so it must also give -1; longer ones read
  // the first four bytes in host byte order.
  if (size >= 4) std::memcpy(&length, data, 4);
  if (length != 48) FUZZ_CHECK(points == -1);
#else
#error "choose the save file to fuzz"
#endif
  return 0;
}

// The replay reader: a file it accepts has a header the game can play and
// exactly the words its counts promise, and writing it again gives a file
// that reads back the same.
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "records/replay_file.h"
#include "stages/stage_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A replay may hold the words of the registry's stages, as in the game.
  static const bool stagesInstalled = (InstallStages(), true);
  (void)stagesInstalled;
  ReplayHeader header{};
  ReplayInputLists lists;
  if (!DecodeReplayFile(data, size, &header, &lists)) return 0;
  FUZZ_CHECK(IsReplayHeaderPlayable(header));
  uint64_t words = 0;
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    FUZZ_CHECK(lists[slot].size() == static_cast<size_t>(header.wordCounts[slot]));
    words += lists[slot].size();
  }
  FUZZ_CHECK(REPLAY_HEADER_BYTES + 2 * words <= size);
  std::vector<uint8_t> body = EncodeReplayBody(header, lists);
  FUZZ_CHECK(body.size() == REPLAY_HEADER_BYTES + 2 * words);
  ReplayHeader again{};
  ReplayInputLists againLists;
  FUZZ_CHECK(DecodeReplayFile(body.data(), body.size(), &again, &againLists));
  FUZZ_CHECK(EncodeReplayBody(again, againLists) == body);
  return 0;
}

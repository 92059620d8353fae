/*
 * Times replay work in a temporary save folder that Folder sets up once for the whole run. It
 * measures decoding and writing plus reloading one long five-stage replay, listing a folder of a
 * hundred one-stage replays, and loading the save files when their lists are full or saving system
 * data. Every benchmark calls Folder first, so the folder and gSaveDir exist before any replay or
 * save call.
 */
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/save_folder.h"
#include "app/start_settings.h"
#include "platform/headless/headless_backend.h"
#include "play/formations.h"
#include "records/replay_file.h"
#include "records/replay_list.h"
#include "records/save_files.h"
#include "support/temp_folder.h"

namespace {

// Twelve minutes of play in each of the five stages.
constexpr int kWordsPerStage = 60 * 60 * 12;

struct Setting {
  // Installs the headless backends, points gSaveDir at the temporary folder and creates its replay
  // subfolder, which every replay path below relies on.
  Setting() {
    InstallHeadlessBackends();
    gSaveDir = folder.WidePath();
    mkdir((folder.Path() + "/replay").c_str(), 0755);
    ResetStartSettings();
  }
  TempFolder folder;
};

Setting& Folder() {
  static Setting setting;
  return setting;
}

ReplayHeader LongRun(ReplayInputLists* lists) {
  ReplayHeader header{};
  header.valid = 1;
  header.version = REPLAY_VERSION;
  header.mode = MODE_ARCADE;
  header.difficulty = DIFFICULTY_HARD;
  header.style = STYLE_ORTHODOX;
  header.formations[0] = 1;
  header.formations[1] = 2;
  header.formations[2] = 4;
  ResetStageStartStates(header.stages);
  for (int slot = 1; slot <= 5; ++slot) {
    (*lists)[slot].resize(kWordsPerStage);
    // The product wraps in 32 unsigned bits and the shift keeps the top 12, so each word lies in
    // 0..4095. For example, i = 1 gives 2531.
    for (int i = 0; i < kWordsPerStage; ++i) (*lists)[slot][i] = static_cast<uint16_t>(i * 2654435761u >> 20);
    // Only slots 1 to 5 are filled, each with 43,200 words (60 × 60 × 12).
    header.wordCounts[slot] = kWordsPerStage;
  }
  return header;
}

void BM_DecodeLongReplay(benchmark::State& state) {
  Folder();
  ReplayInputLists lists;
  ReplayHeader header = LongRun(&lists);
  std::vector<uint8_t> bytes = EncodeReplayBody(header, lists);
  for (auto _ : state) {
    ReplayHeader read{};
    ReplayInputLists readLists;
    benchmark::DoNotOptimize(DecodeReplayFile(bytes.data(), bytes.size(), &read, &readLists));
  }
  // The bytes processed are the iteration count times the encoded size, which yields a throughput
  // figure.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLongReplay)->Unit(benchmark::kMillisecond);

void BM_WriteAndLoadLongReplay(benchmark::State& state) {
  Folder();
  ReplayInputLists lists;
  ReplayHeader header = LongRun(&lists);
  std::wstring path = gSaveDir + L"\\replay\\bench.rpl";
  std::string file = Folder().folder.Path() + "/replay/bench.rpl";
  for (auto _ : state) {
    // The file is removed before each write so that every round starts without it, and it is
    // removed once more after the loop.
    std::remove(file.c_str());
    benchmark::DoNotOptimize(WriteReplayRecord(path.c_str(), &header, lists));
    benchmark::DoNotOptimize(LoadReplayFile(path.c_str()));
  }
  std::remove(file.c_str());
}
BENCHMARK(BM_WriteAndLoadLongReplay)->Unit(benchmark::kMillisecond);

void BM_ListHundredReplays(benchmark::State& state) {
  Folder();
  ReplayInputLists lists;
  ReplayHeader header = LongRun(&lists);
  // Emptying slots 2 to 5 leaves each listed replay one stage long.
  for (int slot = 2; slot <= 5; ++slot) header.wordCounts[slot] = 0;
  wchar_t path[REPLAY_PATH_CAPACITY];
  static bool written = false;  // the framework may call this more than once
  // The static flag keeps repeated calls from writing a second hundred. A negative result from
  // FindFreeReplayName skips that write, so the replays counter shows how many were actually
  // listed.
  for (int n = 0; n < 100 && !written; ++n) {
    if (FindFreeReplayName(path) >= 0) WriteReplayRecord(path, &header, lists);
  }
  written = true;
  std::vector<ReplayHeader> headers;
  std::vector<std::wstring> paths;
  for (auto _ : state) benchmark::DoNotOptimize(ListReplayFiles(&headers, &paths));
  state.counters["replays"] = static_cast<double>(headers.size());
}
BENCHMARK(BM_ListHundredReplays)->Unit(benchmark::kMillisecond);

void BM_LoadSaveFilesWithFullLists(benchmark::State& state) {
  Folder();
  LoadSaveFiles();
  // Both lists are filled to SAVE_LIST_MAX_ENTRIES and saved before the loop, so each timed load
  // reads full lists.
  gSettingSlots.assign(SAVE_LIST_MAX_ENTRIES, SettingSlot{});
  gConquestSaves.assign(SAVE_LIST_MAX_ENTRIES, ConquestSave{});
  SaveSettingSlots();
  SaveConquestSaves();
  for (auto _ : state) LoadSaveFiles();
}
BENCHMARK(BM_LoadSaveFilesWithFullLists)->Unit(benchmark::kMicrosecond);

void BM_SaveSystemData(benchmark::State& state) {
  Folder();
  // The save files are loaded once, outside the loop, so only SaveSystemData is timed.
  LoadSaveFiles();
  for (auto _ : state) SaveSystemData();
}
BENCHMARK(BM_SaveSystemData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Times file reads through the archive routing and the packed block encoder and decoder.
 * BenchFolder builds a temporary folder, packs its src tree into model.dat, moves the working
 * folder there and turns archive reads on. Each read benchmark calls Folder() before its timed
 * loop, so that setup happens once and stays out of the timings. The block benchmarks work on
 * memory alone and need none of it.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archive/archive_manager.h"
#include "archive/archive_test_support.h"  // tests/archive
#include "archive/block_decoder.h"
#include "archive/block_encoder.h"
#include "archive/file_access_table.h"
#include "platform/file_access.h"

namespace {

// A folder with model.dat (1000 pictures of 8 KiB in 10 sub-folders) and a
// plain folder, made the working folder for the whole run.
struct BenchFolder {
  archive_test::TempFolder folder;
  BenchFolder() {
    for (int d = 0; d < 10; ++d) {
      for (int f = 0; f < 100; ++f) {
        folder.WriteFile("src/SUB" + std::to_string(d) + "/pic" + std::to_string(f) + ".bmp",
                         archive_test::RepetitiveBytes(8192, static_cast<uint32_t>(d * 100 + f)));
      }
    }
    // A name in code page 932, which the routing converts through iconv.
    folder.WriteFile("src/\xe9\xa2\xa8/pic.bmp", archive_test::RepetitiveBytes(8192, 7));
    folder.WriteFile("plain/notes.txt", archive_test::RepetitiveBytes(8192, 1));
    archive_test::PackFolderToFile(folder.path() + "/src", folder.path() + "/model.dat",
                                   archive_test::MakePackOptions(6, PACK_COMPRESS));
    // The read paths start with ".\\", so they resolve against this folder; if the move fails,
    // every read would fail, so the run stops.
    if (chdir(folder.path().c_str()) != 0) std::abort();
    SetArchiveKey(L"vomrek");
    SetArchiveExtension(L"dat");
    StartArchiveAccess();
    InstallArchiveFileReads();
  }
};

BenchFolder& Folder() {
  // A function-local static is built on the first call only, so the setup runs once and only if a
  // read benchmark runs.
  static BenchFolder folder;
  return folder;
}

void BM_ReadArchiveEntry(benchmark::State& state) {
  Folder();
  std::vector<uint8_t> bytes;
  int i = 0;
  for (auto _ : state) {
    // i % 10 picks the sub-folder and i % 100 the picture, so i = 123 reads SUB3/pic23, and every
    // pair names a packed entry.
    std::wstring path = L".\\model\\SUB" + std::to_wstring(i % 10) + L"\\pic" + std::to_wstring(i % 100) + L".bmp";
    if (!KitReadWholeFile(path, &bytes)) state.SkipWithError("read failed");
    ++i;
  }
  // Each entry holds 8192 bytes, so the bytes read are the iteration count times 8192.
  state.SetBytesProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_ReadArchiveEntry);

void BM_ReadArchiveEntryWithJapaneseName(benchmark::State& state) {
  Folder();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    if (!KitReadWholeFile(L".\\model\\\u98a8\\pic.bmp", &bytes)) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_ReadArchiveEntryWithJapaneseName);

void BM_ReadPlainFileThroughRouting(benchmark::State& state) {
  Folder();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    if (!KitReadWholeFile(L".\\plain\\notes.txt", &bytes)) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_ReadPlainFileThroughRouting);

void BM_DecodeBlock(benchmark::State& state) {
  // Argument 0 encodes 1 MiB of repetitive bytes and argument 1 encodes 1 MiB of random bytes.
  std::vector<uint8_t> data = state.range(0) ? archive_test::RandomBytes(1 << 20, 5)
                                             : archive_test::RepetitiveBytes(1 << 20, 5);
  std::vector<uint8_t> block, out(data.size());
  // The block is encoded once, before the loop, so only the decoding is timed.
  EncodePackedBlock(data.data(), data.size(), &block);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodePackedBlock(block.data(), block.size(), out.data(), out.size()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_DecodeBlock)->Arg(0)->Arg(1);

void BM_EncodeBlock(benchmark::State& state) {
  std::vector<uint8_t> data = state.range(0) ? archive_test::RandomBytes(1 << 20, 5)
                                             : archive_test::RepetitiveBytes(1 << 20, 5);
  std::vector<uint8_t> block;
  // The same output vector is passed on every iteration.
  for (auto _ : state) EncodePackedBlock(data.data(), data.size(), &block);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_EncodeBlock)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();

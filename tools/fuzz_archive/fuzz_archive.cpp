// Fuzz target for the archive reader: every input is opened as an archive
// from memory (in place, as a copy, head block only) and from a file, every
// entry it lists is looked up, decoded and read, its folders searched; the
// input is also fed to the block decoder on its own. An image opened in
// place must come back unchanged after close.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/archive_search.h"
#include "archive/block_decoder.h"
#include "archive/entry_stream.h"
#include "platform/plain_find.h"
#include "platform/text_codec.h"

namespace {

// Walk stops past depth 6 and reads at most 64 entries per folder, so deep or huge directory
// tables cannot stall one input.
constexpr int kMaxDepth = 6;
constexpr uint64_t kMaxEntriesPerDirectory = 64;

// Drains the entry in 4 KB reads, then seeks to -7 with origin 2 and by INT64_MIN with origin 1,
// reading after each, before closing.
void ReadWholeEntry(ArchiveContext* context, const std::string& path) {
  ArchiveEntryStream stream;
  if (OpenArchiveEntry(&stream, context, path.c_str(), 0) != 0) return;
  uint8_t buffer[4096];
  while (ReadArchiveEntry(&stream, buffer, sizeof(buffer)) > 0) {
  }
  SeekArchiveEntry(&stream, -7, 2);
  ReadArchiveEntry(&stream, buffer, 100);
  SeekArchiveEntry(&stream, INT64_MIN, 1);
  ReadArchiveEntry(&stream, buffer, 3);
  CloseArchiveEntry(&stream);
}

// Folders recurse with a backslash added to the path; files are reopened by that path, so lookup
// by name is exercised as well as by offset.
void Walk(ArchiveContext* context, uint64_t directoryOffset, const std::string& prefix, int depth) {
  ArchiveDirectoryInfo directory;
  if (depth > kMaxDepth || !ReadArchiveDirectory(context, directoryOffset, &directory)) return;
  for (uint64_t i = 0; i < directory.entryCount && i < kMaxEntriesPerDirectory; ++i) {
    ArchiveEntryInfo entry;
    ReadArchiveEntryInfo(context, ArchiveDirectoryEntry(context, directory, i), &entry);
    const uint8_t* upper;
    uint16_t units, parity;
    const char* written;
    size_t length;
    // Entries with an unreadable name are skipped; strnlen keeps the name within length even
    // without a terminator.
    if (!ReadArchiveName(context, entry.nameOffset, &upper, &units, &parity, &written, &length)) continue;
    std::string path = prefix + std::string(written, strnlen(written, length));
    if (entry.attributes & ARCHIVE_ATTRIBUTE_DIRECTORY) {
      Walk(context, entry.dataOffset, path + "\\", depth + 1);
    } else {
      ReadWholeEntry(context, path);
    }
  }
}

// Steps through up to 200 further matches, advancing nextIndex between calls.
void Search(ArchiveContext* context, const char* pattern) {
  FileFindInfo info;
  ArchiveSearch* search = FindFirstArchiveEntry(context, pattern, &info);
  if (!search) return;
  for (int i = 0; i < 200 && FindNextArchiveEntry(search, &info) == 0; ++i) ++search->nextIndex;
  FreeArchiveSearch(search);
}

void Exercise(ArchiveContext* context) {
  Walk(context, ArchiveRootDirectory(), "", 0);
  Search(context, "*");
  Search(context, "A\\*.X");
  // Return values are ignored: the input only has to get through these calls.
  ChangeArchiveDirectory(context, "A\\B\\..", 1, nullptr);
  ChangeArchiveDirectory(context, "..", 0, nullptr);
  uint64_t offset, size;
  GetArchiveEntrySpan(context, "\\A\\B.TXT", &offset, &size);
}

// Runs on a private copy; after close it must equal the input byte for byte, otherwise abort
// reports the case.
void FromMemory(const uint8_t* data, size_t size, int copyImage, int copyHeadOnly) {
  std::vector<uint8_t> image(data, data + size);
  ArchiveContext context;
  ClearArchiveContext(&context);
  if (OpenArchiveFromMemory(&context, image.data(), image.size(), copyImage, copyHeadOnly, "vomrek", nullptr) == 0) {
    Exercise(&context);
    CloseArchive(&context);
  }
  if (size > 0 && std::memcmp(image.data(), data, size) != 0) {
    std::fprintf(stderr, "the caller's image was not restored\n");
    abort();
  }
}

// One temporary file per process, rewritten with each input.
void FromFile(const uint8_t* data, size_t size) {
  static std::string path;
  if (path.empty()) {
    char name[] = "/tmp/fuzz_archive_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return;
    close(fd);
    path = name;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  ArchiveContext context;
  ClearArchiveContext(&context);
  if (OpenArchiveFile(&context, Utf8ToWide(path).c_str(), "vomrek") == 0) {
    Exercise(&context);
    CloseArchive(&context);
  }
}

void AsBlock(const uint8_t* data, size_t size) {
  // The first call, with no output buffer, yields the decoded size; a negative size or one above
  // MaxDecodedSizeForBody(size) is not allocated.
  int64_t decoded = DecodePackedBlock(data, size, nullptr, 0);
  if (decoded < 0 || static_cast<uint64_t>(decoded) > MaxDecodedSizeForBody(size)) return;
  std::vector<uint8_t> out(static_cast<size_t>(decoded));
  DecodePackedBlock(data, size, out.data(), out.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input runs in place, as a copy, head block only, from a file, then as a bare block.
  FromMemory(data, size, 0, 0);
  FromMemory(data, size, 1, 0);
  FromMemory(data, size, 0, 1);
  FromFile(data, size);
  AsBlock(data, size);
  return 0;
}

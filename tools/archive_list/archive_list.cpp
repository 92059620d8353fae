// archive_list [--key KEY] <archive>
//
// Prints an asset archive's tree: one line per entry, indented by depth,
// with its unpacked size and whether it is stored compressed.
#include <cstdio>
#include <string>

#include "archive/archive_reader.h"
#include "platform/code_page.h"
#include "platform/text_codec.h"

namespace {

// Reads the entry's name at its offset, converts it from the archive's name code page through wide
// text into UTF-8, and returns "<bad name>" when the name cannot be read; of ReadArchiveName's
// outputs only the written bytes and their length are used.
std::string EntryName(const ArchiveContext* context, const ArchiveEntryInfo& entry) {
  const uint8_t* upper;
  uint16_t units, parity;
  const char* written;
  size_t length;
  if (!ReadArchiveName(context, entry.nameOffset, &upper, &units, &parity, &written, &length)) return "<bad name>";
  std::wstring wide;
  CodePageToWide(std::string(written, length), ArchiveNameCodePage(context->header), &wide);
  return WideToUtf8(wide);
}

// Depth-first, refusing to go deeper than any real archive could (a damaged
// archive may loop).
void PrintDirectory(const ArchiveContext* context, uint64_t offset, int depth) {
  ArchiveDirectoryInfo directory;
  // The depth cap bounds the recursion: a directory whose entries lead back to itself stops at
  // depth 65 with a marker line instead of recursing without end.
  if (depth > 64 || !ReadArchiveDirectory(context, offset, &directory)) {
    std::printf("%*s<damaged directory>\n", depth * 2, "");
    return;
  }
  for (uint64_t i = 0; i < directory.entryCount; ++i) {
    ArchiveEntryInfo entry;
    ReadArchiveEntryInfo(context, ArchiveDirectoryEntry(context, directory, i), &entry);
    std::string name = EntryName(context, entry);
    if (entry.attributes & ARCHIVE_ATTRIBUTE_DIRECTORY) {
      // Directory lines end in a backslash, and their contents follow two spaces deeper; a
      // directory at depth 1 gets two spaces before its name and its children get four.
      std::printf("%*s%s\\\n", depth * 2, "", name.c_str());
      PrintDirectory(context, entry.dataOffset, depth + 1);
    } else {
      std::printf("%*s%s  %llu%s\n", depth * 2, "", name.c_str(), static_cast<unsigned long long>(entry.dataSize),
                  entry.packed ? " (compressed)" : "");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* key = nullptr;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A trailing "--key" with no value, a second path or any other dash argument falls to the last
    // branch, which clears path so the usage text is printed with exit code 2.
    if (arg == "--key" && i + 1 < argc) {
      key = argv[++i];
    } else if (!path && arg[0] != '-') {
      path = argv[i];
    } else {
      path = nullptr;
      break;
    }
  }
  if (!path) {
    std::fprintf(stderr, "usage: archive_list [--key KEY] <archive>\n");
    return 2;
  }
  ArchiveContext context;
  ClearArchiveContext(&context);
  if (OpenArchiveFile(&context, Utf8ToWide(path).c_str(), key) != 0) {
    std::fprintf(stderr, "archive_list: cannot open %s as an archive with this key\n", path);
    return 1;
  }
  std::printf("version %u, code page %llu, %llu bytes\n", context.header.version,
              static_cast<unsigned long long>(context.header.codePage),
              static_cast<unsigned long long>(context.archiveSize));
  PrintDirectory(&context, ArchiveRootDirectory(), 0);
  CloseArchive(&context);
  return 0;
}

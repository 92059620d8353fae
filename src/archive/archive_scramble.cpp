// The in-place XOR walk over the entries of a resident image (versions 5
// and 6 scramble each entry from its own key position).
#include <algorithm>
#include <set>
#include <vector>

#include "archive/archive_reader.h"

namespace {

struct ScrambleSpan {
  uint64_t offset;
  uint64_t length;
  uint64_t keyPosition;
};

// Collects the stored bytes of every entry below a directory. Fails on a
// directory reached twice (a loop would never end, a shared one would be
// XOR-ed twice), on bytes outside the image, on overlapping entries and on
// entries overlapping the head block (XOR-ing them would change the tables
// that the walk back at close reads).
bool CollectEntrySpans(const ArchiveContext* context, uint64_t directoryOffset, std::vector<ScrambleSpan>* spans) {
  const ArchiveHeader& h = context->header;
  const uint64_t maxDirectories = h.headSize / ArchiveDirectorySize(h.version) + 1;
  std::vector<uint64_t> pending{directoryOffset};
  std::set<uint64_t> visited;
  while (!pending.empty()) {
    uint64_t offset = pending.back();
    pending.pop_back();
    if (!visited.insert(offset).second || visited.size() > maxDirectories) return false;
    ArchiveDirectoryInfo directory;
    if (!ReadArchiveDirectory(context, offset, &directory)) return false;
    for (uint64_t i = 0; i < directory.entryCount; ++i) {
      ArchiveEntryInfo info;
      ReadArchiveEntryInfo(context, ArchiveDirectoryEntry(context, directory, i), &info);
      if (info.attributes & ARCHIVE_ATTRIBUTE_DIRECTORY) {
        pending.push_back(info.dataOffset);
        continue;
      }
      uint64_t stored = info.packed ? info.packedSize : info.dataSize;
      if (!SpanFits(h.dataStart, info.dataOffset, context->archiveSize)) return false;
      uint64_t fileOffset = h.dataStart + info.dataOffset;
      if (!SpanFits(fileOffset, stored, context->archiveSize)) return false;
      bool overlapsHead = fileOffset < h.headOffset + h.headSize && h.headOffset < fileOffset + stored;
      if (stored > 0 && overlapsHead) return false;
      if (stored > 0)
        spans->push_back({fileOffset, stored, EntryDataKeyPosition(h.version, fileOffset, info.dataSize)});
    }
  }
  std::sort(spans->begin(), spans->end(),
            [](const ScrambleSpan& a, const ScrambleSpan& b) { return a.offset < b.offset; });
  for (size_t i = 1; i < spans->size(); ++i) {
    if ((*spans)[i - 1].offset + (*spans)[i - 1].length > (*spans)[i].offset) return false;
  }
  return true;
}

int ScrambleEntries(ArchiveContext* context, uint64_t directoryOffset) {
  std::vector<ScrambleSpan> spans;
  if (!context->image || !CollectEntrySpans(context, directoryOffset, &spans)) return -1;
  for (const ScrambleSpan& span : spans) {
    XorArchiveBytes(context->image + span.offset, span.length, span.keyPosition, context->key);
  }
  return 0;
}

}  // namespace

int ScrambleEntries32(ArchiveContext* context, uint64_t directoryOffset) {
  return context->header.version == 5 ? ScrambleEntries(context, directoryOffset) : 0;
}

int ScrambleEntries64(ArchiveContext* context, uint64_t directoryOffset) {
  return context->header.version == 6 ? ScrambleEntries(context, directoryOffset) : 0;
}

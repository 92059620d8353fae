// Walking an open archive: name keys, directory changes and entry lookups,
// with every table access checked against the head block.
#include <cstring>
#include <string>

#include "archive/archive_reader.h"
#include "platform/code_page.h"
#include "platform/plain_file.h"

namespace {

// Both slash and backslash separate path parts.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

uint64_t HeadSize(const ArchiveContext* context) { return context->header.headSize; }

// Spins, yielding the thread, until any pending whole-archive load has finished, so tables and
// image are unscrambled before use.
void WaitForWholeLoad(ArchiveContext* context) {
  while (!FinishWholeArchiveLoad(context)) YieldThread();
}

// Compares the unit count and parity first, then every 4-byte unit of the upper-cased name
// including its zero padding; a name record that does not fit the head block never matches.
bool NameMatchesKey(const ArchiveContext* context, uint64_t nameOffset, const ArchiveNameKey* key) {
  const uint8_t* upper;
  uint16_t units, parity;
  if (!ReadArchiveName(context, nameOffset, &upper, &units, &parity, nullptr, nullptr)) return false;
  return units == key->unitCount && parity == key->parity &&
         std::memcmp(upper, key->name, static_cast<size_t>(units) * 4) == 0;
}

// The first entry of a directory whose name matches the key and whose kind
// (directory or not) is the one asked for.
const uint8_t* FindInDirectory(const ArchiveContext* context, uint64_t directoryOffset, const ArchiveNameKey* key,
                               bool wantDirectory, ArchiveEntryInfo* found) {
  ArchiveDirectoryInfo directory;
  if (!ReadArchiveDirectory(context, directoryOffset, &directory)) return nullptr;
  // ReadArchiveDirectory has already bounded entryCount to the file table, so each record looked
  // up here lies inside the head block; the first match in table order wins.
  for (uint64_t i = 0; i < directory.entryCount; ++i) {
    const uint8_t* record = ArchiveDirectoryEntry(context, directory, i);
    ArchiveEntryInfo info;
    ReadArchiveEntryInfo(context, record, &info);
    bool isDirectory = (info.attributes & ARCHIVE_ATTRIBUTE_DIRECTORY) != 0;
    if (isDirectory != wantDirectory || !NameMatchesKey(context, info.nameOffset, key)) continue;
    if (found) *found = info;
    return record;
  }
  return nullptr;
}

// Offset of the last separator of a path, stepping over two-byte
// characters; npos when there is none.
size_t LastSeparator(const char* path, int charset) {
  // A lead byte followed by another byte is stepped over as a pair, so a trail byte with the
  // separator's value is not taken as a separator.
  size_t last = std::string::npos;
  for (size_t i = 0; path[i];) {
    if (IsLeadByte(static_cast<uint8_t>(path[i]), charset) && path[i + 1]) {
      i += 2;
      continue;
    }
    if (IsSeparator(path[i])) last = i;
    ++i;
  }
  return last;
}

// Returns -1 at the root (parent all ones in the version's width) or when the parent record does
// not read, leaving the current directory unchanged.
int ToParentDirectory(ArchiveContext* context) {
  ArchiveDirectoryInfo current, parent;
  if (!ReadArchiveDirectory(context, context->currentDirectory, &current)) return -1;
  if (current.parentOffset == ArchiveAllOnes(context->header.version)) return -1;
  if (!ReadArchiveDirectory(context, current.parentOffset, &parent)) return -1;
  context->currentDirectory = current.parentOffset;
  return 0;
}

}  // namespace

// Checks that the offset and then the whole record, 16 or 32 bytes by version, fit inside the head
// block measured from the directory table start, before parsing.
bool ReadArchiveDirectory(const ArchiveContext* context, uint64_t offset, ArchiveDirectoryInfo* directory) {
  if (!context->headBlock) return false;
  int version = context->header.version;
  uint64_t tableStart = context->header.directoryTableOffset;
  if (!SpanFits(tableStart, offset, HeadSize(context)) ||
      !SpanFits(tableStart + offset, ArchiveDirectorySize(version), HeadSize(context))) {
    return false;
  }
  ParseArchiveDirectory(context->directoryTable + offset, version, directory);
  // The entries must lie inside the head block as a whole.
  uint64_t fileTableRoom = HeadSize(context) - context->header.fileTableOffset;
  uint64_t entrySize = ArchiveFileEntrySize(version);
  // Dividing instead of multiplying keeps the bound free of overflow: with 1000 bytes of room, a
  // first entry at 100 and 44-byte records, at most 20 entries are accepted.
  return directory->firstEntryOffset <= fileTableRoom &&
         directory->entryCount <= (fileTableRoom - directory->firstEntryOffset) / entrySize;
}

const uint8_t* ArchiveDirectoryEntry(const ArchiveContext* context, const ArchiveDirectoryInfo& directory,
                                     uint64_t index) {
  if (index >= directory.entryCount) return nullptr;
  // The result is a raw record pointer into the file table; it stays valid only while the head
  // block does.
  return context->fileTable + directory.firstEntryOffset + index * ArchiveFileEntrySize(context->header.version);
}

void ReadArchiveEntryInfo(const ArchiveContext* context, const uint8_t* entry, ArchiveEntryInfo* info) {
  ParseArchiveFileEntry(entry, context->header.version, info);
}

// A name record is a 16-bit unit count, a 16-bit parity, that many 4-byte units of the upper-cased
// name, then the name as written ending in a zero byte. The written form is sought only when
// writtenName is given, and then writtenLength must be given too.
bool ReadArchiveName(const ArchiveContext* context, uint64_t nameOffset, const uint8_t** upperName, uint16_t* unitCount,
                     uint16_t* parity, const char** writtenName, size_t* writtenLength) {
  uint64_t headSize = HeadSize(context);
  if (!context->headBlock || !SpanFits(nameOffset, 4, headSize)) return false;
  const uint8_t* record = context->nameTable + nameOffset;
  uint16_t units = LoadU16(record);
  // With 3 units the upper-cased area ends 16 bytes past nameOffset; a 16-bit count times 4 cannot
  // overflow here.
  uint64_t areaEnd = nameOffset + 4 + static_cast<uint64_t>(units) * 4;
  if (areaEnd > headSize) return false;
  *upperName = record + 4;
  *unitCount = units;
  *parity = LoadU16(record + 2);
  if (!writtenName) return true;
  // The search for the closing zero stops at the end of the head block; an unterminated written
  // name fails the read.
  const void* end = std::memchr(context->nameTable + areaEnd, 0, static_cast<size_t>(headSize - areaEnd));
  if (!end) return false;
  *writtenName = reinterpret_cast<const char*>(context->nameTable + areaEnd);
  *writtenLength = static_cast<size_t>(static_cast<const uint8_t*>(end) - (context->nameTable + areaEnd));
  return true;
}

// Builds the lookup key from one path part, ending at a separator or the string's end. Single-byte
// characters are upper-cased, two-byte characters copied as they are. consumed counts every input
// byte of the part, even when it is too long, so a caller can step past it.
int MakeArchiveNameKey(const char* name, ArchiveNameKey* key, const ArchiveContext* context, size_t* consumed) {
  const size_t limit = ARCHIVE_NAME_AREA_CAPACITY - 4;  // leaves room for the closing zero unit
  size_t in = 0, out = 0;
  bool tooLong = false;
  while (name[in] && !IsSeparator(name[in])) {
    bool twoByte = IsLeadByte(static_cast<uint8_t>(name[in]), context->charset) && name[in + 1];
    size_t width = twoByte ? 2 : 1;
    // After the first character that would overflow, nothing more is written but the scan goes on
    // to the part's end.
    if (out + width > limit) tooLong = true;
    if (!tooLong) {
      key->name[out] = static_cast<uint8_t>(twoByte ? name[in] : ToUpperA(name[in]));
      if (twoByte) key->name[out + 1] = static_cast<uint8_t>(name[in + 1]);
      out += width;
    }
    in += width;
  }
  if (consumed) *consumed = in;
  if (tooLong) return -1;
  // The count always adds a unit, so the name is followed by at least one zero byte: 5 bytes give
  // 2 units with 3 zero bytes, 8 bytes give 3 units with 4 zero bytes.
  size_t units = out / 4 + 1;
  std::memset(key->name + out, 0, units * 4 - out);
  uint16_t parity = 0;
  // The parity is the sum of the name bytes modulo 65536, not counting the padding.
  for (size_t i = 0; i < out; ++i) parity = static_cast<uint16_t>(parity + key->name[i]);
  key->parity = parity;
  key->unitCount = static_cast<uint16_t>(units);
  return 0;
}

// Only directory entries are matched; a directory entry's dataOffset is its directory record,
// which must read before it becomes current.
int EnterArchiveSubdirectory(ArchiveContext* context, const ArchiveNameKey* key) {
  WaitForWholeLoad(context);
  ArchiveEntryInfo info;
  if (!FindInDirectory(context, context->currentDirectory, key, true, &info)) return -1;
  ArchiveDirectoryInfo target;
  if (!ReadArchiveDirectory(context, info.dataOffset, &target)) return -1;
  context->currentDirectory = info.dataOffset;
  return 0;
}

// Returns 0 or -1. After a failure the current directory is put back only when restoreOnFail is 1;
// otherwise it stays where the walk stopped. keyOut receives the last key built, even when
// entering it failed.
int ChangeArchiveDirectory(ArchiveContext* context, const char* path, int restoreOnFail, ArchiveNameKey* keyOut) {
  WaitForWholeLoad(context);
  if (std::strcmp(path, ".") == 0) return 0;
  if (std::strcmp(path, "\\") == 0 || std::strcmp(path, "/") == 0) {
    context->currentDirectory = ArchiveRootDirectory();
    return 0;
  }
  if (std::strcmp(path, "..") == 0) return ToParentDirectory(context);

  const uint64_t saved = context->currentDirectory;
  ArchiveNameKey key;
  bool haveKey = false;
  int result = 0;
  const char* p = path;
  while (*p) {
    // A separator at the start, or a second one in a row, restarts the walk from the root.
    if (IsSeparator(*p)) {  // leading or doubled separator: back to the root
      context->currentDirectory = ArchiveRootDirectory();
      ++p;
      continue;
    }
    size_t consumed = 0;
    int made = MakeArchiveNameKey(p, &key, context, &consumed);
    haveKey = made == 0;
    if (made != 0 || EnterArchiveSubdirectory(context, &key) != 0) {
      result = -1;
      break;
    }
    p += consumed;
    // Here p is on the separator after the part just entered, so a single trailing separator ends
    // the walk without error.
    if (*p == '\0' || p[1] == '\0') break;  // end, or one trailing separator
    ++p;
  }
  if (result != 0 && restoreOnFail == 1) context->currentDirectory = saved;
  if (keyOut && haveKey) *keyOut = key;
  return result;
}

// Splits the path at its last separator, walks to the directory part, searches only non-directory
// entries, and always puts the current directory back. "a\b.txt" splits at 1 into directory "a"
// and name "b.txt"; "\x" splits at 0 and searches the root.
const uint8_t* FindArchiveEntry(const char* path, ArchiveContext* context) {
  WaitForWholeLoad(context);
  if (!context->headBlock || !path) return nullptr;
  const uint64_t saved = context->currentDirectory;
  const char* name = path;
  size_t split = LastSeparator(path, context->charset);
  const uint8_t* found = nullptr;
  if (split != std::string::npos) {
    std::string directory = split == 0 ? std::string("\\") : std::string(path, split);
    name = path + split + 1;
    // An empty name skips the search, so a failed directory change yields null.
    if (ChangeArchiveDirectory(context, directory.c_str(), 0, nullptr) != 0) name = "";
  }
  ArchiveNameKey key;
  if (*name && MakeArchiveNameKey(name, &key, context, nullptr) == 0) {
    found = FindInDirectory(context, context->currentDirectory, &key, false, nullptr);
  }
  context->currentDirectory = saved;
  return found;
}

const uint8_t* FindArchiveEntry32(const char* path, ArchiveContext* context) {
  // layout32 is set for versions 0 to 5; this variant finds nothing in a version 6 archive.
  return context->layout32 ? FindArchiveEntry(path, context) : nullptr;
}

const uint8_t* FindArchiveEntry64(const char* path, ArchiveContext* context) {
  return context->layout32 ? nullptr : FindArchiveEntry(path, context);
}

int GetArchiveEntrySpan(ArchiveContext* context, const char* path, uint64_t* offset, uint64_t* size) {
  const uint8_t* entry = FindArchiveEntry(path, context);
  if (!entry) return -1;
  ArchiveEntryInfo info;
  ReadArchiveEntryInfo(context, entry, &info);
  *offset = context->header.dataStart + info.dataOffset;
  *size = info.dataSize;
  return 0;
}

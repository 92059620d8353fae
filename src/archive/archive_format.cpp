/*
 * Reads and writes an archive's header, file-entry and directory records, whose layout depends on
 * the format version. Version 5 and earlier hold offsets and sizes in 32 bits, while version 6 and
 * later hold them in 64 bits. The size functions give the byte count of each record for a version.
 * A caller hands each Parse function and each Write function a buffer of that size. Each Parse
 * function reads a field from the offset its matching Write function stores it at.
 */
#include "archive/archive_format.h"

// Version 3 and earlier end after the four 32-bit offsets (24 bytes). Versions 4 and 5 add a
// 32-bit code page (28 bytes). Version 6 holds five 64-bit fields after offset 8 (48 bytes).
size_t ArchiveHeaderSize(int version) { return version <= 3 ? 24 : version <= 5 ? 28 : 48; }

// Version 1 has no packed-size field (40 bytes). Versions 2 to 5 add it at offset 40 (44 bytes).
// Version 6 widens the fields to 64 bits (64 bytes).
size_t ArchiveFileEntrySize(int version) { return version <= 1 ? 40 : version <= 5 ? 44 : 64; }

// Four offsets or counts, each 32 or 64 bits wide.
size_t ArchiveDirectorySize(int version) { return version <= 5 ? 16 : 32; }

bool ArchiveVersionHasPackedSize(int version) { return version >= 2; }

// All ones in the width of the packed-size field marks an entry as not packed.
uint64_t ArchiveAllOnes(int version) { return version <= 5 ? 0xFFFFFFFFull : ~0ull; }

void ParseArchiveHeader(const uint8_t* bytes, ArchiveHeader* header) {
  header->magic = LoadU16(bytes);
  header->version = LoadU16(bytes + 2);
  header->headSize = LoadU32(bytes + 4);
  if (header->version >= 6) {
    header->dataStart = LoadU64(bytes + 8);
    header->headOffset = LoadU64(bytes + 16);
    header->fileTableOffset = LoadU64(bytes + 24);
    header->directoryTableOffset = LoadU64(bytes + 32);
    header->codePage = LoadU64(bytes + 40);
    return;
  }
  // Fields of version 5 and earlier are widened to 64 bits.
  header->dataStart = LoadU32(bytes + 8);
  header->headOffset = LoadU32(bytes + 12);
  header->fileTableOffset = LoadU32(bytes + 16);
  header->directoryTableOffset = LoadU32(bytes + 20);
  // Version 3 and earlier have no code page, and 0 is stored for it.
  header->codePage = header->version >= 4 ? LoadU32(bytes + 24) : 0;
}

void WriteArchiveHeader(const ArchiveHeader& header, uint8_t* bytes) {
  StoreU16(bytes, header.magic);
  StoreU16(bytes + 2, header.version);
  StoreU32(bytes + 4, header.headSize);
  if (header.version >= 6) {
    StoreU64(bytes + 8, header.dataStart);
    StoreU64(bytes + 16, header.headOffset);
    StoreU64(bytes + 24, header.fileTableOffset);
    StoreU64(bytes + 32, header.directoryTableOffset);
    StoreU64(bytes + 40, header.codePage);
    return;
  }
  // Versions before 6 keep only the low 32 bits of each field.
  StoreU32(bytes + 8, static_cast<uint32_t>(header.dataStart));
  StoreU32(bytes + 12, static_cast<uint32_t>(header.headOffset));
  StoreU32(bytes + 16, static_cast<uint32_t>(header.fileTableOffset));
  StoreU32(bytes + 20, static_cast<uint32_t>(header.directoryTableOffset));
  // Version 3 and earlier write nothing past offset 24, which matches ArchiveHeaderSize.
  if (header.version >= 4) StoreU32(bytes + 24, static_cast<uint32_t>(header.codePage));
}

int ArchiveCharsetOf(const ArchiveHeader& header) {
  // Version 3 and earlier, or a code page with any high 32 bits set, give the default charset. For
  // example, 932 gives Shift-JIS, while 65001 falls through to the default.
  if (header.version <= 3 || (header.codePage >> 32) != 0) return CHARSET_DEFAULT;
  switch (static_cast<uint32_t>(header.codePage)) {
    case 932: return CHARSET_SHIFT_JIS;
    case 949: return CHARSET_KOREAN;
    case 950: return CHARSET_BIG5;
    case 936: return CHARSET_GBK;
    default: return CHARSET_DEFAULT;
  }
}

uint32_t ArchiveNameCodePage(const ArchiveHeader& header) {
  // Returns 0 in the same cases that ArchiveCharsetOf maps to the default. Otherwise it returns
  // the low 32 bits even for a code page missing from that switch.
  if (header.version <= 3 || (header.codePage >> 32) != 0) return 0;
  return static_cast<uint32_t>(header.codePage);
}

void ParseArchiveFileEntry(const uint8_t* record, int version, ArchiveEntryInfo* entry) {
  if (version >= 6) {
    entry->nameOffset = LoadU64(record);
    entry->attributes = LoadU64(record + 8);
    entry->creationTime = LoadU64(record + 16);
    // The field at offset 24 (offset 16 for older versions) is skipped on reading.
    entry->lastWriteTime = LoadU64(record + 32);
    entry->dataOffset = LoadU64(record + 40);
    entry->dataSize = LoadU64(record + 48);
    entry->packedSize = LoadU64(record + 56);
  } else {
    entry->nameOffset = LoadU32(record);
    entry->attributes = LoadU32(record + 4);
    entry->creationTime = LoadU64(record + 8);
    entry->lastWriteTime = LoadU64(record + 24);
    entry->dataOffset = LoadU32(record + 32);
    entry->dataSize = LoadU32(record + 36);
    // Version 1 has no packed-size field, so it is set to the marker and `packed` comes out false.
    entry->packedSize = version >= 2 ? LoadU32(record + 40) : ArchiveAllOnes(version);
  }
  entry->packed = ArchiveVersionHasPackedSize(version) && entry->packedSize != ArchiveAllOnes(version);
}

void WriteArchiveFileEntry(const ArchiveEntryInfo& entry, int version, uint8_t* record) {
  // An entry that is not packed always writes the marker, whatever its packedSize holds.
  uint64_t packedSize = entry.packed ? entry.packedSize : ArchiveAllOnes(version);
  if (version >= 6) {
    StoreU64(record, entry.nameOffset);
    StoreU64(record + 8, entry.attributes);
    StoreU64(record + 16, entry.creationTime);
    StoreU64(record + 24, entry.creationTime);  // last access: not read, the creation time stands in
    StoreU64(record + 32, entry.lastWriteTime);
    StoreU64(record + 40, entry.dataOffset);
    StoreU64(record + 48, entry.dataSize);
    StoreU64(record + 56, packedSize);
    return;
  }
  StoreU32(record, static_cast<uint32_t>(entry.nameOffset));
  StoreU32(record + 4, static_cast<uint32_t>(entry.attributes));
  StoreU64(record + 8, entry.creationTime);
  StoreU64(record + 16, entry.creationTime);
  StoreU64(record + 24, entry.lastWriteTime);
  StoreU32(record + 32, static_cast<uint32_t>(entry.dataOffset));
  StoreU32(record + 36, static_cast<uint32_t>(entry.dataSize));
  // A version 1 record ends at offset 40.
  if (version >= 2) StoreU32(record + 40, static_cast<uint32_t>(packedSize));
}

void ParseArchiveDirectory(const uint8_t* record, int version, ArchiveDirectoryInfo* directory) {
  if (version >= 6) {
    directory->selfEntryOffset = LoadU64(record);
    directory->parentOffset = LoadU64(record + 8);
    directory->entryCount = LoadU64(record + 16);
    directory->firstEntryOffset = LoadU64(record + 24);
  } else {
    directory->selfEntryOffset = LoadU32(record);
    directory->parentOffset = LoadU32(record + 4);
    directory->entryCount = LoadU32(record + 8);
    directory->firstEntryOffset = LoadU32(record + 12);
  }
}

void WriteArchiveDirectory(const ArchiveDirectoryInfo& directory, int version, uint8_t* record) {
  if (version >= 6) {
    StoreU64(record, directory.selfEntryOffset);
    StoreU64(record + 8, directory.parentOffset);
    StoreU64(record + 16, directory.entryCount);
    StoreU64(record + 24, directory.firstEntryOffset);
    return;
  }
  StoreU32(record, static_cast<uint32_t>(directory.selfEntryOffset));
  StoreU32(record + 4, static_cast<uint32_t>(directory.parentOffset));
  StoreU32(record + 8, static_cast<uint32_t>(directory.entryCount));
  StoreU32(record + 12, static_cast<uint32_t>(directory.firstEntryOffset));
}

// Here the boundary is version 4, not 5 as in the record layouts. Versions up to 4 return the head
// offset, and later versions return 0.
uint64_t HeadBlockKeyPosition(int version, uint64_t headOffset) { return version <= 4 ? headOffset : 0; }

uint64_t EntryDataKeyPosition(int version, uint64_t fileOffset, uint64_t dataSize) {
  // For example, an entry at offset 1000 holding 300 bytes gives 1000 under version 4 and 300
  // under version 5.
  return version <= 4 ? fileOffset : dataSize;
}

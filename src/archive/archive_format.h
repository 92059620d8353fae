// The asset archive file format, versions 0 to 6: header, head block tables,
// little-endian field access. Shared by the reader and the packer, so both
// agree on every offset.
//
// File layout as the packer writes it (the reader only follows the offsets):
//   header | entry data | head block (name table, file table, directory table)
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t ARCHIVE_MAGIC = 0x5844;
constexpr int ARCHIVE_MAX_VERSION = 6;
constexpr uint64_t ARCHIVE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr size_t ARCHIVE_HEADER_CAPACITY = 48;
// Name areas hold at most this many upper-cased bytes (whole 4-byte units).
constexpr size_t ARCHIVE_NAME_AREA_CAPACITY = 1024;

// Character set of entry names, chosen by the header's code page.
enum ArchiveCharset {
  CHARSET_DEFAULT = 0,
  CHARSET_SHIFT_JIS = 1,
  CHARSET_KOREAN = 2,
  CHARSET_BIG5 = 3,
  CHARSET_GBK = 4,
};

// The header after unscrambling; 32-bit fields are widened.
struct ArchiveHeader {
  uint16_t magic;
  uint16_t version;
  uint32_t headSize;
  uint64_t dataStart;
  uint64_t headOffset;
  uint64_t fileTableOffset;
  uint64_t directoryTableOffset;
  uint64_t codePage;
};

// One file-table record, widened.
struct ArchiveEntryInfo {
  uint64_t nameOffset;
  uint64_t attributes;
  uint64_t creationTime;   // FILETIME
  uint64_t lastWriteTime;  // FILETIME
  uint64_t dataOffset;     // from data start; a directory: its directory record offset
  uint64_t dataSize;       // unpacked size
  uint64_t packedSize;     // only meaningful when `packed`
  bool packed;
};

// One directory record, widened.
struct ArchiveDirectoryInfo {
  uint64_t selfEntryOffset;  // not used by the reader; the packer writes the entry's offset
  uint64_t parentOffset;     // all ones for the root
  uint64_t entryCount;
  uint64_t firstEntryOffset;
};

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t LoadU64(const uint8_t* p) {
  return static_cast<uint64_t>(LoadU32(p)) | (static_cast<uint64_t>(LoadU32(p + 4)) << 32);
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreU64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// True when a + b fits and does not exceed `limit`.
inline bool SpanFits(uint64_t a, uint64_t b, uint64_t limit) { return a <= limit && b <= limit - a; }

// 24 bytes in versions 0 to 3, 28 in 4 and 5, 48 in 6.
size_t ArchiveHeaderSize(int version);
// 40 bytes in versions 0 and 1, 44 in 2 to 5, 64 in 6.
size_t ArchiveFileEntrySize(int version);
// 16 bytes in versions 0 to 5, 32 in 6.
size_t ArchiveDirectorySize(int version);
// Whether entries of this version carry a packed size.
bool ArchiveVersionHasPackedSize(int version);

// Reads the header fields from unscrambled bytes (at least the version's
// header size). The code page is 0 for versions 0 to 3.
void ParseArchiveHeader(const uint8_t* bytes, ArchiveHeader* header);
void WriteArchiveHeader(const ArchiveHeader& header, uint8_t* bytes);
// The character set a header selects.
int ArchiveCharsetOf(const ArchiveHeader& header);
// The code page entry names are written in; 0 = the platform's current one.
uint32_t ArchiveNameCodePage(const ArchiveHeader& header);

void ParseArchiveFileEntry(const uint8_t* record, int version, ArchiveEntryInfo* entry);
void WriteArchiveFileEntry(const ArchiveEntryInfo& entry, int version, uint8_t* record);
void ParseArchiveDirectory(const uint8_t* record, int version, ArchiveDirectoryInfo* directory);
void WriteArchiveDirectory(const ArchiveDirectoryInfo& directory, int version, uint8_t* record);

// All ones in the width of the version (the root's parent, "not packed").
uint64_t ArchiveAllOnes(int version);

// Key positions of the scrambling. The head block is scrambled by file
// offset up to version 4 and from 0 in versions 5 and 6; an entry's stored
// bytes by file offset up to version 4 and from its unpacked size after.
uint64_t HeadBlockKeyPosition(int version, uint64_t headOffset);
uint64_t EntryDataKeyPosition(int version, uint64_t fileOffset, uint64_t dataSize);

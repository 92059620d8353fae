// The reader of one open archive: open from a file, from memory or as a whole
// image; close; walk its directories and look entries up by path.
//
// Every offset, count and name read from the archive is checked against the
// head block or the archive's size before use: a damaged archive fails to
// open or its entries are not found, and nothing is read outside a buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/archive_format.h"
#include "archive/archive_key.h"

struct PlainFile;

constexpr int ARCHIVE_PATH_CAPACITY = 1024;

// The search form of one path component: upper-cased name area zero-padded
// to whole 4-byte units, the 16-bit sum of its bytes, the unit count.
struct ArchiveNameKey {
  uint8_t name[ARCHIVE_NAME_AREA_CAPACITY];
  uint16_t parity;
  uint16_t unitCount;
};

struct ArchiveContext {
  int32_t layout32;                              // 1 = versions 0 to 5, 0 = version 6
  uint8_t headerBytes[ARCHIVE_HEADER_CAPACITY];  // unscrambled header
  ArchiveHeader header;                          // its fields
  int32_t charset;
  PlainFile* file;  // file-backed archives
  uint8_t* image;   // resident archives
  uint8_t* headBlock;
  uint8_t* fileTable;
  uint8_t* directoryTable;
  uint8_t* nameTable;
  uint64_t currentDirectory;  // offset of the current record in the directory table
  wchar_t path[ARCHIVE_PATH_CAPACITY];
  uint8_t key[ARCHIVE_KEY_SIZE];
  int32_t resident;
  int32_t callerImage;  // the image was handed in by the caller
  uint64_t imageSize;
  int32_t imageCopied;
  int32_t headCopied;  // only the head block was copied; entry data stays scrambled
  uint8_t* callerImagePointer;
  int32_t wholeLoadPending;
  PlainFile* wholeLoadFile;
  int32_t wholeLoaded;         // image read from the file by OpenArchiveWhole
  int32_t unscrambledInPlace;  // the caller's image was unscrambled and must be restored
  uint64_t archiveSize;        // bytes of the archive file or image
};

void ClearArchiveContext(ArchiveContext* context);

// Reads `length` bytes at the file's position (waiting until the file is
// ready) and unscrambles them at `keyPosition`; all ones means "the file
// offset where the read started". Returns the bytes actually read.
uint64_t ReadArchiveBytes(PlainFile* file, void* buffer, uint64_t length, const uint8_t* key, uint64_t keyPosition);

// Builds the key of the component that starts `name` (ending at NUL, '\\' or
// '/'). Returns 0, or -1 when the component is longer than the name area
// (such a name is never found).
int MakeArchiveNameKey(const char* name, ArchiveNameKey* key, const ArchiveContext* context, size_t* consumed);

int OpenArchiveFile(ArchiveContext* context, const wchar_t* path, const char* keyString);
int OpenArchiveFromMemory(ArchiveContext* context, void* image, uint64_t size, int copyImage, int copyHeadOnly,
                          const char* keyString, const wchar_t* path);
int OpenArchiveWhole(ArchiveContext* context, const wchar_t* path, const char* keyString, int async);
// 0 while a whole-file load runs, 1 when it is done (or none was pending).
int FinishWholeArchiveLoad(ArchiveContext* context);
int CloseArchive(ArchiveContext* context);
void CloseAndClearArchive(ArchiveContext* context);

int EnterArchiveSubdirectory(ArchiveContext* context, const ArchiveNameKey* key);
int ChangeArchiveDirectory(ArchiveContext* context, const char* path, int restoreOnFail, ArchiveNameKey* keyOut);

// The file-table record of a (non-directory) entry, or null.
const uint8_t* FindArchiveEntry32(const char* path, ArchiveContext* context);
const uint8_t* FindArchiveEntry64(const char* path, ArchiveContext* context);
// Either of the two, by the archive's layout.
const uint8_t* FindArchiveEntry(const char* path, ArchiveContext* context);
void ReadArchiveEntryInfo(const ArchiveContext* context, const uint8_t* entry, ArchiveEntryInfo* info);

uint8_t* GetArchiveImage(ArchiveContext* context);
int GetArchiveEntrySpan(ArchiveContext* context, const char* path, uint64_t* offset, uint64_t* size);

// --- table access with bounds checks (used by the lookups and searches) ---
// The directory record at `offset`; false when it lies outside the head block.
bool ReadArchiveDirectory(const ArchiveContext* context, uint64_t offset, ArchiveDirectoryInfo* directory);
// The i-th entry record of a directory; null when it lies outside the head block.
const uint8_t* ArchiveDirectoryEntry(const ArchiveContext* context, const ArchiveDirectoryInfo& directory,
                                     uint64_t index);
// The name record at `nameOffset`: its upper-cased area and unit count, and
// the name as written. False when any of it lies outside the head block.
bool ReadArchiveName(const ArchiveContext* context, uint64_t nameOffset, const uint8_t** upperName, uint16_t* unitCount,
                     uint16_t* parity, const char** writtenName, size_t* writtenLength);
uint64_t ArchiveRootDirectory();

// Unscrambles (or scrambles back) the stored bytes of every entry below a
// directory of a resident image, in place. Directories reached twice, or
// entries whose bytes overlap or leave the image, fail the walk before any
// byte changes. The 32-bit form acts only on version 5.
int ScrambleEntries32(ArchiveContext* context, uint64_t directoryOffset);
int ScrambleEntries64(ArchiveContext* context, uint64_t directoryOffset);

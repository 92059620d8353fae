// The routed files behind the handles of the file-access table: slots 0 to
// 8 of the archive-aware set (and of the plain set, which only skips the
// routing).
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/entry_stream.h"
#include "archive/file_access_table.h"

struct FileIdentity;
struct PlainFile;

constexpr int ROUTED_FILE_CAPACITY = 0x8000;
constexpr uint32_t ROUTED_FILE_TAG = 0xF0000000u;
constexpr uint32_t ROUTED_SLOT_MASK = 0x0FFFFFFFu;

enum RoutedFileKind {
  ROUTED_PLAIN = 0,
  ROUTED_ARCHIVE = 1,
};

struct RoutedFile {
  int32_t kind;
  PlainFile* file;       // ROUTED_PLAIN
  int32_t archiveIndex;  // ROUTED_ARCHIVE
  ArchiveEntryStream stream;
};

extern RoutedFile* gRoutedFileTable[ROUTED_FILE_CAPACITY];
extern int32_t gRoutedFileCount;

// Slot 0 of the archive-aware set: the entry of the archive that serves the
// path, or the plain file when none does. 0 when neither opens; a path
// inside an archive whose entry is missing does not fall back to the plain
// file.
RoutedHandle OpenRoutedFile(const wchar_t* path, int cacheFlag, int unused, int async);
// Slot 0 of the plain set.
RoutedHandle OpenUnroutedFile(const wchar_t* path, int cacheFlag, int unused, int async);
// Slots 1 to 6; -1 for a handle that names no open routed file.
int CloseRoutedFile(RoutedHandle handle);
int64_t TellRoutedFile(RoutedHandle handle);
int SeekRoutedFile(RoutedHandle handle, int64_t offset, int origin);
// Whole elements read; 0 for an element size or count of 0.
size_t ReadRoutedFile(void* buffer, size_t elementSize, size_t count, RoutedHandle handle);
int IsRoutedFileEof(RoutedHandle handle);
int IsRoutedFileIdle(RoutedHandle handle);
// Slots 7 and 8: the process's current folder; 0, or -1 on failure.
int SetWorkingDirectory(const wchar_t* path);
int GetWorkingDirectory(wchar_t* buffer, size_t capacity);

// The plain file a routed handle reads; false for an archive's entry and
// for a handle that names no open routed file.
bool RoutedFileIdentity(RoutedHandle handle, FileIdentity* out);
// What the packed archive entry that serves `path` unpacks to: it is
// unpacked whole as it opens. 0 when no archive serves the path, or its
// entry is stored as it is or missing.
uint64_t PackedEntryUnpackedSize(const wchar_t* path);

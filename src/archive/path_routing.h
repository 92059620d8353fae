// Routing of paths into archives: the table of open archives with reference
// counts, the one-entry route cache and `gArchiveLock`.
//
// On Linux there are no drive letters: a full path starts at the file system
// root, written "\" like the rest of the routed path, e.g.
// "\HOME\ME\GAME\MODEL\MENU\POINTER.BMP". Routing compares these upper-cased
// paths; the archive file itself is opened by the path as written and found
// without regard to case.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "platform/kit_lock.h"

constexpr int ARCHIVE_TABLE_CAPACITY = 4096;
constexpr int ROUTE_PATH_CAPACITY = 1024;

struct ArchiveSlot {
  int32_t referenceCount;
  ArchiveContext context;
  wchar_t path[ROUTE_PATH_CAPACITY];
};

extern ArchiveSlot* gArchiveTable[ARCHIVE_TABLE_CAPACITY];
extern int32_t gArchiveCount;

extern int32_t gRouteCacheIndex;
extern wchar_t gRouteCachePath[ROUTE_PATH_CAPACITY];
extern int32_t gRouteCachePrefixLength;

extern KitLock gArchiveLock;
extern int32_t gArchiveManagerReady;

// Holds gArchiveLock for a scope, so every return path leaves it.
class ArchiveLockGuard {
 public:
  ArchiveLockGuard(const char* sourceFile, int sourceLine);
  ~ArchiveLockGuard();
  ArchiveLockGuard(const ArchiveLockGuard&) = delete;
  ArchiveLockGuard& operator=(const ArchiveLockGuard&) = delete;
};

// Finds an open archive by path (taking a reference) or opens it. `openPath`
// names the file to open when it differs from the table's path (null: the
// same). Returns the archive index, or -1.
int AcquireArchive(int cachedIndex, const wchar_t* path, void* image, uint64_t size, int copyImage, int copyHeadOnly,
                   int wholeFile, int async, const wchar_t* openPath = nullptr);
// Drops one reference (not below 0).
void ReleaseArchive(int index);
ArchiveContext* GetArchiveContext(int index);
// Closes every archive without references.
void PurgeArchives();

// The full path, upper-cased (a to z), "\" separated, "." and ".." resolved.
// -1 when it is longer than ROUTE_PATH_CAPACITY - 1 characters.
int MakeUpperFullPath(std::wstring* out, const wchar_t* path);
// 0 with the archive index (one reference taken) and the entry path in the
// archive's code page when an archive serves the path; -1 otherwise.
int RouteToArchive(const wchar_t* path, int* indexOut, std::string* entryOut);

// The table of open archives: found again by path, reference-counted, and
// closed only by a purge once nothing refers to them.
#include <cstring>
#include <cwchar>
#include <new>

#include "archive/file_access_table.h"
#include "archive/path_routing.h"
#include "platform/kit_memory.h"

// Each occupied slot holds one open archive, keyed by its path. gArchiveCount counts the non-null
// slots, which lets the scan in AcquireArchive stop early.
ArchiveSlot* gArchiveTable[ARCHIVE_TABLE_CAPACITY] = {};
int32_t gArchiveCount = 0;
KitLock gArchiveLock;
int32_t gArchiveManagerReady = 0;

// The lock is held for exactly the guard's scope, and the caller's source location is passed to
// EnterLock.
ArchiveLockGuard::ArchiveLockGuard(const char* sourceFile, int sourceLine) {
  EnterLock(&gArchiveLock, sourceFile, sourceLine);
}

ArchiveLockGuard::~ArchiveLockGuard() { LeaveLock(&gArchiveLock); }

namespace {

bool SlotHasPath(const ArchiveSlot* slot, const wchar_t* path) { return slot && std::wcscmp(slot->path, path) == 0; }

int OpenIntoContext(ArchiveContext* context, const wchar_t* path, void* image, uint64_t size, int copyImage,
                    int copyHeadOnly, int wholeFile, int async) {
  // The stored key string is used only when gArchiveKeySet is 1. A memory image takes precedence
  // over the whole-file and plain opens.
  const char* key = gArchiveKeySet == 1 ? gArchiveKeyString : nullptr;
  if (image) return OpenArchiveFromMemory(context, image, size, copyImage, copyHeadOnly, key, path);
  if (wholeFile) return OpenArchiveWhole(context, path, key, async);
  return OpenArchiveFile(context, path, key);
}

}  // namespace

int AcquireArchive(int cachedIndex, const wchar_t* path, void* image, uint64_t size, int copyImage, int copyHeadOnly,
                   int wholeFile, int async, const wchar_t* openPath) {
  if (!path || std::wcslen(path) >= ROUTE_PATH_CAPACITY) return -1;
  // `path` is the table key, and `openPath`, when given, is what gets opened. A hit adds a
  // reference instead of opening the archive again.
  if (cachedIndex >= 0 && cachedIndex < ARCHIVE_TABLE_CAPACITY && SlotHasPath(gArchiveTable[cachedIndex], path)) {
    ++gArchiveTable[cachedIndex]->referenceCount;
    return cachedIndex;
  }
  int freeSlot = -1;
  // The scan stops after gArchiveCount occupied slots, so it only notes holes before the last of
  // them; the loop below finds a hole otherwise.
  for (int i = 0, seen = 0; i < ARCHIVE_TABLE_CAPACITY && seen < gArchiveCount; ++i) {
    if (!gArchiveTable[i]) {
      freeSlot = i;
      continue;
    }
    ++seen;
    if (SlotHasPath(gArchiveTable[i], path)) {
      ++gArchiveTable[i]->referenceCount;
      return i;
    }
  }
  if (gArchiveCount >= ARCHIVE_TABLE_CAPACITY) {
    // The noted slot is dropped because the purge may free an earlier one.
    PurgeArchives();
    if (gArchiveCount >= ARCHIVE_TABLE_CAPACITY) return -1;
    freeSlot = -1;
  }
  if (freeSlot < 0) {
    for (freeSlot = 0; freeSlot < ARCHIVE_TABLE_CAPACITY && gArchiveTable[freeSlot]; ++freeSlot) {
    }
  }
  ArchiveContext context;
  ClearArchiveContext(&context);
  if (OpenIntoContext(&context, openPath ? openPath : path, image, size, copyImage, copyHeadOnly, wholeFile, async) !=
      0) {
    return -1;
  }
  ArchiveSlot* slot = static_cast<ArchiveSlot*>(KitAlloc(sizeof(ArchiveSlot)));
  if (!slot) {
    CloseArchive(&context);
    return -1;
  }
  std::memset(slot, 0, sizeof(*slot));
  // The opened context is copied into the slot by value and starts with one reference.
  slot->context = context;
  std::wcscpy(slot->path, path);
  slot->referenceCount = 1;
  gArchiveTable[freeSlot] = slot;
  ++gArchiveCount;
  return freeSlot;
}

// The count never goes below zero, and this never closes the archive; a count of zero only leaves
// the archive for PurgeArchives.
void ReleaseArchive(int index) {
  if (index < 0 || index >= ARCHIVE_TABLE_CAPACITY || !gArchiveTable[index]) return;
  if (gArchiveTable[index]->referenceCount > 0) --gArchiveTable[index]->referenceCount;
}

ArchiveContext* GetArchiveContext(int index) {
  if (index < 0 || index >= ARCHIVE_TABLE_CAPACITY || !gArchiveTable[index]) return nullptr;
  return &gArchiveTable[index]->context;
}

void PurgeArchives() {
  for (int i = 0; i < ARCHIVE_TABLE_CAPACITY; ++i) {
    ArchiveSlot* slot = gArchiveTable[i];
    if (!slot || slot->referenceCount >= 1) continue;
    CloseArchive(&slot->context);
    std::memset(slot, 0, sizeof(*slot));
    KitFree(slot);
    gArchiveTable[i] = nullptr;
    --gArchiveCount;
  }
}

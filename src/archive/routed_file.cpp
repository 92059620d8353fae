// Routed files: the handle table behind slots 0 to 8 of the file-access
// table.
#include "archive/routed_file.h"

#include <cstring>
#include <string>

#include "archive/archive_manager.h"
#include "archive/path_routing.h"
#include "platform/kit_log.h"
#include "platform/kit_memory.h"
#include "platform/paths.h"
#include "platform/plain_file.h"

// Each slot holds a zeroed KitAlloc'd RoutedFile, or null when free; the handle given out is the
// slot number with ROUTED_FILE_TAG in its top bits. gRoutedFileCount counts the occupied slots and
// caps new opens at ROUTED_FILE_CAPACITY.
RoutedFile* gRoutedFileTable[ROUTED_FILE_CAPACITY] = {};
int32_t gRoutedFileCount = 0;

namespace {

// The routed file a handle names, or null for a foreign, stale or free one.
RoutedFile* RoutedFileOf(RoutedHandle handle) {
  uint32_t value = static_cast<uint32_t>(handle);
  // Only the tag bits may be set above the slot mask: 0xF0000005 names slot 5, while a bare 5 or
  // 0xE0000005 is rejected.
  if ((value & ~ROUTED_SLOT_MASK) != ROUTED_FILE_TAG) return nullptr;
  uint32_t slot = value & ROUTED_SLOT_MASK;
  // A slot past the table, or one already freed, gives null, so a closed handle is refused rather
  // than reused.
  return slot < ROUTED_FILE_CAPACITY ? gRoutedFileTable[slot] : nullptr;
}

// The count is left alone here; the callers lower it only for a slot that was counted.
void FreeRoutedSlot(int slot) {
  KitFree(gRoutedFileTable[slot]);
  gRoutedFileTable[slot] = nullptr;
}

// Opens the archive entry that serves the path, or (none serving it, or
// routing off) the plain file. False when neither opens.
bool OpenRoutedTarget(RoutedFile* routed, const wchar_t* path, int cacheFlag, int async, bool route) {
  int index = -1;
  std::string entry;
  // A path an archive serves never falls back to the plain file: if its entry fails to open, the
  // reference RouteToArchive took is dropped and the open fails.
  if (route && RouteToArchive(path, &index, &entry) == 0) {
    routed->kind = ROUTED_ARCHIVE;
    routed->archiveIndex = index;
    if (OpenArchiveEntry(&routed->stream, GetArchiveContext(index), entry.c_str(), async) == 0) return true;
    ReleaseArchive(index);
    return false;
  }
  // Reached with routing off or when no archive's folder prefix matches the path.
  routed->kind = ROUTED_PLAIN;
  routed->file = OpenPlainFile(path, cacheFlag, 1, async);
  return routed->file != nullptr;
}

RoutedHandle OpenThroughTable(const wchar_t* path, int cacheFlag, int async, bool route) {
  // The manager is set up on first use, before the lock is taken.
  if (!gArchiveManagerReady) InitArchiveManager();
  if (!path) return 0;
  ArchiveLockGuard guard(__FILE__, __LINE__);
  // Since the count stays below capacity, the scan below always meets a null slot inside the
  // table.
  if (gRoutedFileCount >= ROUTED_FILE_CAPACITY) {
    WriteLogString(L"同時に開けるファイルの数が限界を超えました\n");
    return 0;
  }
  int slot = 0;
  while (gRoutedFileTable[slot]) ++slot;
  RoutedFile* routed = static_cast<RoutedFile*>(KitAlloc(sizeof(RoutedFile)));
  if (!routed) {
    WriteLogString(L"ファイルの情報を格納するメモリの確保に失敗しました\n");
    return 0;
  }
  std::memset(routed, 0, sizeof(*routed));
  // The slot is taken before the open so a failed open can undo it through FreeRoutedSlot; the
  // count rises only on success.
  gRoutedFileTable[slot] = routed;
  if (!OpenRoutedTarget(routed, path, cacheFlag, async, route)) {
    FreeRoutedSlot(slot);
    return 0;
  }
  ++gRoutedFileCount;
  // Slot 3, for example, becomes handle 0xF0000003.
  return static_cast<RoutedHandle>(static_cast<uint32_t>(slot) | ROUTED_FILE_TAG);
}

}  // namespace

RoutedHandle OpenRoutedFile(const wchar_t* path, int cacheFlag, int, int async) {
  return OpenThroughTable(path, cacheFlag, async, true);
}

RoutedHandle OpenUnroutedFile(const wchar_t* path, int cacheFlag, int, int async) {
  return OpenThroughTable(path, cacheFlag, async, false);
}

int CloseRoutedFile(RoutedHandle handle) {
  ArchiveLockGuard guard(__FILE__, __LINE__);
  RoutedFile* routed = RoutedFileOf(handle);
  if (!routed) return -1;
  if (routed->kind == ROUTED_ARCHIVE) {
    // The archive reference taken at open time is dropped before the entry's stream is closed.
    ReleaseArchive(routed->archiveIndex);
    CloseArchiveEntry(&routed->stream);
  } else {
    ClosePlainFile(routed->file);
  }
  // The low bits were already checked by RoutedFileOf above.
  FreeRoutedSlot(static_cast<int>(static_cast<uint32_t>(handle) & ROUTED_SLOT_MASK));
  --gRoutedFileCount;
  return 0;
}

bool RoutedFileIdentity(RoutedHandle handle, FileIdentity* out) {
  ArchiveLockGuard guard(__FILE__, __LINE__);
  const RoutedFile* routed = RoutedFileOf(handle);
  // Archive entries have no plain-file identity, so only ROUTED_PLAIN handles can answer.
  return routed && routed->kind == ROUTED_PLAIN && GetPlainFileIdentity(routed->file, out);
}

uint64_t PackedEntryUnpackedSize(const wchar_t* path) {
  if (!gArchiveManagerReady) InitArchiveManager();
  if (!path) return 0;
  ArchiveLockGuard guard(__FILE__, __LINE__);
  int index = -1;
  std::string entry;
  // Routing takes one archive reference, which the release below returns whether or not the entry
  // exists.
  if (RouteToArchive(path, &index, &entry) != 0) return 0;
  ArchiveContext* context = GetArchiveContext(index);
  const uint8_t* record = FindArchiveEntry(entry.c_str(), context);
  ArchiveEntryInfo info = {};
  if (record) ReadArchiveEntryInfo(context, record, &info);
  ReleaseArchive(index);
  // An entry stored as it is reports 0, like a missing one.
  return info.packed ? info.dataSize : 0;
}

int64_t TellRoutedFile(RoutedHandle handle) {
  RoutedFile* routed = RoutedFileOf(handle);
  if (!routed) return -1;
  return routed->kind == ROUTED_ARCHIVE ? TellArchiveEntry(&routed->stream) : TellPlainFile(routed->file);
}

int SeekRoutedFile(RoutedHandle handle, int64_t offset, int origin) {
  RoutedFile* routed = RoutedFileOf(handle);
  if (!routed) return -1;
  return routed->kind == ROUTED_ARCHIVE ? SeekArchiveEntry(&routed->stream, offset, origin)
                                        : SeekPlainFile(routed->file, offset, origin);
}

size_t ReadRoutedFile(void* buffer, size_t elementSize, size_t count, RoutedHandle handle) {
  RoutedFile* routed = RoutedFileOf(handle);
  if (!routed || elementSize == 0 || count == 0) return 0;
  // Cap the request so size x count cannot wrap around.
  if (count > SIZE_MAX / elementSize) count = SIZE_MAX / elementSize;
  // With elements of 4 bytes and a count of 3, 12 bytes are asked for; if 10 arrive, 2 whole
  // elements are reported and the partial one is dropped.
  size_t bytes = elementSize * count;
  size_t got = routed->kind == ROUTED_ARCHIVE ? static_cast<size_t>(ReadArchiveEntry(&routed->stream, buffer, bytes))
                                              : ReadPlainFile(routed->file, buffer, bytes);
  return got / elementSize;
}

int IsRoutedFileEof(RoutedHandle handle) {
  RoutedFile* routed = RoutedFileOf(handle);
  if (!routed) return -1;
  return routed->kind == ROUTED_ARCHIVE ? IsArchiveEntryEof(&routed->stream) : IsPlainFileEof(routed->file);
}

int IsRoutedFileIdle(RoutedHandle handle) {
  RoutedFile* routed = RoutedFileOf(handle);
  if (!routed) return -1;
  return routed->kind == ROUTED_ARCHIVE ? CompleteEntryRead(&routed->stream) : IsPlainFileReady(routed->file);
}

int SetWorkingDirectory(const wchar_t* path) { return path && SetWorkingFolder(path) ? 0 : -1; }

int GetWorkingDirectory(wchar_t* buffer, size_t capacity) {
  std::wstring folder = GetWorkingFolder();
  // The buffer needs room for the terminator too: a 5-character folder needs a capacity of at
  // least 6, and size + 1 characters are copied.
  if (!buffer || folder.empty() || folder.size() >= capacity) return -1;
  std::wmemcpy(buffer, folder.c_str(), folder.size() + 1);
  return 0;
}

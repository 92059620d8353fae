/*
 * Sets up and tears down the archive layer: the global lock, purging of open archives, and the
 * ready flag. StartArchiveAccess and StopArchiveAccess are the paired steps given to the kit; the
 * working folder saved at start is restored at stop. CheckArchiveFile opens an archive in a
 * scratch context and closes it again.
 */
#include "archive/archive_manager.h"

#include <memory>

#include "archive/file_access_table.h"
#include "archive/path_routing.h"
#include "platform/archive_hooks.h"

namespace {
constexpr size_t SAVED_FOLDER_CAPACITY = 4096;
wchar_t gSavedWorkingFolder[SAVED_FOLDER_CAPACITY] = {};
int32_t gWorkingFolderSaved = 0;
}  // namespace

int InitArchiveManager() {
  // A second call changes nothing and reports -1; the lock is created only once.
  if (gArchiveManagerReady) return -1;
  InitLock(&gArchiveLock);
  {
    ArchiveLockGuard guard(__FILE__, __LINE__);
    PurgeArchives();
  }
  gArchiveManagerReady = 1;
  return 0;
}

int TermArchiveManager() {
  if (!gArchiveManagerReady) return -1;
  {
    ArchiveLockGuard guard(__FILE__, __LINE__);
    PurgeArchives();
  }
  DeleteLock(&gArchiveLock);
  gArchiveManagerReady = 0;
  return 0;
}

void StartArchiveAccess() {
  InitArchiveManager();
  InstallFileAccessTable(nullptr);
  // The saved flag is set only when the getter returns 0, so StopArchiveAccess restores only a
  // folder actually obtained.
  gWorkingFolderSaved = gFileAccessTable.getWorkingFolder(gSavedWorkingFolder, SAVED_FOLDER_CAPACITY) == 0;
}

void StopArchiveAccess() {
  if (gWorkingFolderSaved) gFileAccessTable.setWorkingFolder(gSavedWorkingFolder);
  gWorkingFolderSaved = 0;
  TermArchiveManager();
}

void InstallArchiveAccessHooks() {
  gArchiveAccessHooks = {StartArchiveAccess, StopArchiveAccess};
  InstallArchiveFileReads();
}

int CheckArchiveFile(const wchar_t* path) {
  // The unique_ptr frees the context on both the failure and success paths.
  std::unique_ptr<ArchiveContext> context(new ArchiveContext());
  ClearArchiveContext(context.get());
  // The game's key string is used only when gArchiveKeySet is 1; otherwise the no-key key is made.
  const char* key = gArchiveKeySet == 1 ? gArchiveKeyString : nullptr;
  if (OpenArchiveFile(context.get(), path, key) != 0) return -1;
  CloseArchive(context.get());
  return 0;
}

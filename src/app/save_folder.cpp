#include "app/save_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/announce.h"
#include "platform/kit.h"
#include "platform/new_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

std::wstring gSaveDir;

namespace {

// Held in the save folder for the program's life: a second instance with
// another runtime folder (a desktop session and a shell) must not write the
// same saves.
const wchar_t kSaveFolderLock[] = L"game.lock";

// Why the save folders could not all be made, kept for the writes that
// then fail for want of a folder.
struct FolderFailure {
  int error = 0;
  std::wstring folder;
};
FolderFailure gFolderFailure;
int gFolderLock = FOLDER_LOCK_NONE;

// Creates each folder in turn; the first that cannot be made is kept with its reason.
void CreateOrKeepFailure(const std::wstring& folder, bool wholePath) {
  if (gFolderFailure.error != 0) return;
  if (wholePath ? CreateFolderPath(folder) : CreateFolder(folder)) return;
  gFolderFailure.error = errno != 0 ? errno : EIO;
  gFolderFailure.folder = folder;
}

}  // namespace

std::wstring SaveFilePath(const std::wstring& name) {
  if (gSaveDir.empty()) return std::wstring();
  return gSaveDir + L"\\" + name;
}

void CreateSaveFolders(const std::wstring& documents) {
  gSaveDir.clear();
  gFolderFailure = FolderFailure{};
  gFolderLock = FOLDER_LOCK_NONE;
  if (documents.empty()) {
    std::fprintf(stderr,
                 "save: no home folder was found (HOME is unset and the password database has no entry for "
                 "this user); the game runs without saving\n");
    return;
  }
  const std::wstring publisher = documents + L"\\Quenmar";
  gSaveDir = publisher + L"\\Skyvelle - Vortane";
  CreateOrKeepFailure(publisher, true);
  CreateOrKeepFailure(gSaveDir, false);
  CreateOrKeepFailure(SaveFilePath(REPLAY_FOLDER), false);
  CreateOrKeepFailure(SaveFilePath(SCREENSHOT_FOLDER), false);
}

bool LockSaveFolder() {
  if (gSaveDir.empty()) return true;
  gFolderLock = LockFolderForInstance(gSaveDir.c_str(), kSaveFolderLock);
  return gFolderLock != FOLDER_LOCK_TAKEN && gFolderLock != FOLDER_LOCK_LINKED;
}

std::wstring SaveFolderLockProblem() {
  if (gFolderLock != FOLDER_LOCK_LINKED) return std::wstring();
  return L"Skyvelle - Vortane!! cannot lock its save folder: " +
         Utf8ToWide(MapGamePath(SaveFilePath(kSaveFolderLock))) +
         L" is a symbolic link, which the game does not follow. Remove the link and start again.";
}

bool WriteFileReplacing(const std::wstring& gamePath, const void* data, size_t size) {
  if (gamePath.empty()) {
    errno = ENOENT;  // no save folder
    return false;
  }
  return WriteFileReplacingOld(gamePath, data, size);
}

void RemoveStaleSaveTemporaries() {
  // Without the folder's lock another instance may be writing them.
  if (gSaveDir.empty() || gFolderLock != FOLDER_LOCK_HELD) return;
  RemoveStaleTemporaryFiles(gSaveDir);
  RemoveStaleTemporaryFiles(SaveFilePath(REPLAY_FOLDER));
  RemoveStaleTemporaryFiles(SaveFilePath(SCREENSHOT_FOLDER));
}

std::string WriteFailureReason(int error) {
  // A write into a folder that could not be made fails as "no such file";
  // the reason that counts is why the folder is missing.
  if (error == ENOENT && gFolderFailure.error != 0) {
    return std::string(std::strerror(gFolderFailure.error)) + " (creating the folder " +
           MapGamePath(gFolderFailure.folder) + ")";
  }
  return std::strerror(error);
}

void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, const std::string& reason) {
  const std::string path = gamePath.empty() ? std::string("(no save folder)") : MapGamePath(gamePath);
  std::fprintf(stderr, "save: cannot write %s: %s\n", path.c_str(), reason.c_str());
  ShowNotice(noticeKey, nullptr);
}

void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, int error) {
  TellWriteFailure(noticeKey, gamePath, WriteFailureReason(error));
}

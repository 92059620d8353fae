#include "app/save_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "app/announce.h"
#include "app/stored_file.h"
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
// then fail for want of a folder. When the save folder itself is missing,
// nothing at all is saved under `saveDir`.
struct FolderFailure {
  int error = 0;
  std::wstring folder;
  bool nothingSaved = false;
  std::wstring saveDir;
};
FolderFailure gFolderFailure;
int gFolderLock = FOLDER_LOCK_NONE;

// What this run has told of the saves that failed: each file's failure once
// for each reason, and that nothing is saved once, lest the same line come
// back at every save.
struct ToldFailures {
  std::set<std::pair<std::string, std::string>> fileReasons;
  bool nothingSaved = false;
};
ToldFailures gTold;

const char kNothingSavedNotice[] = "ANNOUNCE_NOTHING_SAVED";
const char kNoHomeReason[] = "no home folder was found";

// Why nothing is being saved, as a notice says it: no home folder, or the
// save folder's making failed.
std::string NothingSavedReason() {
  return gSaveDir.empty() ? std::string(kNoHomeReason) : std::strerror(gFolderFailure.error);
}

// The notice that nothing is being saved, and why. Once a run.
void ShowNothingSavedNotice() {
  if (gTold.nothingSaved) return;
  gTold.nothingSaved = true;
  ShowNotice(kNothingSavedNotice, nullptr, NothingSavedReason());
}

// Creates each folder in turn; the first that cannot be made is kept with its
// reason, and named as the folder that failed on its path (a missing
// documents folder, not the save folder it would hold).
void CreateOrKeepFailure(const std::wstring& folder, bool wholePath) {
  if (gFolderFailure.error != 0) return;
  std::string failed;
  if (wholePath ? CreateFolderPath(folder, &failed) : CreateFolder(folder)) return;
  gFolderFailure.error = errno != 0 ? errno : EIO;
  gFolderFailure.folder = failed.empty() ? folder : Utf8ToWide(failed);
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
  ForgetToldSaveFailures();
  if (documents.empty()) {
    std::fprintf(stderr,
                 "save: no home folder was found (HOME is unset and the password database has no entry for "
                 "this user); the game runs without saving\n");
    ShowNothingSavedNotice();
    return;
  }
  const std::wstring publisher = documents + L"\\Quenmar";
  gSaveDir = publisher + L"\\Skyvelle - Vortane";
  CreateOrKeepFailure(publisher, true);
  CreateOrKeepFailure(gSaveDir, false);
  if (gFolderFailure.error != 0) {
    // Without the save folder every save fails alike: said once here, where
    // each failed save would otherwise name only its own file.
    gFolderFailure.nothingSaved = true;
    gFolderFailure.saveDir = gSaveDir;
    std::fprintf(stderr, "save: nothing is being saved: the folder %s cannot be made: %s\n",
                 MapGamePath(gFolderFailure.folder).c_str(), std::strerror(gFolderFailure.error));
    ShowNothingSavedNotice();
  }
  CreateOrKeepFailure(SaveFilePath(REPLAY_FOLDER), false);
  CreateOrKeepFailure(SaveFilePath(SCREENSHOT_FOLDER), false);
}

bool NothingIsSaved() {
  return gSaveDir.empty() || (gFolderFailure.nothingSaved && gFolderFailure.saveDir == gSaveDir);
}

bool LockSaveFolder() {
  if (gSaveDir.empty()) return true;
  gFolderLock = LockFolderForInstance(gSaveDir.c_str(), kSaveFolderLock);
  // Without a save folder there is nothing to keep apart, and nothing to tell.
  if (gFolderLock == FOLDER_LOCK_NONE && *FolderLockProblem() && !NothingIsSaved()) {
    std::fprintf(stderr, "save: the save folder's lock is passed over: %s; the game runs without it\n",
                 FolderLockProblem());
  }
  return gFolderLock == FOLDER_LOCK_HELD || gFolderLock == FOLDER_LOCK_NONE;
}

std::wstring SaveFolderLockProblem() {
  if (gFolderLock != FOLDER_LOCK_LINKED && gFolderLock != FOLDER_LOCK_NOT_A_FILE) return std::wstring();
  const wchar_t* remedy = gFolderLock == FOLDER_LOCK_LINKED
                              ? L". Remove the link and start again."
                              : L", not a file the game can lock. Remove it and start again.";
  return L"Skyvelle - Vortane!! cannot lock its save folder: " + Utf8ToWide(FolderLockProblem()) + remedy;
}

bool WriteFileReplacing(const std::wstring& gamePath, const void* data, size_t size, WriteFailure* failure) {
  if (gamePath.empty()) {
    errno = ENOENT;  // no save folder
    if (failure) *failure = WriteFailure{WRITE_FAILED_AT_FILE, ENOENT, std::string(), 0};
    return false;
  }
  return WriteFileReplacingOld(gamePath, data, size, failure);
}

void RemoveStaleSaveTemporaries() {
  // Without the folder's lock another instance may be writing them.
  if (gSaveDir.empty() || gFolderLock != FOLDER_LOCK_HELD) return;
  RemoveStaleTemporaryFiles(gSaveDir);
  RemoveStaleTemporaryFiles(SaveFilePath(REPLAY_FOLDER));
  RemoveStaleTemporaryFiles(SaveFilePath(SCREENSHOT_FOLDER));
  // A save through a link is written beside the file it leads to.
  for (const wchar_t* name : STORED_FILE_NAMES) RemoveStaleTemporaryFilesOf(SaveFilePath(name));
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

namespace {

// The reason of a failed write as the notice bar says it: the system's word
// for the error, of the folder's making when that is the cause.
std::string BriefWriteFailureReason(int error) {
  if (error == ENOENT && gFolderFailure.error != 0) return std::strerror(gFolderFailure.error);
  return std::strerror(error);
}

}  // namespace

void ForgetToldSaveFailures() { gTold = ToldFailures{}; }

void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, const std::string& reason,
                      const std::string& brief, SaveAskedBy askedBy) {
  const std::string path = gamePath.empty() ? std::string("(no save folder)") : MapGamePath(gamePath);
  // The game makes its own saves again and again: told once a run for each
  // file and reason. Each save the player asks for is told.
  if (askedBy == SaveAskedBy::kGame && !gTold.fileReasons.emplace(path, reason).second) return;
  std::fprintf(stderr, "save: cannot write %s: %s\n", path.c_str(), reason.c_str());
  if (askedBy == SaveAskedBy::kPlayer) {
    // Said of this save itself: the notice that nothing is saved was shown
    // once, long ago perhaps, and does not say that this one failed.
    ShowNotice(noticeKey, nullptr, NothingIsSaved() ? NothingSavedReason() : brief);
  } else if (NothingIsSaved()) {
    ShowNothingSavedNotice();
  } else {
    ShowNotice(noticeKey, nullptr, brief);
  }
}

void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, int error, SaveAskedBy askedBy) {
  TellWriteFailure(noticeKey, gamePath, WriteFailureReason(error), BriefWriteFailureReason(error), askedBy);
}

#include "app/save_folder.h"

#include <cerrno>
#include <cstdio>

#include "app/announce.h"
#include "platform/new_file.h"
#include "platform/paths.h"

std::wstring gSaveDir;

std::wstring SaveFilePath(const std::wstring& name) {
  if (gSaveDir.empty()) return std::wstring();
  return gSaveDir + L"\\" + name;
}

void CreateSaveFolders(const std::wstring& documents) {
  gSaveDir.clear();
  if (documents.empty()) return;
  const std::wstring publisher = documents + L"\\Quenmar";
  const std::wstring product = publisher + L"\\Skyvelle - Vortane";
  // An existing folder is the normal case; a failure shows later as files
  // that cannot be written.
  CreateFolder(publisher);
  CreateFolder(product);
  gSaveDir = product;
  CreateFolder(SaveFilePath(REPLAY_FOLDER));
  CreateFolder(SaveFilePath(SCREENSHOT_FOLDER));
}

bool WriteFileReplacing(const std::wstring& gamePath, const void* data, size_t size) {
  if (gamePath.empty()) {
    errno = ENOENT;  // no save folder
    return false;
  }
  return WriteFileReplacingOld(gamePath, data, size);
}

void RemoveStaleSaveTemporaries() {
  if (gSaveDir.empty()) return;
  RemoveStaleTemporaryFiles(gSaveDir);
  RemoveStaleTemporaryFiles(SaveFilePath(REPLAY_FOLDER));
  RemoveStaleTemporaryFiles(SaveFilePath(SCREENSHOT_FOLDER));
}

void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, const std::string& reason) {
  const std::string path = gamePath.empty() ? std::string("(no save folder)") : MapGamePath(gamePath);
  std::fprintf(stderr, "save: cannot write %s: %s\n", path.c_str(), reason.c_str());
  ShowNotice(noticeKey, nullptr);
}

#include "app/save_folder.h"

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
  if (gamePath.empty()) return false;
  return WriteFileReplacingOld(gamePath, data, size);
}

#include "app/save_folder.h"

#include <cstdio>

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
  const std::string finalPath = MapGamePath(gamePath);
  const std::string tempPath = finalPath + ".tmp";
  std::FILE* file = std::fopen(tempPath.c_str(), "wb");
  if (!file) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    std::remove(tempPath.c_str());
    return false;
  }
  return true;
}

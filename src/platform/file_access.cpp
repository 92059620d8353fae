#include "platform/file_access.h"

#include <cstdio>

#include "archive/file_access_table.h"
#include "platform/paths.h"

bool ReadPlainFileWhole(const std::wstring& gamePath, std::vector<uint8_t>* out) {
  std::string path = MapGamePath(gamePath);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  out->clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) out->insert(out->end(), buffer, buffer + n);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// Goes through slot 0 / read / close of the file-access table, so assets
// come from their archive when one serves the path.
bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out) {
  const FileAccessTable& table = gFileAccessTable;
  RoutedHandle handle = table.open(gamePath.c_str(), 0, 0, 0);
  if (handle == 0) return false;
  // The size is taken first, so a read cut short (a damaged archive) is
  // reported as a failure rather than handed on as a whole file.
  int64_t size = -1;
  if (table.seek(handle, 0, 2) == 0) size = table.tell(handle);
  bool ok = size >= 0 && table.seek(handle, 0, 0) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = size == 0 || table.read(out->data(), 1, out->size(), handle) == out->size();
  }
  table.close(handle);
  if (!ok) out->clear();
  return ok;
}

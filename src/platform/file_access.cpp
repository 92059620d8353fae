#include "platform/file_access.h"

#include <cstdio>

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

bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out) {
  return ReadPlainFileWhole(gamePath, out);
}

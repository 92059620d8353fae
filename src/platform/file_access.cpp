#include "platform/file_access.h"

#include <cstdio>

#include "platform/paths.h"
#include "platform/plain_file.h"

namespace {

// Plain files until the archive layer installs its reader.
WholeFileReader gWholeFileReader = nullptr;

}  // namespace

bool ReadPlainFileWhole(const std::wstring& gamePath, std::vector<uint8_t>* out) {
  out->clear();
  std::string path = MapGamePath(gamePath);
  FILE* file = OpenRegularFileStream(path);
  if (!file) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) out->insert(out->end(), buffer, buffer + n);
  bool ok = !std::ferror(file);
  std::fclose(file);
  if (!ok) out->clear();
  return ok;
}

void InstallWholeFileReader(WholeFileReader reader) { gWholeFileReader = reader; }

bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out) {
  return gWholeFileReader != nullptr ? gWholeFileReader(gamePath, out) : ReadPlainFileWhole(gamePath, out);
}

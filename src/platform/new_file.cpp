#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/paths.h"

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the bytes to a fresh temporary file beside `finalPath` and flushes
// them to disk; the temporary name is returned in `tempPath`.
bool WriteTemporary(const std::string& finalPath, const void* data, size_t size, std::string* tempPath) {
  *tempPath = finalPath + ".tmp-XXXXXX";
  int fd = mkstemp(&(*tempPath)[0]);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok) unlink(tempPath->c_str());
  return ok;
}

}  // namespace

bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size) {
  std::string finalPath = MapGamePath(gamePath);
  if (finalPath.empty()) return false;
  std::string tempPath;
  bool ok = WriteTemporary(finalPath, data, size, &tempPath);
  if (!ok) return false;
  // link() refuses an existing name, so a file that appeared since the
  // caller chose the name is never replaced.
  ok = ok && link(tempPath.c_str(), finalPath.c_str()) == 0;
  unlink(tempPath.c_str());
  return ok;
}

bool WriteFileReplacingOld(const std::wstring& gamePath, const void* data, size_t size) {
  std::string finalPath = MapGamePath(gamePath);
  if (finalPath.empty()) return false;
  std::string tempPath;
  if (!WriteTemporary(finalPath, data, size, &tempPath)) return false;
  if (rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    unlink(tempPath.c_str());
    return false;
  }
  return true;
}

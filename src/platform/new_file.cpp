#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace {

const char kTemporaryMark[] = ".tmp-";
constexpr size_t kTemporaryMarkLength = sizeof(kTemporaryMark) - 1;
constexpr size_t kTemporarySuffixLength = 6;  // the XXXXXX mkstemp fills in

int SystemLink(const char* from, const char* to) { return link(from, to); }

int SystemRenameNoReplace(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Runs the clean-up of a failed step without letting it change errno, so
// the caller still sees why the step failed.
void UnlinkKeepingErrno(const std::string& path) {
  const int saved = errno;
  unlink(path.c_str());
  errno = saved;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the bytes to a fresh temporary file beside `finalPath` and flushes
// them to disk; the temporary name is returned in `tempPath`.
bool WriteTemporary(const std::string& finalPath, const void* data, size_t size, std::string* tempPath) {
  *tempPath = finalPath + kTemporaryMark + std::string(kTemporarySuffixLength, 'X');
  int fd = mkstemp(&(*tempPath)[0]);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (written && closed) return true;
  if (!written) errno = writeError;  // the first failure is the reason told
  UnlinkKeepingErrno(*tempPath);
  return false;
}

int SystemFlushFolder(const char* folder) {
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = fsync(fd);
  close(fd);
  return result;
}

// A name change reaches the disk only with its folder: without this a power
// cut right after a save can bring back the old file, or none. Some file
// systems cannot flush a folder; the file itself is on disk already.
void FlushFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int saved = errno;
  gFileNamingOps.flushFolder(folder.c_str());
  errno = saved;
}

// Last resort where neither call above works: the final name is taken by an
// empty file created exclusively, then the written file is renamed over it.
bool ReserveThenRename(const std::string& tempPath, const std::string& finalPath) {
  int fd = open(finalPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  if (rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    UnlinkKeepingErrno(finalPath);
    return false;
  }
  return true;
}

// Gives the temporary file the final name unless that name exists. Each way
// refuses an existing name; a file system that lacks one (no hard links on
// FAT, exFAT and many FUSE mounts; no exclusive rename on older kernels or
// network mounts) falls through to the next. errno is EEXIST on a collision.
bool NameExclusively(const std::string& tempPath, const std::string& finalPath) {
  if (gFileNamingOps.renameNoReplace(tempPath.c_str(), finalPath.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  if (gFileNamingOps.link(tempPath.c_str(), finalPath.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  return ReserveThenRename(tempPath, finalPath);
}

bool IsTemporaryName(const char* name) {
  const size_t length = std::strlen(name);
  if (length <= kTemporaryMarkLength + kTemporarySuffixLength) return false;
  const char* mark = name + length - kTemporarySuffixLength - kTemporaryMarkLength;
  if (std::memcmp(mark, kTemporaryMark, kTemporaryMarkLength) != 0) return false;
  for (const char* c = mark + kTemporaryMarkLength; *c; ++c) {
    const bool alphanumeric = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    if (!alphanumeric) return false;
  }
  return true;
}

}  // namespace

FileNamingOps gFileNamingOps = {SystemLink, SystemRenameNoReplace, SystemFlushFolder};

void ResetFileNamingOps() { gFileNamingOps = FileNamingOps{SystemLink, SystemRenameNoReplace, SystemFlushFolder}; }

bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size) {
  std::string finalPath = MapGamePath(gamePath);
  if (finalPath.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string tempPath;
  if (!WriteTemporary(finalPath, data, size, &tempPath)) return false;
  const bool ok = NameExclusively(tempPath, finalPath);
  UnlinkKeepingErrno(tempPath);  // gone already after a rename; a link leaves it
  if (ok) FlushFolderOf(finalPath);
  return ok;
}

bool WriteFileReplacingOld(const std::wstring& gamePath, const void* data, size_t size) {
  std::string finalPath = MapGamePath(gamePath);
  if (finalPath.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string tempPath;
  if (!WriteTemporary(finalPath, data, size, &tempPath)) return false;
  if (rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    UnlinkKeepingErrno(tempPath);
    return false;
  }
  FlushFolderOf(finalPath);
  return true;
}

int RemoveStaleTemporaryFiles(const std::wstring& gameFolder) {
  const std::string folder = MapGamePath(gameFolder);
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(dir);
  if (removed > 0) FlushFolderOf(folder + "/.");
  return removed;
}

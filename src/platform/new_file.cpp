#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/paths.h"

namespace {

// A file being written ("<name>.tmp-XXXXXX"), and one written whole and
// flushed that waits for its name ("<name>.new-XXXXXX"; only where the name
// has to be reserved first, see ReserveThenRename).
const char kTemporaryMark[] = ".tmp-";
const char kFinishedMark[] = ".new-";
constexpr size_t kMarkLength = sizeof(kTemporaryMark) - 1;
static_assert(sizeof(kFinishedMark) == sizeof(kTemporaryMark), "both marks are as long");
constexpr size_t kTemporarySuffixLength = 6;  // the XXXXXX mkstemp fills in

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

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

// The process's file-creation mask, which mkstemp does not apply.
mode_t CreationMask() {
  FILE* status = std::fopen("/proc/self/status", "re");
  unsigned mask = 022;  // the usual one, should the kernel not say
  char line[128];
  while (status && std::fgets(line, sizeof(line), status)) {
    if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
  }
  if (status) std::fclose(status);
  return static_cast<mode_t>(mask & 0777);
}

// The permissions the file under `finalPath` is to have: those of the file
// it replaces, else what any new file gets (0666 under the umask).
mode_t ModeFor(const std::string& finalPath) {
  struct stat st;
  if (stat(finalPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return 0666 & ~CreationMask();
}

// Writes the bytes to a fresh temporary file beside `finalPath` and flushes
// them to disk; the temporary name is returned in `tempPath`.
bool WriteTemporary(const std::string& finalPath, const void* data, size_t size, std::string* tempPath) {
  *tempPath = finalPath + kTemporaryMark + std::string(kTemporarySuffixLength, 'X');
  const mode_t mode = ModeFor(finalPath);
  int fd = mkstemp(&(*tempPath)[0]);
  if (fd < 0) return false;
  fchmod(fd, mode);  // mkstemp makes it 0600; a file system without modes (FAT) keeps its own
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
  const int saved = errno;
  gFileNamingOps.flushFolder(FolderOf(path).c_str());
  errno = saved;
}

std::string FinishedNameOf(const std::string& tempPath) {
  std::string finished = tempPath;
  finished.replace(finished.size() - kTemporarySuffixLength - kMarkLength, kMarkLength, kFinishedMark);
  return finished;
}

// Last resort where neither call above works: the final name is taken by an
// empty file created exclusively, then the written file is renamed over it.
// The written file first takes its finished name, so a kill between the two
// steps leaves a whole file that start-up can tell from one cut short, and
// puts in its place (RemoveStaleTemporaryFiles).
bool ReserveThenRename(const std::string& tempPath, const std::string& finalPath) {
  const std::string finished = FinishedNameOf(tempPath);
  if (rename(tempPath.c_str(), finished.c_str()) != 0) return false;
  int fd = open(finalPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    UnlinkKeepingErrno(finished);
    return false;
  }
  close(fd);
  if (rename(finished.c_str(), finalPath.c_str()) != 0) {
    UnlinkKeepingErrno(finalPath);
    UnlinkKeepingErrno(finished);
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

// True when `name` is "<final name>" + `mark` + six letters or digits.
bool HasWriterMark(const std::string& name, const char* mark) {
  if (name.size() <= kMarkLength + kTemporarySuffixLength) return false;
  const size_t at = name.size() - kTemporarySuffixLength - kMarkLength;
  if (name.compare(at, kMarkLength, mark) != 0) return false;
  for (size_t i = at + kMarkLength; i < name.size(); ++i) {
    const char c = name[i];
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alphanumeric) return false;
  }
  return true;
}

bool IsPlainFile(const std::string& path, off_t* size) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size = st.st_size;
  return true;
}

// A finished file whose name was reserved (an empty file) when the writer
// was killed takes that name now; any other is removed, as nobody was told
// it was saved. True when the folder changed.
bool SettleFinishedFile(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  const std::string finalPath = folder + "/" + name.substr(0, name.size() - kMarkLength - kTemporarySuffixLength);
  off_t size = 0, finalSize = 0;
  if (!IsPlainFile(path, &size)) return false;
  if (IsPlainFile(finalPath, &finalSize) && finalSize == 0 && rename(path.c_str(), finalPath.c_str()) == 0) {
    return true;
  }
  return unlink(path.c_str()) == 0;
}

// Symbolic links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinkSteps = 40;

// The file a write of `path` must replace: `path` itself, or the last file
// its chain of symbolic links leads to (a link's relative target is taken
// from the link's folder). The links stay as the player made them. A chain
// that ends nowhere gives the name it ends on, which the write then creates,
// as "wb" through the link would; false (ELOOP) for a chain without end.
bool FollowLinks(const std::string& path, std::string* target) {
  *target = path;
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    struct stat st;
    if (lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(target->c_str(), link.data(), link.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) >= link.size()) {  // grew since it was measured
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string next(link.data(), static_cast<size_t>(length));
    *target = !next.empty() && next[0] == '/' ? next : FolderOf(*target) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

bool InProcessGroups(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<size_t>(i)] == group) return true;
  }
  return false;
}

// Whether the file's permission bits let this user write it: the owner's
// bits for its owner, else the group's for a member, else the others'. Root
// is judged by the bits too, so a file the player made read-only stays
// unwritten whoever runs the game. A file not there yet is free to make.
bool ModeAllowsWriting(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return true;
  if (st.st_uid == geteuid()) return (st.st_mode & S_IWUSR) != 0;
  if (InProcessGroups(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
  closedir(dir);
  return names;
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
  const std::string namedPath = MapGamePath(gamePath);
  if (namedPath.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string finalPath;
  if (!FollowLinks(namedPath, &finalPath)) return false;
  if (!ModeAllowsWriting(finalPath)) {
    errno = EACCES;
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
  int cleared = 0;
  // Listed first: the folder changes as the names are handled.
  for (const std::string& name : FolderNames(folder)) {
    off_t size = 0;
    if (HasWriterMark(name, kTemporaryMark)) {
      if (IsPlainFile(folder + "/" + name, &size) && unlink((folder + "/" + name).c_str()) == 0) ++cleared;
    } else if (HasWriterMark(name, kFinishedMark)) {
      if (SettleFinishedFile(folder, name)) ++cleared;
    }
  }
  if (cleared > 0) FlushFolderOf(folder + "/.");
  return cleared;
}

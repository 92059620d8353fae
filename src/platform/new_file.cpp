#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

int SystemMakeTemporary(char* pathPattern) { return mkstemp(pathPattern); }

int SystemChangeOwner(int fd, uid_t owner, gid_t group) { return fchown(fd, owner, group); }

// Notes where and why a step failed (errno), for a caller that asks; false.
bool Fail(WriteFailure* failure, int place) {
  if (failure) {
    failure->place = place;
    failure->error = errno;
  }
  return false;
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

// The kernel's bounds on a file's list of extended attribute names and on
// one value; a file past them keeps its attributes out of the copy.
constexpr size_t kMaxAttributeBytes = 64 * 1024;

// Gives the new file the extended attributes of the one it replaces (its
// ACLs are among them). One this file system or user cannot set is left out:
// the save matters more than an attribute.
void CopyExtendedAttributes(const std::string& fromPath, int toFd) {
  const ssize_t listSize = llistxattr(fromPath.c_str(), nullptr, 0);
  if (listSize <= 0 || static_cast<size_t>(listSize) > kMaxAttributeBytes) return;
  std::vector<char> names(static_cast<size_t>(listSize));
  const ssize_t listed = llistxattr(fromPath.c_str(), names.data(), names.size());
  std::vector<char> value(kMaxAttributeBytes);
  for (size_t at = 0; listed > 0 && at < static_cast<size_t>(listed);) {
    const char* name = names.data() + at;
    at += strnlen(name, static_cast<size_t>(listed) - at) + 1;
    if (at > static_cast<size_t>(listed)) break;  // a name without its end: the list changed meanwhile
    const ssize_t got = lgetxattr(fromPath.c_str(), name, value.data(), value.size());
    if (got >= 0) fsetxattr(toFd, name, value.data(), static_cast<size_t>(got), 0);
  }
}

// Gives the new file the owner and group of the one it replaces, else at
// least its group (a user who may not give a file away may still give it a
// group of theirs); false when this user may give neither, and the file
// stays this user's, as any file it makes.
bool GiveOwnerOf(const struct stat& old, int fd) {
  return gFileNamingOps.changeOwner(fd, old.st_uid, old.st_gid) == 0 ||
         gFileNamingOps.changeOwner(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// Gives the new file what the replaced one had beyond its bytes, as far as
// this user may: its owner and group (root saving a player's file leaves it
// the player's), its permissions and its extended attributes. A new name gets
// what any program's new file gets: 0666 under the umask.
void TakeOverFileAttributes(const std::string& finalPath, bool replacing, int fd) {
  struct stat old;
  if (!replacing || stat(finalPath.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
    fchmod(fd, 0666 & ~CreationMask());
    return;
  }
  GiveOwnerOf(old, fd);  // before the mode: a change of owner clears the set-user and set-group bits
  fchmod(fd, old.st_mode & 07777);  // a file system without modes (FAT) keeps its own
  CopyExtendedAttributes(finalPath, fd);
}

// A refusal to make a file in a folder: the folder's permissions or mount,
// not the file's, are the cause.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Makes a fresh temporary file beside `finalPath` (its name in `tempPath`):
// its descriptor, or -1.
int MakeTemporaryBeside(const std::string& finalPath, std::string* tempPath, WriteFailure* failure) {
  *tempPath = finalPath + kTemporaryMark + std::string(kTemporarySuffixLength, 'X');
  const int fd = gFileNamingOps.makeTemporary(&(*tempPath)[0]);
  if (fd < 0) Fail(failure, FolderRefuses(errno) ? WRITE_FAILED_AT_FOLDER : WRITE_FAILED_AT_FILE);
  return fd;
}

// Writes the bytes to a fresh temporary file beside `finalPath` and flushes
// them to disk; the temporary name is returned in `tempPath`. One that is to
// replace the file there takes over its permissions, owner and attributes.
bool WriteTemporary(const std::string& finalPath, bool replacing, const void* data, size_t size,
                    std::string* tempPath, WriteFailure* failure) {
  const int fd = MakeTemporaryBeside(finalPath, tempPath, failure);
  if (fd < 0) return false;
  TakeOverFileAttributes(finalPath, replacing, fd);
  const bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (written && closed) return true;
  if (!written) errno = writeError;  // the first failure is the reason told
  Fail(failure, WRITE_FAILED_AT_FILE);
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

// `path` as it is told: its folder without links or "..", where that folder
// can be found.
std::string TidyPath(const std::string& path) {
  char folder[PATH_MAX];
  if (!realpath(FolderOf(path).c_str(), folder)) return path;
  const std::string name = path.substr(path.rfind('/') + 1);
  return std::string(folder) == "/" ? "/" + name : std::string(folder) + "/" + name;
}

WriterIdentity ThisProcess() { return WriterOfThisProcess(getgroups); }

// What a replacing write of `namedPath` replaces (`finalPath`, at the end of
// its links), checked before anything is written: a regular file whose
// permission bits let this user write it, or nothing yet. Root is judged by
// the bits too, so a file the player made read-only stays unwritten whoever
// runs the game; and no rename ever puts a file where a folder, FIFO, device
// or socket stood.
bool CheckReplaceTarget(const std::wstring& gamePath, std::string* finalPath, WriteFailure* failure) {
  const std::string namedPath = MapGamePath(gamePath);
  if (failure) failure->target = namedPath;
  if (namedPath.empty()) {
    errno = ENOENT;
    return Fail(failure, WRITE_FAILED_AT_FILE);
  }
  if (!FollowLinks(namedPath, finalPath)) return Fail(failure, WRITE_FAILED_AT_FILE);
  if (failure) failure->target = *finalPath == namedPath ? namedPath : TidyPath(*finalPath);
  struct stat st;
  if (lstat(finalPath->c_str(), &st) != 0) return true;  // none yet, or the temporary file's step says why
  if (!S_ISREG(st.st_mode)) {
    if (failure) failure->targetType = st.st_mode & S_IFMT;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // as the reads refuse it
    return Fail(failure, WRITE_FAILED_NOT_REGULAR);
  }
  if (!ModeBitsLetWrite(st.st_uid, st.st_gid, st.st_mode, ThisProcess())) {
    errno = EACCES;
    return Fail(failure, WRITE_FAILED_AT_FILE);
  }
  return true;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
  closedir(dir);
  return names;
}

// Clears one name a killed save may have left; true when the folder changed.
bool ClearStaleName(const std::string& folder, const std::string& name) {
  off_t size = 0;
  if (HasWriterMark(name, kTemporaryMark)) {
    return IsPlainFile(folder + "/" + name, &size) && unlink((folder + "/" + name).c_str()) == 0;
  }
  return HasWriterMark(name, kFinishedMark) && SettleFinishedFile(folder, name);
}

// Clears every name of the writer's patterns in a folder of the game's own.
int ClearStaleNames(const std::string& folder) {
  int cleared = 0;
  // Listed first: the folder changes as the names are handled.
  for (const std::string& name : FolderNames(folder)) {
    if (ClearStaleName(folder, name)) ++cleared;
  }
  if (cleared > 0) FlushFolderOf(folder + "/.");
  return cleared;
}

// True when `name` is one a replacing write of the file `fileName` makes
// beside it: "<fileName>.tmp-" and six letters or digits, no longer.
bool IsTemporaryNameOf(const std::string& name, const std::string& fileName) {
  return name.size() == fileName.size() + kMarkLength + kTemporarySuffixLength &&
         name.compare(0, fileName.size(), fileName) == 0 && HasWriterMark(name, kTemporaryMark);
}

// A plain file that this user owns: the only kind a killed save of theirs
// can have left.
bool IsOwnPlainFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// What a write through a link replaces: a regular file, or none yet.
bool IsRegularFileOrNone(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

// Clears what a killed save through a link left beside the file it leads
// to. That folder is the player's, and others may write there too: only
// that file's own temporary names go ("<fileName>.tmp-XXXXXX"; a replacing
// write makes no ".new-" name), and only plain files of this user's own.
int ClearStaleTemporariesOf(const std::string& folder, const std::string& fileName) {
  int cleared = 0;
  for (const std::string& name : FolderNames(folder)) {
    const std::string path = folder + "/" + name;
    if (IsTemporaryNameOf(name, fileName) && IsOwnPlainFile(path) && unlink(path.c_str()) == 0) ++cleared;
  }
  if (cleared > 0) FlushFolderOf(folder + "/.");
  return cleared;
}

const FileNamingOps kSystemNamingOps = {SystemLink, SystemRenameNoReplace, SystemFlushFolder, SystemMakeTemporary,
                                        SystemChangeOwner};

}  // namespace

FileNamingOps gFileNamingOps = kSystemNamingOps;

void ResetFileNamingOps() { gFileNamingOps = kSystemNamingOps; }

WriterIdentity WriterOfThisProcess(int (*listGroups)(int size, gid_t* list)) {
  WriterIdentity writer{geteuid(), getegid(), {}};
  const int count = listGroups(0, nullptr);
  if (count <= 0) return writer;
  writer.groups.resize(static_cast<size_t>(count));
  const int got = listGroups(count, writer.groups.data());
  writer.groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return writer;
}

bool ModeBitsLetWrite(uid_t owner, gid_t group, mode_t mode, const WriterIdentity& writer) {
  if (owner == writer.user) return (mode & S_IWUSR) != 0;
  const bool member =
      group == writer.group || std::find(writer.groups.begin(), writer.groups.end(), group) != writer.groups.end();
  if (member) return (mode & S_IWGRP) != 0;
  return (mode & S_IWOTH) != 0;
}

bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size) {
  std::string finalPath = MapGamePath(gamePath);
  if (finalPath.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string tempPath;
  if (!WriteTemporary(finalPath, false, data, size, &tempPath, nullptr)) return false;
  const bool ok = NameExclusively(tempPath, finalPath);
  UnlinkKeepingErrno(tempPath);  // gone already after a rename; a link leaves it
  if (ok) FlushFolderOf(finalPath);
  return ok;
}

bool WriteFileReplacingOld(const std::wstring& gamePath, const void* data, size_t size, WriteFailure* failure) {
  std::string finalPath;
  if (!CheckReplaceTarget(gamePath, &finalPath, failure)) return false;
  std::string tempPath;
  if (!WriteTemporary(finalPath, true, data, size, &tempPath, failure)) return false;
  if (rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    Fail(failure, WRITE_FAILED_AT_FILE);
    UnlinkKeepingErrno(tempPath);
    return false;
  }
  FlushFolderOf(finalPath);
  return true;
}

bool CanReplaceFile(const std::wstring& gamePath, WriteFailure* failure) {
  std::string finalPath;
  if (!CheckReplaceTarget(gamePath, &finalPath, failure)) return false;
  std::string tempPath;
  const int fd = MakeTemporaryBeside(finalPath, &tempPath, failure);
  if (fd < 0) return false;
  close(fd);
  unlink(tempPath.c_str());
  return true;
}

bool LeadsToNoRegularFile(const std::wstring& gamePath, WriteFailure* failure) {
  std::string finalPath;
  WriteFailure found;
  if (CheckReplaceTarget(gamePath, &finalPath, &found) || found.place != WRITE_FAILED_NOT_REGULAR) return false;
  *failure = found;
  return true;
}

int RemoveStaleTemporaryFiles(const std::wstring& gameFolder) { return ClearStaleNames(MapGamePath(gameFolder)); }

int RemoveStaleTemporaryFilesOf(const std::wstring& gamePath) {
  const std::string namedPath = MapGamePath(gamePath);
  std::string target;
  if (namedPath.empty() || !FollowLinks(namedPath, &target) || target == namedPath) return 0;
  // Beside a folder, FIFO or device no save was ever written: the names there are the player's.
  if (!IsRegularFileOrNone(target)) return 0;
  const std::string name = target.substr(target.rfind('/') + 1);
  if (name.empty() || name == "." || name == "..") return 0;  // a link to a folder names no file
  return ClearStaleTemporariesOf(FolderOf(target), name);
}

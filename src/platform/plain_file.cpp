/*
 * Opens game paths for reading: MapGamePath gives the Linux path, OpenRegularFileForReading a
 * blocking descriptor for a regular file only, and OpenPlainFile wraps it in a heap PlainFile.
 * Reads, seeks and tells go through that handle, which keeps its own position and end flag beside
 * the descriptor; ClosePlainFile closes the descriptor and frees the handle.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <thread>

#include "platform/paths.h"

// position follows the descriptor's offset as reads and seeks move it; eof is 0, or -1 once a read
// came back short.
struct PlainFile {
  int fd;
  int64_t position;
  int eof;
};

int OpenRegularFileForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
  // come, and a device may do something on open; neither is a file to read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  const bool found = fstat(fd, &st) == 0;
  if (!found || !S_ISREG(st.st_mode)) {
    // The reason is fixed before close runs, so close cannot overwrite errno; a folder gives
    // EISDIR, a FIFO, socket or device EINVAL.
    const int error = !found ? errno : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    close(fd);
    errno = error;
    return -1;
  }
  // Reads of a regular file wait as usual.
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose closes it; on failure the descriptor is
  // closed here with errno kept.
  std::FILE* stream = fdopen(fd, "rb");
  if (!stream) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

const char* NonRegularFileKind(unsigned mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

PlainFile* OpenPlainFile(const std::wstring& gamePath, int, int, int) {
  std::string path = MapGamePath(gamePath);
  if (path.empty()) return nullptr;
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return nullptr;
  // With nothrow a failed allocation returns null after closing the descriptor instead of
  // throwing.
  PlainFile* file = new (std::nothrow) PlainFile{fd, 0, 0};
  if (!file) close(fd);
  return file;
}

size_t ReadPlainFile(PlainFile* file, void* buffer, size_t length) {
  if (!file) return 0;
  size_t done = 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (done < length) {
    // An interrupted read is retried; 0 at the end of the file or an error ends the loop with what
    // was read so far.
    ssize_t n = read(file->fd, out + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  file->position += static_cast<int64_t>(done);
  // Asking 100 bytes when 20 remain gives done 20, position up by 20 and eof set.
  if (done < length) file->eof = -1;
  return done;
}

int SeekPlainFile(PlainFile* file, int64_t offset, int origin) {
  if (!file) return -1;
  int whence = origin == SEEK_ORIGIN_START     ? SEEK_SET
               : origin == SEEK_ORIGIN_CURRENT ? SEEK_CUR
               : origin == SEEK_ORIGIN_END     ? SEEK_END
                                               : -1;
  if (whence < 0) return -1;
  off_t result = lseek(file->fd, static_cast<off_t>(offset), whence);
  // A failed lseek, such as one before the start, leaves position and eof as they were.
  if (result < 0) return -1;
  file->position = static_cast<int64_t>(result);
  file->eof = 0;
  return 0;
}

int64_t TellPlainFile(PlainFile* file) { return file ? file->position : -1; }

int IsPlainFileEof(PlainFile* file) { return file ? file->eof : -1; }

int IsPlainFileReady(PlainFile*) { return 1; }

int64_t GetPlainFileSize(PlainFile* file) {
  struct stat st;
  if (!file || fstat(file->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool GetPlainFileIdentity(PlainFile* file, FileIdentity* out) {
  struct stat st;
  if (!file || fstat(file->fd, &st) != 0) return false;
  out->device = static_cast<uint64_t>(st.st_dev);
  out->inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

int ClosePlainFile(PlainFile* file) {
  if (!file) return -1;
  close(file->fd);
  delete file;
  return 0;
}

void SleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

void YieldThread() { std::this_thread::yield(); }

// The platform's plain file operations: files of the operating system, read
// synchronously with 64-bit positions. Paths are game paths (backslashes,
// ".\" prefixes, any ASCII case) and are mapped at open.
//
// Reads finish before they return, so a file is always "ready"; callers that
// poll IsPlainFileReady still work unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct PlainFile;

// Which file of the file system a name or an open file is: the same pair
// for every name and link that leads to that one file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
};
inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

// Opens a file of the operating system (a Linux path) for reading, as every
// read of the game does: only a regular file opens, and opening never waits.
// A FIFO with no writer, a device, a socket or a folder is refused as a file
// that cannot be read: -1 with errno set (EISDIR for a folder, else EINVAL).
int OpenRegularFileForReading(const std::string& path);
// The same as a stdio stream ("rb"); null when refused.
std::FILE* OpenRegularFileStream(const std::string& path);
// What stands under a name that is no regular file, as the player is told
// it ("a folder", "a FIFO", "a socket", "a device", "a symbolic link"), from
// the st_mode of its lstat or fstat.
const char* NonRegularFileKind(unsigned mode);

constexpr int SEEK_ORIGIN_START = 0;
constexpr int SEEK_ORIGIN_CURRENT = 1;
constexpr int SEEK_ORIGIN_END = 2;

// Opens a file for reading; null when it does not exist, is not a regular
// file or cannot be read. The cache, share and async flags are accepted for the
// callers' sake: the reads are synchronous either way.
PlainFile* OpenPlainFile(const std::wstring& gamePath, int cacheFlag, int shareFlag, int asyncFlag);
// Bytes actually read (fewer at the end of the file or on an error).
size_t ReadPlainFile(PlainFile* file, void* buffer, size_t length);
// 0 on success, -1 for a bad origin or a position before the start.
int SeekPlainFile(PlainFile* file, int64_t offset, int origin);
int64_t TellPlainFile(PlainFile* file);
// -1 once a read met the end of the file, else 0 (cleared by a seek).
int IsPlainFileEof(PlainFile* file);
// Non-zero when no read is pending.
int IsPlainFileReady(PlainFile* file);
// -1 when the size cannot be found.
int64_t GetPlainFileSize(PlainFile* file);
// The file the handle reads, whatever name it was opened by; false when it
// cannot be told.
bool GetPlainFileIdentity(PlainFile* file, FileIdentity* out);
int ClosePlainFile(PlainFile* file);

// Sleep used by callers that poll for a pending read.
void SleepOneMillisecond();
void YieldThread();

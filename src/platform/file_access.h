// The one door through which the platform reads the game's asset files
// (pictures, sounds, models, text scripts). The archive layer, above the
// platform, installs the steps that serve paths from its archives; until it
// does, and for a program that never does, the plain file is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/plain_file.h"

// The steps of reading one asset file by its game path: opened, measured,
// read front to back as far as the caller wants, closed.
struct AssetFileOps {
  // Null when the file cannot be opened. An archive entry that must be
  // unpacked whole before any of it is read is refused unopened when it
  // holds more than `mostUnpacked` bytes (`*tooLarge` then set).
  void* (*open)(const std::wstring& gamePath, uint64_t mostUnpacked, bool* tooLarge);
  // -1 when it cannot be told.
  int64_t (*size)(void* file);
  // Bytes read: fewer only at the end of the file or on an error.
  size_t (*read)(void* file, void* buffer, size_t bytes);
  // The plain file it reads; false for an archive's entry, or where that
  // cannot be told.
  bool (*identity)(void* file, FileIdentity* out);
  void (*close)(void* file);
};

// Makes `ops` (kept, not copied) the way AssetFile and KitReadWholeFile
// read; null goes back to plain files.
void InstallAssetFileOps(const AssetFileOps* ops);

// An asset file open for reading through the installed steps, closed with it.
class AssetFile {
 public:
  AssetFile() = default;
  // Opens `gamePath` as KitReadWholeFile would (see AssetFileOps::open for
  // `mostUnpacked`) and measures it.
  explicit AssetFile(const std::wstring& gamePath, uint64_t mostUnpacked = UINT64_MAX);
  ~AssetFile();
  AssetFile(AssetFile&& other) noexcept;
  AssetFile& operator=(AssetFile&& other) noexcept;
  AssetFile(const AssetFile&) = delete;
  AssetFile& operator=(const AssetFile&) = delete;

  // Open and of a size that could be told.
  bool IsOpen() const { return file_ != nullptr && size_ >= 0; }
  // Refused unopened for holding more than `mostUnpacked` bytes.
  bool WasTooLarge() const { return tooLarge_; }
  int64_t Size() const { return size_; }
  // Appends the next `bytes` bytes of the file to `out`; false (with what
  // was read appended) when the file ends or fails first.
  bool ReadOn(size_t bytes, std::vector<uint8_t>* out);
  bool Identity(FileIdentity* out) const;

 private:
  const AssetFileOps* ops_ = nullptr;
  void* file_ = nullptr;
  int64_t size_ = -1;
  bool tooLarge_ = false;
};

// Reads a whole file by its game path. False when it cannot be opened or read.
bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out);

// Reads a plain file from the file system only (no archive routing).
bool ReadPlainFileWhole(const std::wstring& gamePath, std::vector<uint8_t>* out);

/*
 * Routes every asset read through one table of steps, which is the plain-file steps until
 * InstallAssetFileOps replaces them. AssetFile opens, measures, reads and closes through whichever
 * table was installed when it was constructed. KitReadWholeFile reads one whole file that way.
 * ReadPlainFileWhole goes straight to the file system and never uses the table.
 */
#include "platform/file_access.h"

#include <cstdio>
#include <utility>

#include "platform/paths.h"

namespace {

// The size limit is ignored because nothing is unpacked, so a plain file is never refused as too
// large.
void* OpenPlain(const std::wstring& gamePath, uint64_t, bool* tooLarge) {
  *tooLarge = false;  // a plain file is read as it lies, never held whole
  return OpenPlainFile(gamePath, 0, 1, 0);
}

int64_t PlainSize(void* file) { return GetPlainFileSize(static_cast<PlainFile*>(file)); }

size_t PlainRead(void* file, void* buffer, size_t bytes) {
  return ReadPlainFile(static_cast<PlainFile*>(file), buffer, bytes);
}

bool PlainIdentity(void* file, FileIdentity* out) { return GetPlainFileIdentity(static_cast<PlainFile*>(file), out); }

void PlainClose(void* file) { ClosePlainFile(static_cast<PlainFile*>(file)); }

const AssetFileOps kPlainOps = {OpenPlain, PlainSize, PlainRead, PlainIdentity, PlainClose};

// Plain files until the archive layer installs its steps.
const AssetFileOps* gAssetFileOps = &kPlainOps;

}  // namespace

void InstallAssetFileOps(const AssetFileOps* ops) { gAssetFileOps = ops ? ops : &kPlainOps; }

// The table is taken once here, so a later InstallAssetFileOps never hands this file to steps that
// did not open it.
AssetFile::AssetFile(const std::wstring& gamePath, uint64_t mostUnpacked) : ops_(gAssetFileOps) {
  file_ = ops_->open(gamePath, mostUnpacked, &tooLarge_);
  if (file_) size_ = ops_->size(file_);
}

AssetFile::~AssetFile() {
  if (file_) ops_->close(file_);
}

// The source is left without a file, so its destructor closes nothing.
AssetFile::AssetFile(AssetFile&& other) noexcept
    : ops_(other.ops_), file_(std::exchange(other.file_, nullptr)), size_(other.size_), tooLarge_(other.tooLarge_) {}

AssetFile& AssetFile::operator=(AssetFile&& other) noexcept {
  if (this != &other) {
    if (file_) ops_->close(file_);
    ops_ = other.ops_;
    file_ = std::exchange(other.file_, nullptr);
    size_ = other.size_;
    tooLarge_ = other.tooLarge_;
  }
  return *this;
}

bool AssetFile::ReadOn(size_t bytes, std::vector<uint8_t>* out) {
  if (!IsOpen()) return false;
  const size_t start = out->size();
  out->resize(start + bytes);
  // A zero-byte read skips the step and succeeds. The vector is grown first and then cut back to
  // what arrived: 100 asked and 60 got leaves 60 appended and returns false.
  const size_t got = bytes > 0 ? ops_->read(file_, out->data() + start, bytes) : 0;
  out->resize(start + got);
  return got == bytes;
}

bool AssetFile::Identity(FileIdentity* out) const { return file_ && ops_->identity(file_, out); }

bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out) {
  out->clear();
  AssetFile file(gamePath);
  // The size is taken first, so a read cut short (a damaged archive) is
  // reported as a failure rather than handed on as a whole file.
  if (!file.IsOpen() || !file.ReadOn(static_cast<size_t>(file.Size()), out)) {
    out->clear();
    return false;
  }
  return true;
}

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

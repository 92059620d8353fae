#include "records/stored_file_io.h"

#include "app/save_folder.h"
#include "platform/paths.h"
#include "platform/plain_file.h"

StoredRead ReadStoredFile(const std::wstring& path, size_t maxBytes, std::vector<uint8_t>* out) {
  out->clear();
  if (path.empty()) return StoredRead::kUnreadable;
  PlainFile* file = OpenPlainFile(path, 0, 0, 0);
  if (!file) return FileExists(path) ? StoredRead::kUnreadable : StoredRead::kMissing;
  int64_t size = GetPlainFileSize(file);
  size_t wanted = size < 0 ? 0 : (static_cast<uint64_t>(size) < maxBytes ? static_cast<size_t>(size) : maxBytes);
  out->resize(wanted);
  size_t got = wanted > 0 ? ReadPlainFile(file, out->data(), wanted) : 0;
  ClosePlainFile(file);
  // A read that stops short of the file's own size is an I/O error, not a
  // short file: reading it as one would later write defaults over the rest.
  if (size < 0 || got != wanted) {
    out->clear();
    return StoredRead::kUnreadable;
  }
  return StoredRead::kLoaded;
}

bool WriteStoredFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  if (path.empty()) return false;
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}

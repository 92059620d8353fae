#include "app/stored_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/announce.h"
#include "app/save_folder.h"
#include "platform/new_file.h"
#include "platform/paths.h"
#include "platform/plain_file.h"
#include "platform/text_codec.h"

namespace {

// Far above any stored file the game writes (the largest, a hundred Conquest
// saves, is 63,600 bytes). A damaged file larger than this is not copied,
// and so never written over.
constexpr size_t kMaxKeptBytes = 16u << 20;
constexpr int kDamagedCopyNames = 1000;  // ".damaged", then ".damaged.1" to ".damaged.999"

const char kUnreadableNotice[] = "ANNOUNCE_UNREADABLE_FILE";
const char kKeptUnreadableReason[] = "it could not be read at start-up and is kept as it is";
const char kKeptUnreadableBrief[] = "it could not be read at start-up";

std::string FileName(const StoredFile& file) { return WideToUtf8(file.name); }

// Copies the damaged file's bytes to the first free ".damaged" name beside
// it. False, with errno saying why, when they could not be kept.
bool KeepDamagedBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  const StoredRead read = ReadStoredFile(path, kMaxKeptBytes, &bytes, &size);
  if (read == StoredRead::kMissing) return true;  // gone since it was read: nothing left to keep
  if (read == StoredRead::kUnreadable || size > bytes.size()) {
    errno = read == StoredRead::kUnreadable ? EIO : EFBIG;
    return false;
  }
  for (int number = 0; number < kDamagedCopyNames; ++number) {
    const std::wstring copy = DamagedCopyPath(path, number);
    if (WriteNewFile(copy, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "save: the damaged %s is kept as %s\n", MapGamePath(path).c_str(),
                   MapGamePath(copy).c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;  // every name taken: errno is EEXIST
}

}  // namespace

StoredRead ReadStoredFile(const std::wstring& path, size_t maxBytes, std::vector<uint8_t>* out, uint64_t* fileSize) {
  out->clear();
  if (fileSize) *fileSize = 0;
  if (path.empty()) return StoredRead::kUnreadable;
  PlainFile* file = OpenPlainFile(path, 0, 0, 0);
  // A name that holds anything, a link that points nowhere too, is not missing.
  if (!file) return NameExists(path) ? StoredRead::kUnreadable : StoredRead::kMissing;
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
  if (fileSize) *fileSize = static_cast<uint64_t>(size);
  return StoredRead::kLoaded;
}

StoredRead LoadStoredFile(StoredFile* file, size_t maxBytes, std::vector<uint8_t>* bytes, uint64_t* fileSize) {
  file->state = STORED_FILE_SOUND;
  const std::wstring path = SaveFilePath(file->name);
  if (path.empty()) {  // no save folder: nothing to read, and each save is told as it fails
    bytes->clear();
    *fileSize = 0;
    return StoredRead::kMissing;
  }
  const StoredRead result = ReadStoredFile(path, maxBytes, bytes, fileSize);
  if (result == StoredRead::kUnreadable) {
    file->state = STORED_FILE_UNREADABLE;
    std::fprintf(stderr, "save: %s cannot be read; it is kept as it is and not written\n", MapGamePath(path).c_str());
    ShowNotice(kUnreadableNotice, nullptr, FileName(*file));
  }
  return result;
}

void TellStoredFileDamaged(StoredFile* file, const std::string& fault, const char* noticeKey) {
  file->state = STORED_FILE_DAMAGED;
  std::fprintf(stderr, "save: %s is damaged (%s); its bytes are kept as %s.damaged before it is written over\n",
               MapGamePath(SaveFilePath(file->name)).c_str(), fault.c_str(), FileName(*file).c_str());
  ShowNotice(noticeKey, nullptr);
}

std::string WrongSizeFault(uint64_t size, uint64_t written) {
  return std::to_string(size) + " bytes where the game writes " + std::to_string(written);
}

bool SaveStoredFile(StoredFile* file, const void* data, size_t size) {
  const std::wstring path = SaveFilePath(file->name);
  if (file->state == STORED_FILE_UNREADABLE) {
    TellWriteFailure(file->saveFailNotice, path, kKeptUnreadableReason, kKeptUnreadableBrief);
    return false;
  }
  if (file->state == STORED_FILE_DAMAGED && !path.empty()) {
    if (!KeepDamagedBytes(path)) {
      const std::string why = std::strerror(errno);
      TellWriteFailure(file->saveFailNotice, path, "its damaged bytes could not be kept beside it (" + why + ")",
                       "its damaged bytes could not be kept");
      return false;
    }
    file->state = STORED_FILE_SOUND;
  }
  if (WriteFileReplacing(path, data, size)) return true;
  TellWriteFailure(file->saveFailNotice, path, errno);
  return false;
}

std::wstring DamagedCopyPath(const std::wstring& path, int number) {
  std::wstring copy = path + L".damaged";
  if (number > 0) copy += L"." + std::to_wstring(number);
  return copy;
}

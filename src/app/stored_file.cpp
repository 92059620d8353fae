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
const char kOverCapReason[] = "it holds more than the 16 MiB the game keeps of a damaged file; it is left as it is";
const char kAllCopyNamesTaken[] = "all 1000 names from .damaged to .damaged.999 beside it are taken";

std::string FileName(const StoredFile& file) { return WideToUtf8(file.name); }

// Whether the file under `gamePath` holds exactly `bytes`; it is read only
// when its size matches.
bool HoldsBytes(const std::wstring& gamePath, const std::vector<uint8_t>& bytes) {
  PlainFile* file = OpenPlainFile(gamePath, 0, 0, 0);
  if (!file) return false;
  bool same = GetPlainFileSize(file) == static_cast<int64_t>(bytes.size());
  std::vector<uint8_t> held(same ? bytes.size() : 0);
  same = same && ReadPlainFile(file, held.data(), held.size()) == held.size() && held == bytes;
  ClosePlainFile(file);
  return same;
}

// A copy beside the file that holds `bytes` already (kept by an earlier run
// whose write then failed); the first free copy name in `firstFree` (-1 when
// every one is taken). Empty when none holds them.
std::wstring FindKeptCopy(const std::wstring& path, const std::vector<uint8_t>& bytes, int* firstFree) {
  *firstFree = -1;
  for (int number = 0; number < kDamagedCopyNames; ++number) {
    const std::wstring copy = DamagedCopyPath(path, number);
    if (!NameExists(copy)) {
      if (*firstFree < 0) *firstFree = number;
    } else if (HoldsBytes(copy, bytes)) {
      return copy;
    }
  }
  return std::wstring();
}

// Keeps the damaged file's bytes beside it, in the first free ".damaged" name
// unless a copy there holds them already, and says where. False, with
// `why`, when they could not be kept.
bool KeepDamagedBytes(const std::wstring& path, std::string* why) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  const StoredRead read = ReadStoredFile(path, kMaxKeptBytes, &bytes, &size);
  if (read == StoredRead::kMissing) return true;  // gone since it was read: nothing left to keep
  if (read == StoredRead::kUnreadable || size > bytes.size()) {
    *why = read == StoredRead::kUnreadable ? std::strerror(EIO) : kOverCapReason;
    return false;
  }
  int number = 0;
  const std::wstring kept = FindKeptCopy(path, bytes, &number);
  if (!kept.empty()) {
    std::fprintf(stderr, "save: the bytes of %s are kept already as %s\n", MapGamePath(path).c_str(),
                 MapGamePath(kept).c_str());
    return true;
  }
  for (; number >= 0 && number < kDamagedCopyNames; ++number) {
    const std::wstring copy = DamagedCopyPath(path, number);
    if (WriteNewFile(copy, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "save: the bytes of %s are kept as %s\n", MapGamePath(path).c_str(),
                   MapGamePath(copy).c_str());
      return true;
    }
    if (errno != EEXIST) {
      *why = std::strerror(errno);
      return false;
    }
  }
  *why = kAllCopyNamesTaken;
  return false;
}

// Tells a save that failed, naming the place that refused it: the folder the
// new file is made in, or what stands in the place of a regular file (at the
// end of the file's links, when it is a link); else the file, with the reason.
void TellFailedSave(const StoredFile& file, const std::wstring& path, const WriteFailure& failure) {
  const std::string named = MapGamePath(path);
  const bool linked = !failure.target.empty() && failure.target != named;
  if (failure.place == WRITE_FAILED_AT_FOLDER) {
    const std::string folder = failure.target.substr(0, failure.target.rfind('/'));
    const std::string where = linked ? ", where the file " + FileName(file) + " leads," : "";
    TellWriteFailure(file.saveFailNotice, path,
                     std::string(std::strerror(failure.error)) + " (the folder " + folder + where + " cannot be written)",
                     std::string(std::strerror(failure.error)) + " (its folder)");
  } else if (failure.place == WRITE_FAILED_NOT_REGULAR) {
    const std::string kind = NonRegularFileKind(failure.targetType);
    TellWriteFailure(file.saveFailNotice, path,
                     (linked ? "it leads to " + kind + " (" + failure.target + ")" : "it is " + kind) +
                         ", not a regular file, and is left as it is",
                     "it is not a regular file");
  } else {
    TellWriteFailure(file.saveFailNotice, path, failure.error);
  }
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
  TellStoredFileKeptBeforeWriting(file, "is damaged (" + fault + ")", noticeKey);
}

void TellStoredFileKeptBeforeWriting(StoredFile* file, const std::string& finding, const char* noticeKey) {
  file->state = STORED_FILE_DAMAGED;
  // The copy's name is told when it is made: ".damaged" may be taken by then.
  std::fprintf(stderr, "save: %s %s; its bytes are kept beside it before it is written over\n",
               MapGamePath(SaveFilePath(file->name)).c_str(), finding.c_str());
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
  WriteFailure failure;
  if (file->state == STORED_FILE_DAMAGED && !path.empty()) {
    // A copy is kept only for a write that will then be tried: else each
    // start whose save fails would keep one more.
    if (!CanReplaceFile(path, &failure)) {
      TellFailedSave(*file, path, failure);
      return false;
    }
    std::string why;
    if (!KeepDamagedBytes(path, &why)) {
      TellWriteFailure(file->saveFailNotice, path, "its damaged bytes could not be kept beside it (" + why + ")",
                       "its damaged bytes could not be kept");
      return false;
    }
    file->state = STORED_FILE_SOUND;
  }
  if (WriteFileReplacing(path, data, size, &failure)) return true;
  TellFailedSave(*file, path, failure);
  return false;
}

std::wstring DamagedCopyPath(const std::wstring& path, int number) {
  std::wstring copy = path + L".damaged";
  if (number > 0) copy += L"." + std::to_wstring(number);
  return copy;
}

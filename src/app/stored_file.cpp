#include "app/stored_file.h"

#include <algorithm>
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
// The bytes that one search for an earlier copy may read in all. Every copy
// of a file the game writes is compared even with all 1000 names taken (1000
// times 63,600 bytes fit), and four whole copies of 16 MiB; past it the
// copies not yet compared count as holding other bytes, so a thousand large
// copies cannot hold a start or a save for minutes.
constexpr uint64_t kCopySearchBytes = 64u << 20;
constexpr size_t kCompareChunk = 64u << 10;

const char kUnreadableNotice[] = "ANNOUNCE_UNREADABLE_FILE";
const char kKeptUnreadableReason[] = "it could not be read at start-up and is kept as it is";
const char kKeptUnreadableBrief[] = "it could not be read at start-up";
const char kAllCopyNamesTaken[] = "all 1000 names from .damaged to .damaged.999 beside it are taken";
const char kKeptBeforeWriting[] = "its bytes are kept beside it before it is written over";
const char kLeftOverCap[] =
    "it is larger than the 16 MiB the game keeps a copy of, so it is left as it is and never written over";

// How a file kept before writing is named when its bytes cannot be kept: a
// damaged one, or a longer one whose every value was read.
struct KeptFileWords {
  const char* bytes;  // what could not be kept
  const char* kind;   // what the 16 MiB bound is of
};
const KeptFileWords kDamagedWords = {"its damaged bytes", "a damaged file"};
const KeptFileWords kLongerWords = {"its bytes", "a longer file"};

std::string FileName(const StoredFile& file) { return WideToUtf8(file.name); }

// Whether the file under `gamePath` holds exactly `bytes`, read a chunk at a
// time up to the first that differs, and only when its size matches. Each
// byte read is taken from `budget`; a file the budget does not cover counts
// as holding other bytes.
bool HoldsBytes(const std::wstring& gamePath, const std::vector<uint8_t>& bytes, uint64_t* budget) {
  PlainFile* file = OpenPlainFile(gamePath, 0, 0, 0);
  if (!file) return false;
  bool same = GetPlainFileSize(file) == static_cast<int64_t>(bytes.size());
  std::vector<uint8_t> held(same ? std::min(bytes.size(), kCompareChunk) : 0);
  for (size_t at = 0; same && at < bytes.size(); at += held.size()) {
    const size_t length = std::min(held.size(), bytes.size() - at);
    same = *budget >= length && ReadPlainFile(file, held.data(), length) == length &&
           std::memcmp(held.data(), bytes.data() + at, length) == 0;
    *budget -= std::min<uint64_t>(*budget, length);
  }
  ClosePlainFile(file);
  return same;
}

// A copy beside the file that holds `bytes` already (kept by an earlier start
// whose write then failed); the first free copy name in `firstFree` (-1 when
// every one is taken). Empty when none holds them. It runs at every save
// that keeps a damaged file's bytes, so at every start while the file stays
// damaged: the copies of other sizes cost a look at their size, and those of
// the same size are compared within kCopySearchBytes in all.
std::wstring FindKeptCopy(const std::wstring& path, const std::vector<uint8_t>& bytes, int* firstFree) {
  *firstFree = -1;
  uint64_t budget = kCopySearchBytes;
  for (int number = 0; number < kDamagedCopyNames; ++number) {
    const std::wstring copy = DamagedCopyPath(path, number);
    if (!NameExists(copy)) {
      if (*firstFree < 0) *firstFree = number;
    } else if (HoldsBytes(copy, bytes, &budget)) {
      return copy;
    }
  }
  return std::wstring();
}

// Keeps the file's bytes beside it, in the first free ".damaged" name unless
// a copy there holds them already, and says where. False, with `why`, when
// they could not be kept.
bool KeepDamagedBytes(const std::wstring& path, const KeptFileWords& words, std::string* why) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  const StoredRead read = ReadStoredFile(path, kMaxKeptBytes, &bytes, &size);
  if (read == StoredRead::kMissing) return true;  // gone since it was read: nothing left to keep
  if (read == StoredRead::kUnreadable || size > bytes.size()) {
    *why = read == StoredRead::kUnreadable
               ? std::string(std::strerror(EIO))
               : std::string("it holds more than the 16 MiB the game keeps of ") + words.kind + "; it is left as it is";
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

bool IsLinked(const std::wstring& path, const WriteFailure& failure) {
  return !failure.target.empty() && failure.target != MapGamePath(path);
}

// What stands where a regular file should, as a write found it: "it is a
// FIFO", or "it leads to a FIFO (<the file the links lead to>)".
std::string WhatStandsThere(const std::wstring& path, const WriteFailure& failure) {
  const std::string kind = NonRegularFileKind(failure.targetType);
  return IsLinked(path, failure) ? "it leads to " + kind + " (" + failure.target + ")" : "it is " + kind;
}

// Why a write failed at a place other than the file itself: the folder the
// new file is made in, or what stands in the place of a regular file (at the
// end of the file's links, when it is a link). The notice's short form goes
// to `brief`.
std::string PlaceThatRefused(const StoredFile& file, const std::wstring& path, const WriteFailure& failure,
                             std::string* brief) {
  if (failure.place == WRITE_FAILED_NOT_REGULAR) {
    *brief = "it is not a regular file";
    return WhatStandsThere(path, failure) + ", not a regular file, and is left as it is";
  }
  const std::string folder = failure.target.substr(0, failure.target.rfind('/'));
  const std::string where = IsLinked(path, failure) ? ", where the file " + FileName(file) + " leads," : "";
  *brief = std::string(std::strerror(failure.error)) + " (its folder)";
  return std::string(std::strerror(failure.error)) + " (the folder " + folder + where + " cannot be written)";
}

// Why a write of the file fails, as a failed save tells it.
std::string FailedSaveReason(const StoredFile& file, const std::wstring& path, const WriteFailure& failure) {
  std::string brief;
  return failure.place == WRITE_FAILED_AT_FILE ? WriteFailureReason(failure.error)
                                               : PlaceThatRefused(file, path, failure, &brief);
}

// Tells a save that failed, naming the place that refused it; else the file,
// with the reason.
void TellFailedSave(const StoredFile& file, const std::wstring& path, const WriteFailure& failure) {
  if (failure.place == WRITE_FAILED_AT_FILE) {
    TellWriteFailure(file.saveFailNotice, path, failure.error);
    return;
  }
  std::string brief;
  const std::string reason = PlaceThatRefused(file, path, failure, &brief);
  TellWriteFailure(file.saveFailNotice, path, reason, brief);
}

// What will become of a file read not as the game writes it, as things
// stand: its bytes kept beside it before the next save writes over it, or,
// where no copy can be made, that it is left as it is and why.
std::string FateOfKeptFile(const StoredFile& file, const std::wstring& path) {
  if (file.sizeRead > kMaxKeptBytes) return kLeftOverCap;
  WriteFailure failure;
  if (CanReplaceFile(path, &failure)) return kKeptBeforeWriting;
  return "it cannot be written: " + FailedSaveReason(file, path, failure) + "; no copy is made and it is left as it is";
}

// Marks the file as one kept before it is written (`state`) and tells it:
// the finding and what will become of it on stderr, and the notice.
void TellKeptBeforeWriting(StoredFile* file, int state, const std::string& finding, const char* noticeKey) {
  file->state = state;
  const std::wstring path = SaveFilePath(file->name);
  // The copy's name is told when it is made: ".damaged" may be taken by then.
  std::fprintf(stderr, "save: %s %s; %s\n", MapGamePath(path).c_str(), finding.c_str(),
               FateOfKeptFile(*file, path).c_str());
  ShowNotice(noticeKey, nullptr);
}

// The unreadable file's line names what stands there when it is no regular
// file: "save: <file> cannot be read: it leads to a FIFO (…), not a regular
// file; …".
void TellUnreadable(const StoredFile& file, const std::wstring& path) {
  WriteFailure failure;
  const std::string what =
      LeadsToNoRegularFile(path, &failure) ? ": " + WhatStandsThere(path, failure) + ", not a regular file" : "";
  std::fprintf(stderr, "save: %s cannot be read%s; it is kept as it is and not written\n", MapGamePath(path).c_str(),
               what.c_str());
  ShowNotice(kUnreadableNotice, nullptr, FileName(file));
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
  file->sizeRead = 0;
  const std::wstring path = SaveFilePath(file->name);
  if (path.empty()) {  // no save folder: nothing to read, and each save is told as it fails
    bytes->clear();
    *fileSize = 0;
    return StoredRead::kMissing;
  }
  const StoredRead result = ReadStoredFile(path, maxBytes, bytes, fileSize);
  file->sizeRead = *fileSize;
  if (result == StoredRead::kUnreadable) {
    file->state = STORED_FILE_UNREADABLE;
    TellUnreadable(*file, path);
  }
  return result;
}

void TellStoredFileDamaged(StoredFile* file, const std::string& fault, const char* noticeKey) {
  TellKeptBeforeWriting(file, STORED_FILE_DAMAGED, "is damaged (" + fault + ")", noticeKey);
}

void TellStoredFileLonger(StoredFile* file, const std::string& finding, const char* noticeKey) {
  TellKeptBeforeWriting(file, STORED_FILE_LONGER, finding, noticeKey);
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
  if ((file->state == STORED_FILE_DAMAGED || file->state == STORED_FILE_LONGER) && !path.empty()) {
    // A copy is kept only for a write that will then be tried: else each
    // start whose save fails would keep one more.
    if (!CanReplaceFile(path, &failure)) {
      TellFailedSave(*file, path, failure);
      return false;
    }
    const KeptFileWords& words = file->state == STORED_FILE_LONGER ? kLongerWords : kDamagedWords;
    std::string why;
    if (!KeepDamagedBytes(path, words, &why)) {
      TellWriteFailure(file->saveFailNotice, path,
                       std::string(words.bytes) + " could not be kept beside it (" + why + ")",
                       std::string(words.bytes) + " could not be kept");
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

// The game's stored files in the save folder ("game.cfg", "game.sys",
// "game.rkg", "game.slt", "game.cnq"): reading them, and writing them so that
// nothing the player had is lost. A file that exists but cannot be read is
// never written over; one found damaged (not as the game writes it) keeps its
// bytes beside it, as "<name>.damaged" (".damaged.1", ... when taken; not a
// second copy of bytes an earlier copy holds, as far as a bounded search
// finds), before the game first writes over it, and only when that write can
// happen; one larger than 16 MiB is left as it is. Each is told once as it is
// read, on stderr and the notice bar, saying which of these will become of
// it; every save that fails is told as well, naming the place that refused
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The stored files' names in the save folder.
constexpr const wchar_t* STORED_FILE_NAMES[] = {L"game.cfg", L"game.sys", L"game.rkg", L"game.slt", L"game.cnq"};

enum class StoredRead {
  kLoaded,      // the bytes were read (possibly fewer than a record holds)
  kMissing,     // no such file: the caller may create it with defaults
  kUnreadable,  // it exists but cannot be read: never overwrite it
};

// Reads at most `maxBytes` of the file; `fileSize`, when given, gets the
// size of the whole file (0 unless it was read).
StoredRead ReadStoredFile(const std::wstring& path, size_t maxBytes, std::vector<uint8_t>* out,
                          uint64_t* fileSize = nullptr);

enum StoredFileState {
  STORED_FILE_SOUND,       // written as usual
  STORED_FILE_UNREADABLE,  // could not be read: kept as it is, never written
  STORED_FILE_DAMAGED,     // read as far as it goes: its bytes are kept before it is written over
  STORED_FILE_LONGER,      // longer than the game writes, every value read: kept as a damaged one is
};

// One stored file of the save folder and what its loader found.
struct StoredFile {
  const wchar_t* name;         // in the save folder
  const char* saveFailNotice;  // the notice of a save of it that fails
  int state;                   // StoredFileState
  uint64_t sizeRead = 0;       // the whole file's size as it was read
};

// Reads the file for its loader: at most `maxBytes`, and the whole file's
// size in `fileSize`. A file that cannot be read is told and never written.
StoredRead LoadStoredFile(StoredFile* file, size_t maxBytes, std::vector<uint8_t>* bytes, uint64_t* fileSize);
// Marks the file as read damaged and tells it: "save: <file> is damaged
// (<fault>); ..." on stderr and the notice of `noticeKey`. Its bytes are kept
// beside it before it is next written; the line ends with what will become
// of it (kept and written over, or left as it is where the copy or the write
// cannot be made, and why).
void TellStoredFileDamaged(StoredFile* file, const std::string& fault, const char* noticeKey);
// The same for a file longer than the game writes though every value was
// read from it: "save: <file> <finding>; ...".
void TellStoredFileLonger(StoredFile* file, const std::string& finding, const char* noticeKey);
// The fault of a file not the size the game writes it: "<size> bytes where
// the game writes <written>".
std::string WrongSizeFault(uint64_t size, uint64_t written);
// Writes the file whole through a temporary file (WriteFileReplacing), first
// keeping the bytes of a damaged one, once the write is known to be able to
// happen. A file that could not be read at start-up is not written; neither
// is one whose damaged bytes could not be kept. Every file not written is
// told; false then.
bool SaveStoredFile(StoredFile* file, const void* data, size_t size);

// "<path>.damaged", then "<path>.damaged.1", ...: the names that keep a
// damaged file's bytes, by number.
std::wstring DamagedCopyPath(const std::wstring& path, int number);

// The save folder under the user's documents folder, and whole-file writes
// that never leave a cut file behind.
#pragma once

#include <cstddef>
#include <string>

// The save folder (documents\Quenmar\Skyvelle - Vortane); empty when the
// documents folder could not be found, and then no file is written there.
extern std::wstring gSaveDir;

// "<save folder>\<name>", or empty when there is no save folder.
std::wstring SaveFilePath(const std::wstring& name);

// Creates the publisher and product folders and their "replay" and
// "Screenshots" subfolders under `documents` and sets gSaveDir. Left empty
// when `documents` is empty (no home folder). A folder that cannot be made is
// kept with its reason for the writes that fail for want of it. When there
// is no save folder at all, the player is told once, on stderr and the
// notice bar, that nothing is being saved, and why.
void CreateSaveFolders(const std::wstring& documents);
// True while there is no save folder to write to (none found or made).
bool NothingIsSaved();
// Takes the save folder's own lock for the program's life; false when
// another instance holds it, or the lock file is a symbolic link, a folder or
// another file that is no regular file (then nothing there may be read or
// written). A lock that cannot be made or locked there is passed over, told
// on stderr, and the game runs.
bool LockSaveFolder();
// What keeps the game from locking the save folder other than another
// instance (a linked lock file, a folder under its name), as told to the
// player; empty otherwise.
std::wstring SaveFolderLockProblem();

constexpr const wchar_t* SCREENSHOT_FOLDER = L"Screenshots";
constexpr const wchar_t* REPLAY_FOLDER = L"replay";

struct WriteFailure;

// Writes a whole file by game path through a temporary file beside it that is
// renamed over the old one, so an interrupted write never leaves a cut file.
// False when nothing was written, with errno (and `failure`, when given)
// saying why.
bool WriteFileReplacing(const std::wstring& gamePath, const void* data, size_t size,
                        WriteFailure* failure = nullptr);

// Clears what a save killed half-way left behind (the writer's temporary
// files) in the save folder and its "replay" and "Screenshots" folders, and
// beside the file each stored file's links lead to; only while this instance
// holds the save folder's lock.
void RemoveStaleSaveTemporaries();

// The reason told for a write that failed with `error`: when the save
// folders could not be made, why not (a missing folder is not the cause).
std::string WriteFailureReason(int error);
// Who asked for a save: the game by itself (the configuration, game.sys, the
// rankings, the slots, Conquest progress) or the player (a replay at "Save
// replay?", a Print Screen picture).
enum class SaveAskedBy { kGame, kPlayer };
// Tells the player that a file could not be written: one line on stderr with
// the file and `reason`, and the notice bar's text of `noticeKey` followed by
// `brief` (none when empty), short enough for the bar. A save the game makes
// by itself is told once a run for each file and reason (the same failure
// again stays quiet), and while nothing is saved its notice says that
// instead, with its reason, once a run. A save the player asked for is told
// each time with its own notice, whose reason is then why nothing is saved:
// he must see that the save he asked for did not happen.
void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, const std::string& reason,
                      const std::string& brief, SaveAskedBy askedBy = SaveAskedBy::kGame);
// The same for a write that failed with `error`.
void TellWriteFailure(const char* noticeKey, const std::wstring& gamePath, int error,
                      SaveAskedBy askedBy = SaveAskedBy::kGame);
// Forgets what was told, as a new run starts (CreateSaveFolders does it):
// every failure is told once more.
void ForgetToldSaveFailures();

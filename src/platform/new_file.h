// Stored files are written so that a failure never destroys what was there:
// the bytes go to a temporary file beside the final one ("<name>.tmp-XXXXXX"),
// are flushed to disk, and only then take the final name; the folder is
// flushed after the name changes. A replaced file keeps its permissions; a
// new one gets 0666 under the umask, as any program's new file does.
//
// On failure errno says why (EEXIST when a new file's name is taken).
#pragma once

#include <cstddef>
#include <string>

// False when the file exists already or any step fails; a failure leaves no
// file behind under either name. Works on file systems without hard links.
bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size);

// Writes the file whole, replacing an existing one only once the new bytes
// are safely on disk. False on any failure, with the old file untouched.
// A name that is a symbolic link is written through: the file at the end of
// its links is replaced (the temporary file beside it) and the links stay;
// a link to nothing creates its target where the target's folder exists. A
// file whose permission bits deny this user writing (owner, group, others,
// as they apply; root too) is left as it is: EACCES.
bool WriteFileReplacingOld(const std::wstring& gamePath, const void* data, size_t size);

// Clears what a killed save left in the folder (only names of the writer's
// own patterns, only plain files): a file cut short is removed; a new file
// written whole whose name was reserved takes that name, so no name is left
// holding an empty file. Returns how many it cleared. Call it only while no
// other instance of the game can be writing there.
int RemoveStaleTemporaryFiles(const std::wstring& gameFolder);

// The calls that give a new file its name without replacing another, and the
// one that makes a name change last (flushing its folder), each returning 0
// or -1 with errno. Tests replace them to play a file system that lacks one
// of them, or to see when a folder is flushed.
struct FileNamingOps {
  int (*link)(const char* from, const char* to);
  int (*renameNoReplace)(const char* from, const char* to);
  int (*flushFolder)(const char* folder);
};
extern FileNamingOps gFileNamingOps;
void ResetFileNamingOps();

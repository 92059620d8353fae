// Stored files are written so that a failure never destroys what was there:
// the bytes go to a temporary file beside the final one ("<name>.tmp-XXXXXX"),
// are flushed to disk, and only then take the final name; the folder is
// flushed after the name changes. A replaced file keeps its permissions, and
// where this user may give them, its owner, group and extended attributes
// (its ACLs among them); a new one gets 0666 under the umask, as any
// program's new file does. A replaced file is a new file under the old name:
// a hard link to the old one keeps the old bytes.
//
// On failure errno says why (EEXIST when a new file's name is taken).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// False when the file exists already or any step fails; a failure leaves no
// file behind under either name. Works on file systems without hard links.
bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size);

// Where a replacing write stopped, beyond errno: the player is told the
// place that refused, which is not always the file.
enum WriteFailurePlace {
  WRITE_FAILED_AT_FILE,     // the file, the disk or the links (errno says why)
  WRITE_FAILED_AT_FOLDER,   // the folder of the file the links lead to takes no new file
  WRITE_FAILED_NOT_REGULAR  // it leads to a folder, FIFO, device or socket (EISDIR, else EINVAL)
};
struct WriteFailure {
  int place = WRITE_FAILED_AT_FILE;
  int error = 0;             // errno of the failed step
  std::string target;        // the name, or the file its links lead to (in its folder's own path)
  mode_t targetType = 0;     // S_IFMT bits of what stands there, for WRITE_FAILED_NOT_REGULAR
};

// Writes the file whole, replacing an existing one only once the new bytes
// are safely on disk. False on any failure, with the old file untouched and
// errno and `failure` (when given) saying why. A name that is a symbolic link
// is written through: the file at the end of its links is replaced (the
// temporary file beside it) and the links stay; a link to nothing creates its
// target where the target's folder exists. Only a regular file is replaced,
// whatever was read through the name before. A file whose permission bits
// deny this user writing (owner, group, others, as they apply; root too) is
// left as it is: EACCES.
bool WriteFileReplacingOld(const std::wstring& gamePath, const void* data, size_t size,
                           WriteFailure* failure = nullptr);
// True when WriteFileReplacingOld would get as far as writing the bytes: each
// check it makes holds, and the folder it writes in takes a new file (one is
// made there and removed). False with errno and `failure` as it would give.
bool CanReplaceFile(const std::wstring& gamePath, WriteFailure* failure);
// True when what stands under `gamePath`, at the end of its links, is no
// regular file (a folder, FIFO, device or socket), with `failure` as a write
// would give it (WRITE_FAILED_NOT_REGULAR, the target and its type). Nothing
// is made or changed.
bool LeadsToNoRegularFile(const std::wstring& gamePath, WriteFailure* failure);

// Who asks to write, as the permission bits judge it.
struct WriterIdentity {
  uid_t user;                 // effective user
  gid_t group;                // effective group
  std::vector<gid_t> groups;  // supplementary groups
};
// The writer this process is: its effective user and group, and every
// supplementary group that `listGroups` (getgroups; a test gives a list of
// its own) reports.
WriterIdentity WriterOfThisProcess(int (*listGroups)(int size, gid_t* list));
// Whether a file's permission bits let the writer write it: the owner's bits
// for its owner, else the group's for a member of its group (the effective
// group or any supplementary one), else the others'.
bool ModeBitsLetWrite(uid_t owner, gid_t group, mode_t mode, const WriterIdentity& writer);

// Clears what a killed save left in the folder (only names of the writer's
// own patterns, only plain files): a file cut short is removed; a new file
// written whole whose name was reserved takes that name, so no name is left
// holding an empty file. Returns how many it cleared. Call it only while no
// other instance of the game can be writing there.
int RemoveStaleTemporaryFiles(const std::wstring& gameFolder);
// The same beside the file that the links of `gamePath` lead to, in a
// folder that is the player's: only where that file is a regular file or
// none yet, only "<its name>.tmp-XXXXXX" (a replacing write makes no other
// name there), only plain files this user owns. Nothing else in that folder
// is touched; nothing is done for a name that is no link.
int RemoveStaleTemporaryFilesOf(const std::wstring& gamePath);

// The calls that give a new file its name without replacing another, the
// one that makes a name change last (flushing its folder), each returning 0
// or -1 with errno, the one that makes a temporary file (mkstemp: its
// descriptor, or -1 with errno), and the one that gives a new file the owner
// and group of the file it replaces (fchown). Tests replace them to play a
// file system that lacks one of them, a folder that refuses a new file or a
// user who may give a file only a group, or to see when a folder is flushed
// and where a temporary file is made.
struct FileNamingOps {
  int (*link)(const char* from, const char* to);
  int (*renameNoReplace)(const char* from, const char* to);
  int (*flushFolder)(const char* folder);
  int (*makeTemporary)(char* pathPattern);
  int (*changeOwner)(int fd, uid_t owner, gid_t group);
};
extern FileNamingOps gFileNamingOps;
void ResetFileNamingOps();

// The Windows folders and paths the game forms, mapped onto a Linux desktop.
//
// The game builds paths the Windows way (".\model\SYSTEM\x.bmp",
// "%s\replay\zuli2_000.rpl"); they are turned into Linux paths only here, at
// the one place the platform opens files.
#pragma once

#include <string>

// Turns a game path into a Linux path: backslashes become slashes and a
// leading ".\" is dropped. When the exact path does not exist, each component
// is matched without regard to ASCII case, as Windows does; the first match
// wins. The result is UTF-8.
std::string MapGamePath(const std::wstring& gamePath);

// The user's documents folder (XDG: ~/.config/user-dirs.dirs, else
// ~/Documents), created when missing. The home folder is HOME, else the one
// the password database gives the user; empty when there is none.
std::wstring GetDocumentsFolder();
// The password database's home folder of this user (empty when it has no
// entry). Tests replace it to play a user without one.
extern std::string (*gPasswordDatabaseHome)();
void ResetPasswordDatabaseHome();

// The folder of the running program (what the original read from its module
// file name), and the process's current folder.
std::wstring GetProgramFolder();
bool SetWorkingFolder(const std::wstring& folder);
std::wstring GetWorkingFolder();

// Creates one folder; true when it exists afterwards, else false with errno
// saying why it could not be made (ENOTDIR when a file has its name).
bool CreateFolder(const std::wstring& gamePath);
// Creates every missing folder on the path, as CreateFolder does each; on
// failure `failedFolder`, when given, gets the Linux path of the one folder
// that could not be made.
bool CreateFolderPath(const std::wstring& gamePath, std::string* failedFolder = nullptr);
bool FileExists(const std::wstring& gamePath);
// True when anything has the name, a link that points nowhere too.
bool NameExists(const std::wstring& gamePath);

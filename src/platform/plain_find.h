// File searches by wildcard in the file system, filling the platform's find
// record, and the conversion of Windows file times to local dates.
#pragma once

#include <cstdint>
#include <string>

struct FileDateTime {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
};

constexpr int FIND_NAME_CAPACITY = 260;

// One match of a search.
struct FileFindInfo {
  wchar_t name[FIND_NAME_CAPACITY];
  int32_t isDirectory;
  uint64_t size;
  FileDateTime creationTime;
  FileDateTime lastWriteTime;
};

// Copies a name into the record, cut to 259 characters.
void SetFindInfoName(FileFindInfo* info, const std::wstring& name);

// A Windows FILETIME (100-nanosecond steps since 1601-01-01 UTC) as a local
// date and time.
void ConvertFileTimeToLocalDate(uint64_t fileTime, FileDateTime* out);

struct PlainFileSearch;

// Searches the folder of a game path pattern such as ".\model\*.x"; the name
// part may hold '*' and '?' and matches without regard to ASCII case, as on
// Windows ("*.*" also matches names without a dot). Null when nothing matches.
PlainFileSearch* FindFirstPlainFile(const std::wstring& pattern, FileFindInfo* info);
// 0 with the next match written to `info` (when given), -1 at the end.
int FindNextPlainFile(PlainFileSearch* search, FileFindInfo* info);
int ClosePlainFileSearch(PlainFileSearch* search);

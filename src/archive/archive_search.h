// File searches by wildcard over archive directories (slots 9 to 11 of the
// file-access table), and over the file system for paths no archive serves.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "archive/file_access_table.h"

struct FileFindInfo;
struct PlainFileSearch;

constexpr int ARCHIVE_PATTERN_CAPACITY = 260;
constexpr int ROUTED_SEARCH_CAPACITY = 1024;
constexpr uint32_t ROUTED_SEARCH_TAG = 0xE0000000u;

struct ArchiveSearch {
  ArchiveContext* context;
  char pattern[ARCHIVE_PATTERN_CAPACITY];  // upper-cased name pattern
  uint64_t directory;                      // offset of the searched directory record
  int32_t nextIndex;                       // "." and ".." counted first
};

struct RoutedSearch {
  int32_t archiveFlag;
  int32_t archiveIndex;
  ArchiveSearch* archiveSearch;
  PlainFileSearch* plainSearch;
};

RoutedHandle FindFirstRoutedFile(const wchar_t* pattern, FileFindInfo* info);
// The plain set's find-first: the file system only.
RoutedHandle FindFirstUnroutedFile(const wchar_t* pattern, FileFindInfo* info);
int FindNextRoutedFile(RoutedHandle search, FileFindInfo* info);
int CloseRoutedFileSearch(RoutedHandle search);

// Null when nothing matches or the directory part does not resolve.
ArchiveSearch* FindFirstArchiveEntry(ArchiveContext* context, const char* path, FileFindInfo* info);
int FindNextArchiveEntry(ArchiveSearch* search, FileFindInfo* info);
void FreeArchiveSearch(ArchiveSearch* search);
// Splits at the last '\\', '/' or ':' (two-byte aware).
int SplitArchivePath(const char* path, const ArchiveContext* context, std::string* name, std::string* directory);
// 0 on a match, -1 otherwise. '*' takes the first occurrence of the
// character after it, without backtracking.
int MatchArchiveWildcard(const char* name, const char* pattern, const ArchiveContext* context);

// The table of twelve file-access functions through which the platform opens
// and reads every asset, and the settings the game makes before the platform
// starts (archives on, key string, extension).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FileFindInfo;

// A routed file or search handle; 0 (files) or -1 (searches) for none.
using RoutedHandle = int32_t;

enum FileAccessSlot {
  FILE_SLOT_OPEN = 0,
  FILE_SLOT_CLOSE = 1,
  FILE_SLOT_TELL = 2,
  FILE_SLOT_SEEK = 3,
  FILE_SLOT_READ = 4,
  FILE_SLOT_EOF = 5,
  FILE_SLOT_IDLE = 6,
  FILE_SLOT_SET_WORKING_FOLDER = 7,
  FILE_SLOT_GET_WORKING_FOLDER = 8,
  FILE_SLOT_FIND_FIRST = 9,
  FILE_SLOT_FIND_NEXT = 10,
  FILE_SLOT_FIND_CLOSE = 11,
  FILE_SLOT_COUNT = 12,
};

struct FileAccessTable {
  RoutedHandle (*open)(const wchar_t* path, int cacheFlag, int unused, int async);
  int (*close)(RoutedHandle handle);
  int64_t (*tell)(RoutedHandle handle);
  int (*seek)(RoutedHandle handle, int64_t offset, int origin);
  size_t (*read)(void* buffer, size_t elementSize, size_t count, RoutedHandle handle);
  int (*eof)(RoutedHandle handle);
  int (*idle)(RoutedHandle handle);
  int (*setWorkingFolder)(const wchar_t* path);
  // Linux paths outgrow Windows' 256 characters, so the capacity is passed.
  int (*getWorkingFolder)(wchar_t* buffer, size_t capacity);
  RoutedHandle (*findFirst)(const wchar_t* pattern, FileFindInfo* info);
  int (*findNext)(RoutedHandle search, FileFindInfo* info);
  int (*findClose)(RoutedHandle search);
};

extern FileAccessTable gFileAccessTable;

constexpr int ARCHIVE_EXTENSION_CAPACITY = 64;
constexpr int ARCHIVE_KEY_STRING_CAPACITY = 13;

extern int32_t gArchivesDisabled;
extern wchar_t gArchiveExtension[ARCHIVE_EXTENSION_CAPACITY];
extern int32_t gArchiveExtensionLength;
extern int32_t gArchiveKeySet;
extern char gArchiveKeyString[ARCHIVE_KEY_STRING_CAPACITY];

// The settings as the program starts: archives on, no extension ("ARC"), no
// key, and the built-in table of that setting in place of any caller's.
void ResetArchiveSettings();

// flag 1: opens go through the archives; 0: plain files only. A table
// installed by a caller is never replaced.
int SetUseArchiveFiles(int flag);
// Copies a caller's table, or (null) installs the built-in set of the
// current setting.
int InstallFileAccessTable(const FileAccessTable* table);
// 1 when the table holds the built-in set of the current setting (the idle
// slot is not compared).
int IsFileAccessTableBuiltIn();

// Archive extension without the dot; "ARC" is used while none is set.
int SetArchiveExtension(const wchar_t* extension);
int StoreArchiveExtension(const wchar_t* extension);
// The key string, converted to the current code page and cut to 12 bytes.
// Null or empty clears it (archives then open with the no-key key).
int SetArchiveKey(const wchar_t* key);
int StoreArchiveKeyString(const char* key);

// Makes the platform read asset files (platform/file_access.h) through the
// table (slot 0, then seek, tell, read and close), so an archive serves the
// paths it holds; without it the platform reads plain files only.
void InstallArchiveFileReads();

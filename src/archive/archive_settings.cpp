// The file-access table, its two built-in sets and the archive settings.
#include <cstring>
#include <string>

#include "archive/archive_search.h"
#include "archive/file_access_table.h"
#include "archive/routed_file.h"
#include "platform/code_page.h"

namespace {

const FileAccessTable kArchiveAwareSet = {
    OpenRoutedFile,      CloseRoutedFile,     TellRoutedFile,     SeekRoutedFile,
    ReadRoutedFile,      IsRoutedFileEof,     IsRoutedFileIdle,   SetWorkingDirectory,
    GetWorkingDirectory, FindFirstRoutedFile, FindNextRoutedFile, CloseRoutedFileSearch,
};

// The plain set shares the handle table, so a handle stays valid when the
// setting changes while it is open.
const FileAccessTable kPlainSet = {
    OpenUnroutedFile,    CloseRoutedFile,       TellRoutedFile,     SeekRoutedFile,
    ReadRoutedFile,      IsRoutedFileEof,       IsRoutedFileIdle,   SetWorkingDirectory,
    GetWorkingDirectory, FindFirstUnroutedFile, FindNextRoutedFile, CloseRoutedFileSearch,
};

const FileAccessTable& BuiltInSet() { return gArchivesDisabled ? kPlainSet : kArchiveAwareSet; }

}  // namespace

FileAccessTable gFileAccessTable = kArchiveAwareSet;

int32_t gArchivesDisabled = 0;
wchar_t gArchiveExtension[ARCHIVE_EXTENSION_CAPACITY] = {};
int32_t gArchiveExtensionLength = 0;
int32_t gArchiveKeySet = 0;
char gArchiveKeyString[ARCHIVE_KEY_STRING_CAPACITY] = {};

int SetUseArchiveFiles(int flag) {
  if ((flag ? 0 : 1) == gArchivesDisabled) return 0;
  bool builtIn = IsFileAccessTableBuiltIn() != 0;
  gArchivesDisabled = flag ? 0 : 1;
  if (builtIn) InstallFileAccessTable(nullptr);
  return 0;
}

int InstallFileAccessTable(const FileAccessTable* table) {
  gFileAccessTable = table ? *table : BuiltInSet();
  return 0;
}

int IsFileAccessTableBuiltIn() {
  const FileAccessTable& set = BuiltInSet();
  const FileAccessTable& t = gFileAccessTable;
  return t.open == set.open && t.close == set.close && t.tell == set.tell && t.seek == set.seek && t.read == set.read &&
         t.eof == set.eof && t.setWorkingFolder == set.setWorkingFolder && t.getWorkingFolder == set.getWorkingFolder &&
         t.findFirst == set.findFirst && t.findNext == set.findNext && t.findClose == set.findClose;
}

int SetArchiveExtension(const wchar_t* extension) { return StoreArchiveExtension(extension); }

int StoreArchiveExtension(const wchar_t* extension) {
  size_t length = extension ? std::wcslen(extension) : 0;
  if (length == 0 || length >= ARCHIVE_EXTENSION_CAPACITY) {
    gArchiveExtension[0] = L'\0';
    gArchiveExtensionLength = 0;
    return 0;
  }
  std::wmemcpy(gArchiveExtension, extension, length + 1);
  gArchiveExtensionLength = static_cast<int32_t>(length);
  return 0;
}

int SetArchiveKey(const wchar_t* key) {
  if (!key) return StoreArchiveKeyString(nullptr);
  std::string narrow;
  WideToCodePage(key, 0, &narrow);
  if (narrow.size() > 1023) narrow.resize(1023);  // the conversion buffer holds 1024 bytes
  return StoreArchiveKeyString(narrow.c_str());
}

int StoreArchiveKeyString(const char* key) {
  // An empty key string would never fill the 12 key bytes; it counts as none.
  if (!key || !*key) {
    gArchiveKeySet = 0;
    gArchiveKeyString[0] = '\0';
    return 0;
  }
  gArchiveKeySet = 1;
  std::strncpy(gArchiveKeyString, key, ARCHIVE_KEY_STRING_CAPACITY - 1);
  gArchiveKeyString[ARCHIVE_KEY_STRING_CAPACITY - 1] = '\0';
  return 0;
}

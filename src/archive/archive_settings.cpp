// The file-access table, its two built-in sets, the archive settings and
// the steps the platform reads assets through.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_search.h"
#include "archive/file_access_table.h"
#include "archive/routed_file.h"
#include "platform/code_page.h"
#include "platform/file_access.h"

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

void ResetArchiveSettings() {
  gArchivesDisabled = 0;
  StoreArchiveExtension(nullptr);
  StoreArchiveKeyString(nullptr);
  InstallFileAccessTable(nullptr);
}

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

// ---- the platform's asset reads through the table ---------------------------

namespace {

// A table handle as the platform keeps it: 0 stays null.
void* AsFile(RoutedHandle handle) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(handle)));
}
RoutedHandle AsHandle(void* file) {
  return static_cast<RoutedHandle>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(file)));
}

// Slot 0, so assets come from their archive when one serves the path. A
// packed entry is unpacked whole as it opens: its size is judged first.
void* OpenThroughTable(const std::wstring& gamePath, uint64_t mostUnpacked, bool* tooLarge) {
  *tooLarge = mostUnpacked != UINT64_MAX && IsFileAccessTableBuiltIn() && !gArchivesDisabled &&
              PackedEntryUnpackedSize(gamePath.c_str()) > mostUnpacked;
  if (*tooLarge) return nullptr;
  return AsFile(gFileAccessTable.open(gamePath.c_str(), 0, 0, 0));
}

int64_t SizeThroughTable(void* file) {
  const FileAccessTable& table = gFileAccessTable;
  const RoutedHandle handle = AsHandle(file);
  int64_t size = -1;
  if (table.seek(handle, 0, 2) == 0) size = table.tell(handle);
  return size >= 0 && table.seek(handle, 0, 0) == 0 ? size : -1;
}

size_t ReadThroughTable(void* file, void* buffer, size_t bytes) {
  return gFileAccessTable.read(buffer, 1, bytes, AsHandle(file));
}

// Only the built-in sets' handles are known to name routed files.
bool IdentityThroughTable(void* file, FileIdentity* out) {
  return IsFileAccessTableBuiltIn() && RoutedFileIdentity(AsHandle(file), out);
}

void CloseThroughTable(void* file) { gFileAccessTable.close(AsHandle(file)); }

const AssetFileOps kTableOps = {OpenThroughTable, SizeThroughTable, ReadThroughTable, IdentityThroughTable,
                                CloseThroughTable};

}  // namespace

void InstallArchiveFileReads() { InstallAssetFileOps(&kTableOps); }

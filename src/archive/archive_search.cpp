// Wildcard searches inside archives and the routed search handles.
#include "archive/archive_search.h"

#include <cstring>
#include <new>

#include "archive/path_routing.h"
#include "platform/code_page.h"
#include "platform/kit_memory.h"
#include "platform/plain_find.h"

namespace {

// Open routed searches are held by slot, and a null slot is free. A handle is the slot index with
// ROUTED_SEARCH_TAG in its top four bits, so slot 5 is handle 0xE0000005.
RoutedSearch* gRoutedSearchTable[ROUTED_SEARCH_CAPACITY] = {};

// Returns null when the top four bits differ from the tag, when the low 28 bits reach past the
// table, or when the slot is empty, as it is after CloseRoutedFileSearch.
RoutedSearch* RoutedSearchOf(RoutedHandle handle) {
  uint32_t value = static_cast<uint32_t>(handle);
  if ((value & 0xF0000000u) != ROUTED_SEARCH_TAG) return nullptr;
  uint32_t slot = value & 0x0FFFFFFFu;
  return slot < ROUTED_SEARCH_CAPACITY ? gRoutedSearchTable[slot] : nullptr;
}

// Upper-cases a to z, leaving two-byte characters as they are.
std::string UpperArchiveText(const std::string& text, const ArchiveContext* context) {
  // A lead byte and the byte after it are skipped together, so a trail byte in the a to z range
  // keeps its case. A lead byte that ends the text has no partner and goes through ToUpperA.
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(static_cast<uint8_t>(out[i]), context->charset) && i + 1 < out.size()) {
      ++i;
    } else {
      out[i] = ToUpperA(out[i]);
    }
  }
  return out;
}

// Candidates: "." (0), ".." (1, not in the root), then the stored entries.
uint64_t PseudoEntryCount(const ArchiveSearch* search) { return search->directory == ArchiveRootDirectory() ? 1 : 2; }

void FillPseudoEntry(const char* name, FileFindInfo* info) {
  std::memset(info, 0, sizeof(*info));
  SetFindInfoName(info, name[1] ? L".." : L".");
  info->isDirectory = 1;
}

// Returns false when the name record lies outside the head block. The written name, not the
// upper-cased one, is converted from the archive's code page.
bool FillStoredEntry(const ArchiveContext* context, const ArchiveEntryInfo& entry, FileFindInfo* info) {
  const uint8_t* upper;
  uint16_t units, parity;
  const char* written;
  size_t writtenLength;
  if (!ReadArchiveName(context, entry.nameOffset, &upper, &units, &parity, &written, &writtenLength)) return false;
  std::wstring name;
  CodePageToWide(std::string(written, writtenLength), ArchiveNameCodePage(context->header), &name);
  std::memset(info, 0, sizeof(*info));
  SetFindInfoName(info, name);
  info->isDirectory = (entry.attributes & ARCHIVE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
  info->size = entry.dataSize;
  ConvertFileTimeToLocalDate(entry.creationTime, &info->creationTime);
  ConvertFileTimeToLocalDate(entry.lastWriteTime, &info->lastWriteTime);
  return true;
}

// The upper-cased stored name of an entry ("" when its record is damaged,
// which matches no pattern but a lone '*').
std::string StoredUpperName(const ArchiveContext* context, const ArchiveEntryInfo& entry) {
  const uint8_t* upper;
  uint16_t units, parity;
  if (!ReadArchiveName(context, entry.nameOffset, &upper, &units, &parity, nullptr, nullptr)) return std::string();
  const char* text = reinterpret_cast<const char*>(upper);
  // The upper-cased area is unitCount zero-padded four-byte units. strnlen stops at the first zero
  // or at the area's end.
  return std::string(text, strnlen(text, static_cast<size_t>(units) * 4));
}

// Returns the first free slot, or -1 when every slot is held; StartSearch calls it under the
// archive lock.
int TakeSearchSlot(RoutedSearch* search) {
  for (int i = 0; i < ROUTED_SEARCH_CAPACITY; ++i) {
    if (!gRoutedSearchTable[i]) {
      gRoutedSearchTable[i] = search;
      return i;
    }
  }
  return -1;
}

RoutedHandle StartSearch(const wchar_t* pattern, FileFindInfo* info, bool route) {
  if (!pattern) return -1;
  RoutedSearch* search = static_cast<RoutedSearch*>(KitAlloc(sizeof(RoutedSearch)));
  if (!search) return -1;
  std::memset(search, 0, sizeof(*search));
  // Routing, the archive's references and its current directory are shared
  // with the other threads' opens: all under the lock.
  ArchiveLockGuard guard(__FILE__, __LINE__);
  int index = -1;
  std::string entry;
  // A 0 from RouteToArchive sends the search into archive `index`, with `entry` as the path inside
  // it. Any other result, or route being false, searches the file system.
  if (route && RouteToArchive(pattern, &index, &entry) == 0) {
    search->archiveFlag = 1;
    search->archiveIndex = index;
    search->archiveSearch = FindFirstArchiveEntry(GetArchiveContext(index), entry.c_str(), info);
    // With no first match the archive is released here. archiveSearch stays null, so the cleanup
    // below does not release it a second time.
    if (!search->archiveSearch) ReleaseArchive(index);
  } else {
    search->plainSearch = FindFirstPlainFile(pattern, info);
  }
  // A slot is taken only after a first match. With no match or no free slot, everything opened is
  // undone and -1 is returned.
  int slot = search->archiveSearch || search->plainSearch ? TakeSearchSlot(search) : -1;
  if (slot < 0) {
    if (search->archiveSearch) {
      FreeArchiveSearch(search->archiveSearch);
      ReleaseArchive(index);
    }
    if (search->plainSearch) ClosePlainFileSearch(search->plainSearch);
    KitFree(search);
    return -1;
  }
  return static_cast<RoutedHandle>(static_cast<uint32_t>(slot) | ROUTED_SEARCH_TAG);
}

}  // namespace

// Bytes of a two-byte character are stepped over together, so a trail byte equal to '\\' is not a
// split point. "A\\B\\C.TXT" gives directory "A\\B" and name "C.TXT", while "\\X" gives an empty
// directory, the same as "X".
int SplitArchivePath(const char* path, const ArchiveContext* context, std::string* name, std::string* directory) {
  size_t split = std::string::npos;
  for (size_t i = 0; path[i];) {
    if (IsLeadByte(static_cast<uint8_t>(path[i]), context->charset) && path[i + 1]) {
      i += 2;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') split = i;
    ++i;
  }
  if (split == std::string::npos) {
    directory->clear();
    name->assign(path);
  } else {
    directory->assign(path, split);
    name->assign(path + split + 1);
  }
  return 0;
}

// A '?' takes one byte, and two-byte pattern characters must match exactly. "A*" matches "AB" but
// not "A", because a '*' is only reached while a name byte remains. "*.TXT" against "A.B.TXT"
// jumps to the first '.' and then fails on 'T' against 'B'.
int MatchArchiveWildcard(const char* name, const char* pattern, const ArchiveContext* context) {
  const char* n = name;
  const char* p = pattern;
  if (!*p && !*n) return 0;
  while (*p && *n) {
    if (IsLeadByte(static_cast<uint8_t>(*p), context->charset) && p[1]) {
      if (n[0] != p[0] || n[1] != p[1]) return -1;
      p += 2;
      n += 2;
    } else if (*p == '*') {
      while (*p == '*') ++p;
      if (!*p) return 0;
      while (*n && *n != *p) ++n;
      if (!*n) return -1;
      ++p;
      ++n;
    } else if (*p == '?' || *p == *n) {
      ++p;
      ++n;
    } else {
      return -1;
    }
    if (!*p && !*n) return 0;
  }
  return -1;
}

ArchiveSearch* FindFirstArchiveEntry(ArchiveContext* context, const char* path, FileFindInfo* info) {
  if (!context || !path) return nullptr;
  std::string name, directory;
  SplitArchivePath(path, context, &name, &directory);
  name = UpperArchiveText(name, context);
  directory = UpperArchiveText(directory, context);
  // The limit leaves room for the NUL that is copied into pattern below.
  if (name.size() >= ARCHIVE_PATTERN_CAPACITY) return nullptr;
  ArchiveSearch* search = static_cast<ArchiveSearch*>(KitAlloc(sizeof(ArchiveSearch)));
  if (!search) return nullptr;
  std::memset(search, 0, sizeof(*search));
  search->context = context;
  search->directory = context->currentDirectory;
  if (!directory.empty()) {
    // ChangeArchiveDirectory moves the context's shared current directory. Its result is kept in
    // the search and the old value is put back, so a search never changes where later lookups
    // start.
    const uint64_t saved = context->currentDirectory;
    int changed = ChangeArchiveDirectory(context, directory.c_str(), 1, nullptr);
    search->directory = context->currentDirectory;
    context->currentDirectory = saved;
    if (changed != 0) {
      KitFree(search);
      return nullptr;
    }
  }
  std::memcpy(search->pattern, name.c_str(), name.size() + 1);
  if (FindNextArchiveEntry(search, info) != 0) {
    KitFree(search);
    return nullptr;
  }
  // Stepping past the hit's index makes the next FindNextArchiveEntry start with the following
  // candidate.
  ++search->nextIndex;
  return search;
}

// Candidates run from nextIndex. For example, a root with three entries under "*" gives count 4:
// "." comes at index 0 and the entries at indexes 1 to 3.
int FindNextArchiveEntry(ArchiveSearch* search, FileFindInfo* info) {
  const ArchiveContext* context = search->context;
  ArchiveDirectoryInfo directory;
  if (!ReadArchiveDirectory(context, search->directory, &directory)) return -1;
  const uint64_t pseudo = PseudoEntryCount(search);
  const uint64_t count = pseudo + directory.entryCount;
  for (uint64_t i = static_cast<uint64_t>(search->nextIndex); i < count; ++i) {
    if (i < pseudo) {
      const char* pseudoName = i == 0 ? "." : "..";
      if (MatchArchiveWildcard(pseudoName, search->pattern, context) != 0) continue;
      search->nextIndex = static_cast<int32_t>(i);
      if (info) FillPseudoEntry(pseudoName, info);
      return 0;
    }
    ArchiveEntryInfo entry;
    ReadArchiveEntryInfo(context, ArchiveDirectoryEntry(context, directory, i - pseudo), &entry);
    if (MatchArchiveWildcard(StoredUpperName(context, entry).c_str(), search->pattern, context) != 0) continue;
    // When info is wanted, an entry with a damaged name record is skipped.
    if (info && !FillStoredEntry(context, entry, info)) continue;
    search->nextIndex = static_cast<int32_t>(i);
    return 0;
  }
  // Parking nextIndex at count, capped to fit int32_t, makes later calls fail without rescanning.
  search->nextIndex = static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
  return -1;
}

void FreeArchiveSearch(ArchiveSearch* search) { KitFree(search); }

RoutedHandle FindFirstRoutedFile(const wchar_t* pattern, FileFindInfo* info) {
  return StartSearch(pattern, info, true);
}

RoutedHandle FindFirstUnroutedFile(const wchar_t* pattern, FileFindInfo* info) {
  return StartSearch(pattern, info, false);
}

int FindNextRoutedFile(RoutedHandle handle, FileFindInfo* info) {
  RoutedSearch* search = RoutedSearchOf(handle);
  if (!search) return -1;
  if (!search->archiveFlag) return FindNextPlainFile(search->plainSearch, info);
  if (FindNextArchiveEntry(search->archiveSearch, info) != 0) return -1;
  // As in FindFirstArchiveEntry, the caller steps past the hit.
  ++search->archiveSearch->nextIndex;
  return 0;
}

// The archive is only released, not closed; PurgeArchives closes it once no reference remains.
int CloseRoutedFileSearch(RoutedHandle handle) {
  ArchiveLockGuard guard(__FILE__, __LINE__);
  RoutedSearch* search = RoutedSearchOf(handle);
  if (!search) return -1;
  if (search->archiveFlag) {
    FreeArchiveSearch(search->archiveSearch);
    ReleaseArchive(search->archiveIndex);
  } else {
    ClosePlainFileSearch(search->plainSearch);
  }
  // Clearing the slot invalidates the handle and lets TakeSearchSlot reuse the slot.
  gRoutedSearchTable[static_cast<uint32_t>(handle) & 0x0FFFFFFFu] = nullptr;
  KitFree(search);
  return 0;
}

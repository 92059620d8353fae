/*
 * Lists a folder's entries against a Windows wildcard: FindFirstPlainFile splits the pattern at
 * its last slash or backslash, maps the folder part through MapGamePath, opens it and returns a
 * search that has already found its first match. FindNextPlainFile reads on entry by entry,
 * comparing ASCII-upper-cased names, and fills FileFindInfo from stat; ClosePlainFileSearch closes
 * the folder and frees the search.
 */
#include "platform/plain_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <new>

#include "platform/paths.h"
#include "platform/text_codec.h"

struct PlainFileSearch {
  DIR* dir;
  std::string folder;    // Linux path of the searched folder
  std::wstring pattern;  // name pattern, upper-cased
};

namespace {

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

std::wstring UpperAsciiText(std::wstring text) {
  for (wchar_t& c : text) c = UpperAscii(c);
  return text;
}

// Windows-style wildcard match with backtracking over the last star.
bool MatchWildcard(const std::wstring& name, const std::wstring& pattern) {
  // Trace for AB.BMP against *.BMP: the star is saved at p 0; A and B each mismatch the dot, so
  // the star takes one more name character each time until the dot and BMP match.
  size_t n = 0, p = 0, starP = std::wstring::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::wstring::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

FileDateTime TimeToLocalDate(time_t seconds) {
  struct tm local = {};
  localtime_r(&seconds, &local);
  return FileDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

bool FillFromEntry(PlainFileSearch* search, const std::string& name, FileFindInfo* info) {
  struct stat st;
  std::string full = search->folder + "/" + name;
  // stat follows links, so an entry that vanished or a link leading nowhere is skipped, not
  // reported.
  if (stat(full.c_str(), &st) != 0) return false;
  // With no info the call only checks that the entry can be stat'ed.
  if (!info) return true;
  SetFindInfoName(info, Utf8ToWide(name));
  info->isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
  info->size = info->isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
  // Linux keeps no creation time in stat; the last write stands in for it.
  info->creationTime = TimeToLocalDate(st.st_mtime);
  info->lastWriteTime = TimeToLocalDate(st.st_mtime);
  return true;
}

}  // namespace

void SetFindInfoName(FileFindInfo* info, const std::wstring& name) {
  // Longer names are cut to FIND_NAME_CAPACITY - 1 characters so the terminator always fits.
  size_t length = name.size() < FIND_NAME_CAPACITY - 1 ? name.size() : FIND_NAME_CAPACITY - 1;
  for (size_t i = 0; i < length; ++i) info->name[i] = name[i];
  info->name[length] = L'\0';
}

void ConvertFileTimeToLocalDate(uint64_t fileTime, FileDateTime* out) {
  const int64_t kSecondsFrom1601To1970 = 11644473600LL;
  // Ticks of 100 nanoseconds from 1601: 116444736000000000 ticks are 11644473600 seconds, giving
  // 0, the start of 1970 UTC.
  int64_t seconds = static_cast<int64_t>(fileTime / 10000000ULL) - kSecondsFrom1601To1970;
  *out = TimeToLocalDate(static_cast<time_t>(seconds));
}

PlainFileSearch* FindFirstPlainFile(const std::wstring& pattern, FileFindInfo* info) {
  size_t split = pattern.find_last_of(L"\\/");
  std::wstring folder = split == std::wstring::npos ? L"." : pattern.substr(0, split);
  std::wstring namePattern = split == std::wstring::npos ? pattern : pattern.substr(split + 1);
  // A pattern such as \*.BMP leaves an empty folder part, taken as the root.
  if (folder.empty()) folder = L"\\";
  // The matcher treats a dot literally, so *.* would otherwise miss names without one.
  if (namePattern == L"*.*") namePattern = L"*";
  PlainFileSearch* search = new (std::nothrow) PlainFileSearch;
  if (!search) return nullptr;
  search->folder = MapGamePath(folder);
  // Appended rather than assigned: GCC 12 warns wrongly (-Wrestrict) on
  // assigning this literal to the string just built.
  if (search->folder.empty()) search->folder.push_back('.');
  search->pattern = UpperAsciiText(namePattern);
  search->dir = opendir(search->folder.c_str());
  // No folder or no matching entry frees the search and returns null.
  if (!search->dir || FindNextPlainFile(search, info) != 0) {
    ClosePlainFileSearch(search);
    return nullptr;
  }
  return search;
}

int FindNextPlainFile(PlainFileSearch* search, FileFindInfo* info) {
  if (!search || !search->dir) return -1;
  while (dirent* entry = readdir(search->dir)) {
    std::string name = entry->d_name;
    if (!MatchWildcard(UpperAsciiText(Utf8ToWide(name)), search->pattern)) continue;
    if (FillFromEntry(search, name, info)) return 0;
  }
  return -1;
}

int ClosePlainFileSearch(PlainFileSearch* search) {
  if (!search) return -1;
  if (search->dir) closedir(search->dir);
  delete search;
  return 0;
}

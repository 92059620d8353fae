// Full paths and the routing of a path to the archive named after one of its
// folders, with the one-entry route cache.
#include "archive/path_routing.h"

#include <cwchar>
#include <vector>

#include "archive/file_access_table.h"
#include "platform/code_page.h"
#include "platform/paths.h"

int32_t gRouteCacheIndex = -1;
wchar_t gRouteCachePath[ROUTE_PATH_CAPACITY] = {};
int32_t gRouteCachePrefixLength = 0;

namespace {

bool IsPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Appends the components of `text` to `parts`, dropping "." and empty ones
// and letting ".." remove the last (never past the root).
void AppendComponents(const std::wstring& text, std::vector<std::wstring>* parts) {
  std::wstring current;
  auto flush = [&]() {
    if (current == L"..") {
      if (!parts->empty()) parts->pop_back();
    } else if (!current.empty() && current != L".") {
      parts->push_back(current);
    }
    current.clear();
  };
  for (wchar_t c : text) {
    if (IsPathSeparator(c)) {
      flush();
    } else {
      current += c;
    }
  }
  flush();
}

// The full path as written (mixed case) or upper-cased; both have the same
// length, so an index into one is an index into the other.
bool MakeFullPath(const wchar_t* path, bool upper, std::wstring* out) {
  std::wstring text = path ? path : L"";
  std::vector<std::wstring> parts;
  if (text.empty() || !IsPathSeparator(text[0])) AppendComponents(GetWorkingFolder(), &parts);
  AppendComponents(text, &parts);
  out->assign(L"\\");
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out->push_back(L'\\');
    out->append(parts[i]);
  }
  if (upper) {
    for (wchar_t& c : *out) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
  }
  return out->size() < ROUTE_PATH_CAPACITY;
}

std::wstring ArchiveExtension() {
  return gArchiveExtensionLength > 0 ? std::wstring(gArchiveExtension, gArchiveExtensionLength) : L"ARC";
}

void StoreRouteCache(const std::wstring& archivePath, size_t prefixLength, int index) {
  std::wcsncpy(gRouteCachePath, archivePath.c_str(), ROUTE_PATH_CAPACITY - 1);
  gRouteCachePath[ROUTE_PATH_CAPACITY - 1] = L'\0';
  gRouteCachePrefixLength = static_cast<int32_t>(prefixLength);
  gRouteCacheIndex = index;
}

// Tries the archive of each folder prefix in turn, shortest first. Returns
// the index and the position of the entry path in `full`, or -1.
int WalkToArchive(const std::wstring& full, const std::wstring& written, size_t* entryStart) {
  const std::wstring dotExtension = L"." + ArchiveExtension();
  size_t pos = 1;  // full paths start with the root separator
  for (;;) {
    size_t separator = full.find(L'\\', pos);
    if (separator == std::wstring::npos || separator == pos) return -1;
    std::wstring archivePath = full.substr(0, separator) + dotExtension;
    std::wstring openPath = written.substr(0, separator) + dotExtension;
    int index = AcquireArchive(-1, archivePath.c_str(), nullptr, 0, 0, 0, 0, 0, openPath.c_str());
    if (index >= 0) {
      StoreRouteCache(archivePath, separator, index);
      *entryStart = separator + 1;
      return index;
    }
    pos = separator + 1;
  }
}

bool CacheServes(const std::wstring& full) {
  size_t n = static_cast<size_t>(gRouteCachePrefixLength);
  return n != 0 && full.size() > n && full.compare(0, n, gRouteCachePath, n) == 0 && full[n] == L'\\';
}

}  // namespace

int MakeUpperFullPath(std::wstring* out, const wchar_t* path) { return MakeFullPath(path, true, out) ? 0 : -1; }

int RouteToArchive(const wchar_t* path, int* indexOut, std::string* entryOut) {
  std::wstring full, written;
  if (!MakeFullPath(path, true, &full) || !MakeFullPath(path, false, &written)) return -1;
  int index;
  size_t entryStart = 0;
  if (CacheServes(full)) {
    index = AcquireArchive(gRouteCacheIndex, gRouteCachePath, nullptr, 0, 0, 0, 0, 0);
    if (index < 0) return -1;
    entryStart = static_cast<size_t>(gRouteCachePrefixLength) + 1;
  } else {
    index = WalkToArchive(full, written, &entryStart);
    if (index < 0) return -1;
  }
  *indexOut = index;
  // A character the archive's code page lacks cannot be in a stored name;
  // '?' can be in none either, so such a path is simply not found.
  const ArchiveContext* context = GetArchiveContext(index);
  if (!WideToCodePage(full.substr(entryStart), ArchiveNameCodePage(context->header), entryOut)) {
    entryOut->push_back('?');
  }
  if (entryOut->size() >= ROUTE_PATH_CAPACITY) entryOut->assign("?");
  return 0;
}

#include "platform/model_textures.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/paths.h"
#include "platform/text_codec.h"

namespace {

std::vector<std::wstring> gTextureFolders;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool StartsAtRoot(const std::wstring& path) { return !path.empty() && IsSeparator(path[0]); }

bool StartsWithDrive(const std::wstring& path) {
  if (path.size() < 2 || path[1] != L':') return false;
  const wchar_t letter = path[0];
  return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
}

// The components of a path between its separators, empty ones included.
std::vector<std::wstring> Split(const std::wstring& text) {
  std::vector<std::wstring> parts(1);
  for (wchar_t c : text) {
    if (IsSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Adds the components of `text` to `parts`, dropping "." and empty ones; a
// ".." takes away the one before it. False when a ".." finds none.
bool AddComponents(const std::wstring& text, std::vector<std::wstring>* parts) {
  for (const std::wstring& part : Split(text)) {
    if (part == L"..") {
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!part.empty() && part != L".") {
      parts->push_back(part);
    }
  }
  return true;
}

// The components of a game path from the file system's root: a relative
// path starts in the working folder.
bool FullComponents(const std::wstring& path, const std::vector<std::wstring>& working,
                    std::vector<std::wstring>* parts) {
  *parts = StartsAtRoot(path) ? std::vector<std::wstring>() : working;
  return AddComponents(path, parts);
}

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Names compare as the game's paths do on Windows and in the archives.
bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// True when `path` names something inside `folder` (not the folder itself).
bool Inside(const std::vector<std::wstring>& path, const std::vector<std::wstring>& folder) {
  if (path.size() <= folder.size()) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    if (!SameName(path[i], folder[i])) return false;
  }
  return true;
}

bool InsideAnyFolder(const std::vector<std::wstring>& texture, const std::vector<std::wstring>& modelFolder,
                     const std::vector<std::wstring>& working) {
  if (gTextureFolders.empty()) return Inside(texture, modelFolder);
  for (const std::wstring& folder : gTextureFolders) {
    std::vector<std::wstring> parts;
    if (FullComponents(folder, working, &parts) && Inside(texture, parts)) return true;
  }
  return false;
}

bool HasDotComponent(const std::wstring& name) {
  for (const std::wstring& part : Split(name)) {
    if (part == L"." || part == L"..") return true;
  }
  return false;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// The real path (links followed) of what the plain file open of `gamePath`
// would open. False with errno when it cannot be found: ENOENT when nothing
// is there (the file may lie in an archive).
bool RealPath(const std::wstring& gamePath, std::string* real) {
  const std::string mapped = MapGamePath(gamePath);
  errno = 0;
  const std::unique_ptr<char, decltype(&std::free)> found(realpath(mapped.empty() ? "." : mapped.c_str(), nullptr),
                                                          &std::free);
  if (!found) {
    if (errno == 0) errno = ENOENT;
    return false;
  }
  *real = found.get();
  return true;
}

// The real path of a folder, or empty where it cannot be found.
std::string RealFolder(const std::wstring& folder) {
  std::string real;
  return RealPath(folder, &real) ? real : std::string();
}

bool RealPathInside(const std::string& path, std::string folder) {
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  return path.compare(0, folder.size(), folder) == 0;
}

// Whether the file at real path `file` lies inside the texture folders as
// they really are (the model's own folder when none are set).
bool RealFileInsideFolders(const std::string& file, const std::wstring& modelFolder) {
  if (gTextureFolders.empty()) return RealPathInside(file, RealFolder(modelFolder));
  for (const std::wstring& folder : gTextureFolders) {
    if (RealPathInside(file, RealFolder(folder))) return true;
  }
  return false;
}

// Full path components as the archives compare them: upper-cased, "\" between.
std::string ArchiveName(const std::vector<std::wstring>& parts) {
  std::wstring name;
  for (const std::wstring& part : parts) {
    name += L'\\';
    for (wchar_t c : part) name += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
  }
  return WideToUtf8(name);
}

}  // namespace

void SetTextureFolders(const std::vector<std::wstring>& folders) { gTextureFolders = folders; }

bool ResolveTexturePath(const std::wstring& modelPath, const std::wstring& written, TexturePlace* place,
                        std::string* refusal) {
  *refusal = TEXTURE_OUTSIDE_DATA;
  // The open sees a name up to its first NUL; so does the check.
  const std::wstring name = written.substr(0, written.find(L'\0'));
  if (name.empty() || StartsAtRoot(name) || StartsWithDrive(name)) return false;
  std::vector<std::wstring> working;
  AddComponents(GetWorkingFolder(), &working);
  const std::wstring folder = FolderOf(modelPath);
  std::vector<std::wstring> modelFolder;
  if (!FullComponents(folder, working, &modelFolder)) return false;
  std::vector<std::wstring> texture = modelFolder;
  if (!AddComponents(name, &texture) || !InsideAnyFolder(texture, modelFolder, working)) return false;
  if (!HasDotComponent(name)) {
    place->path = folder + name;
  } else {
    // The place checked is the place read: the file system would take a ".."
    // after a linked folder to that link's target's parent.
    place->path.clear();
    for (const std::wstring& part : texture) place->path += L"/" + part;
  }
  // The letters stay inside; the file they open must too, wherever a link
  // on the way leads.
  place->loose = RealPath(place->path, &place->file);
  if (!place->loose) {
    if (errno != ENOENT) {
      *refusal = std::string("whose place cannot be checked (") + std::strerror(errno) + ")";
      return false;
    }
    place->file = ArchiveName(texture);
    return true;
  }
  struct stat st;
  if (stat(place->file.c_str(), &st) != 0) {
    *refusal = std::string("whose place cannot be checked (") + std::strerror(errno) + ")";
    return false;
  }
  place->identity = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return RealFileInsideFolders(place->file, folder);
}

bool IsTheCheckedFile(const TexturePlace& place, const AssetFile& file, std::string* refusal) {
  FileIdentity opened;
  if (!file.Identity(&opened)) return true;  // an archive's entry
  if (place.loose && opened == place.identity) return true;
  *refusal = "that changed between their check and their read";
  return false;
}

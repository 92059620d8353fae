#include "platform/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/plain_file.h"
#include "platform/text_codec.h"

namespace {

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

std::string LowerAscii(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A folder's names by their lower-case form (the first in listing order
// where names differ only in case), and what the folder was when listed.
struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified = {0, 0};
  std::unordered_map<std::string, std::string> byLowerName;
};

// A missing file is looked for in every folder on its path and on the
// paths of the archives that might hold it: a stage start without data
// would list folders thousands of times. A listing is kept while the folder
// is the same one, unchanged since; one listed within a second of its last
// change is not kept, since a change in the same clock tick would not show.
std::mutex gListingsLock;
std::map<std::string, FolderListing> gListings;

bool SameFolderAsListed(const struct stat& st, const FolderListing& listing) {
  return st.st_dev == listing.device && st.st_ino == listing.inode && st.st_mtim.tv_sec == listing.modified.tv_sec &&
         st.st_mtim.tv_nsec == listing.modified.tv_nsec;
}

bool ListFolder(const std::string& folder, const struct stat& st, FolderListing* listing) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  listing->device = st.st_dev;
  listing->inode = st.st_ino;
  listing->modified = st.st_mtim;
  while (dirent* entry = readdir(dir)) listing->byLowerName.emplace(LowerAscii(entry->d_name), entry->d_name);
  closedir(dir);
  return true;
}

bool SettledSinceChange(const struct stat& st) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - st.st_mtim.tv_sec > 1;
}

// Finds `name` inside `folder` ignoring ASCII case; empty when none matches.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? "." : folder;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return std::string();
  const std::string lower = LowerAscii(name);
  std::lock_guard<std::mutex> hold(gListingsLock);
  auto kept = gListings.find(dir);
  if (kept == gListings.end() || !SameFolderAsListed(st, kept->second)) {
    FolderListing listing;
    if (!ListFolder(dir, st, &listing)) return std::string();
    if (!SettledSinceChange(st)) {
      auto found = listing.byLowerName.find(lower);
      return found == listing.byLowerName.end() ? std::string() : found->second;
    }
    kept = gListings.insert_or_assign(dir, std::move(listing)).first;
  }
  auto found = kept->second.byLowerName.find(lower);
  return found == kept->second.byLowerName.end() ? std::string() : found->second;
}

std::string HomeFromPasswordDatabase() {
  struct passwd entry;
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) {
    return std::string();
  }
  return found->pw_dir;
}

// HOME, else the user's entry in the password database (a service or a
// cron job may run without HOME); empty when neither names a folder.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  std::string fromDatabase = gPasswordDatabaseHome();
  return !fromDatabase.empty() && fromDatabase[0] == '/' ? fromDatabase : std::string();
}

// One line without its line end (a CR before it too, as an editor of
// another system leaves it); false at the end (or with no file). The last
// line counts without a line end.
bool ReadLine(std::FILE* in, std::string* line) {
  line->clear();
  if (!in) return false;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  const bool read = c != EOF || !line->empty();
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return read;
}

// Reads XDG_DOCUMENTS_DIR from ~/.config/user-dirs.dirs, expanding $HOME. A
// value that is no absolute path, or holds a NUL (which would end the path
// early where it is opened), is passed over.
std::string XdgDocumentsFolder(const std::string& home) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string config = configHome && *configHome ? configHome : home + "/.config";
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenRegularFileStream(config + "/user-dirs.dirs"),
                                                           &std::fclose);
  std::string line;
  while (ReadLine(in.get(), &line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/' && value.find('\0') == std::string::npos) return value;
  }
  return home + "/Documents";
}

// Creates one folder; false with mkdir's errno when no folder has the name
// afterwards (the check after a failure must not replace the reason). A
// file that stands there fails as "not a directory", so that the folder
// told is the one in the way, not one it keeps from being made.
bool MakeFolder(const std::string& path) {
  if (IsFolder(path)) return true;
  if (PathExists(path)) {
    errno = ENOTDIR;
    return false;
  }
  if (mkdir(path.c_str(), 0755) == 0) return true;
  const int error = errno;
  if (IsFolder(path)) return true;  // made by another program meanwhile
  errno = error;
  return false;
}

// Makes every missing folder on the path; on failure `failed` (when given)
// gets the folder that could not be made.
bool MakeFolders(const std::string& path, std::string* failed) {
  std::string built = path[0] == '/' ? "/" : "";
  for (const std::string& part : SplitComponents(path)) {
    if (part.empty()) continue;
    if (!built.empty() && built.back() != '/') built += "/";
    built += part;
    if (!MakeFolder(built)) {
      if (failed) *failed = built;
      return false;
    }
  }
  return true;
}

}  // namespace

std::string (*gPasswordDatabaseHome)() = HomeFromPasswordDatabase;

void ResetPasswordDatabaseHome() { gPasswordDatabaseHome = HomeFromPasswordDatabase; }

std::string MapGamePath(const std::wstring& gamePath) {
  std::string path = WideToUtf8(gamePath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  if (path.empty() || PathExists(path)) return path;

  // Resolve component by component without regard to case.
  std::vector<std::string> parts = SplitComponents(path);
  bool absolute = path[0] == '/';
  std::string result;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    std::string candidate = result.empty() && !absolute ? part : result + "/" + part;
    if (!PathExists(candidate) && part != "." && part != "..") {
      std::string match = FindCaseInsensitive(result.empty() && !absolute ? "." : (result.empty() ? "/" : result),
                                              part);
      if (match.empty()) return path;  // nothing matches: let the open fail on the plain path
      candidate = result.empty() && !absolute ? match : result + "/" + match;
    }
    result = candidate;
  }
  return result;
}

std::wstring GetDocumentsFolder() {
  std::string home = HomeFolder();
  if (home.empty()) return std::wstring();
  std::string docs = XdgDocumentsFolder(home);
  MakeFolders(docs, nullptr);
  return Utf8ToWide(docs);
}

std::wstring GetProgramFolder() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return GetWorkingFolder();
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) path.resize(slash == 0 ? 1 : slash);
  return Utf8ToWide(path);
}

bool SetWorkingFolder(const std::wstring& folder) { return chdir(MapGamePath(folder).c_str()) == 0; }

std::wstring GetWorkingFolder() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof(buffer))) return std::wstring();
  return Utf8ToWide(buffer);
}

bool CreateFolder(const std::wstring& gamePath) { return MakeFolder(MapGamePath(gamePath)); }

bool CreateFolderPath(const std::wstring& gamePath, std::string* failedFolder) {
  const std::string path = MapGamePath(gamePath);
  if (path.empty()) {
    if (failedFolder) failedFolder->clear();
    errno = ENOENT;
    return false;
  }
  return MakeFolders(path, failedFolder);
}

bool FileExists(const std::wstring& gamePath) { return PathExists(MapGamePath(gamePath)); }

bool NameExists(const std::wstring& gamePath) {
  struct stat st;
  return lstat(MapGamePath(gamePath).c_str(), &st) == 0;
}

// A chain of folders whose real path grows past the system's bound on a path
// (4096 bytes), made and removed through descriptors, one folder at a time,
// as no path to its deepest folders can be used. Tests reach it through
// links of their own, whose names stay short.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

class DeepFolder {
 public:
  // `depth` folders of `nameLength` letters each, the first inside `parent`
  // (a folder of the test's own, which stays).
  DeepFolder(const std::string& parent, int depth, int nameLength) : name_(static_cast<size_t>(nameLength), 'd') {
    int at = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; at >= 0 && level < depth; ++level) {
      mkdirat(at, name_.c_str(), 0755);
      at = openat(at, name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (at >= 0) folders_.push_back(at);
    }
    parent_ = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~DeepFolder() {
    // Deepest first: each folder is empty of folders by the time it goes.
    for (size_t level = folders_.size(); level-- > 0;) {
      Empty(folders_[level]);
      close(folders_[level]);
      unlinkat(level == 0 ? parent_ : folders_[level - 1], name_.c_str(), AT_REMOVEDIR);
    }
    if (parent_ >= 0) close(parent_);
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  bool Made(int depth) const { return static_cast<int>(folders_.size()) == depth; }
  // The descriptor of folder `level` (0: the first, inside the parent).
  int At(int level) const { return folders_[static_cast<size_t>(level)]; }
  // The path from folder `from` down to folder `to` ("" when they are one).
  std::string Between(int from, int to) const {
    std::string path;
    for (int level = from + 1; level <= to; ++level) path += (path.empty() ? "" : "/") + name_;
    return path;
  }
  // The path from the parent to folder `level`.
  std::string FromParent(int level) const { return name_ + (level > 0 ? "/" + Between(0, level) : ""); }

  static bool WriteFileAt(int folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && written;
  }

 private:
  // Removes every name in the folder but its folders (removed in their turn).
  static void Empty(int folder) {
    DIR* dir = fdopendir(dup(folder));
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
      struct stat st;
      if (fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
        unlinkat(folder, entry->d_name, 0);
      }
    }
    closedir(dir);
  }

  std::string name_;
  std::vector<int> folders_;
  int parent_ = -1;
};

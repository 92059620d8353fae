// Helpers shared by the archive tests: temporary folders (with the working
// folder restored), files written into them, and archives packed by the
// packer's own code.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstdio>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_writer.h"

namespace archive_test {

inline std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// Text-like bytes that compress well.
inline std::vector<uint8_t> RepetitiveBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  const char* words[] = {"zuli ", "rbit ", "star ", "chain ", "hyper ", "\r\n", "boss "};
  std::vector<uint8_t> bytes;
  while (bytes.size() < size) {
    const char* w = words[rng() % 7];
    bytes.insert(bytes.end(), w, w + std::char_traits<char>::length(w));
  }
  bytes.resize(size);
  return bytes;
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/skyvelle_archive_XXXXXX";
    char* made = mkdtemp(pattern);
    // Never fall back on a folder the machine shares: the destructor
    // removes the folder with everything in it.
    if (!made) {
      std::perror("TempFolder: mkdtemp");
      std::abort();
    }
    path_ = made;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& relative, const std::string& text) const {
    WriteFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(std::filesystem::path(path_) / relative);
  }

 private:
  std::string path_;
};

// Makes a folder the working folder for a scope.
class WorkingFolderScope {
 public:
  explicit WorkingFolderScope(const std::string& folder) {
    char buffer[4096];
    saved_ = getcwd(buffer, sizeof(buffer)) ? buffer : "/";
    EXPECT_EQ(chdir(folder.c_str()), 0);
  }
  ~WorkingFolderScope() { EXPECT_EQ(chdir(saved_.c_str()), 0); }

 private:
  std::string saved_;
};

inline PackOptions MakePackOptions(int version, PackCompression compression, const char* key = "vomrek") {
  PackOptions options;
  options.version = version;
  options.compression = compression;
  MakeArchiveKey(key, options.key);
  return options;
}

// Packs a folder of the file system with the packer's code.
inline std::vector<uint8_t> PackFolder(const std::string& folder, const PackOptions& options) {
  PackNode root;
  std::string error;
  std::vector<uint8_t> archive;
  EXPECT_TRUE(LoadPackTree(folder, &root, &error)) << error;
  EXPECT_TRUE(BuildArchive(root, options, &archive, &error)) << error;
  return archive;
}

inline void PackFolderToFile(const std::string& folder, const std::string& archivePath, const PackOptions& options) {
  std::vector<uint8_t> archive = PackFolder(folder, options);
  std::ofstream out(archivePath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A small tree in memory: files by backslash path.
inline void AddFile(PackNode* root, const std::wstring& path, const std::vector<uint8_t>& data) {
  PackNode* node = root;
  size_t start = 0;
  for (;;) {
    size_t sep = path.find(L'\\', start);
    std::wstring part = path.substr(start, sep == std::wstring::npos ? std::wstring::npos : sep - start);
    if (sep == std::wstring::npos) {
      PackNode file;
      file.name = part;
      file.data = data;
      node->children.push_back(file);
      return;
    }
    PackNode* next = nullptr;
    for (PackNode& child : node->children) {
      if (child.isDirectory && child.name == part) next = &child;
    }
    if (!next) {
      PackNode folder;
      folder.name = part;
      folder.isDirectory = true;
      node->children.push_back(folder);
      next = &node->children.back();
    }
    node = next;
    start = sep + 1;
  }
}

inline std::vector<uint8_t> BuildFromTree(const PackNode& root, const PackOptions& options) {
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(BuildArchive(root, options, &archive, &error)) << error;
  return archive;
}

}  // namespace archive_test

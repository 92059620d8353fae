// A temporary folder for a test, removed with everything in it afterwards.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/skyvelle-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    // A test without a folder of its own would work in one it shares with
    // the machine: it stops here instead.
    if (!made) {
      std::perror("TempFolder: mkdtemp");
      std::abort();
    }
    path_ = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::wstring WidePath() const { return std::wstring(path_.begin(), path_.end()); }

 private:
  std::string path_;
};

// A temporary folder for a test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/skyvelle-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
  }
  ~TempFolder() {
    if (path_.rfind("/tmp/skyvelle-test-", 0) == 0) {
      std::string command = "rm -rf '" + path_ + "'";
      (void)std::system(command.c_str());
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::wstring WidePath() const { return std::wstring(path_.begin(), path_.end()); }

 private:
  std::string path_;
};

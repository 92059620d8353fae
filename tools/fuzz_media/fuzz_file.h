// The readers that take a game path get the fuzz input as a file in a
// folder of their own, made once per process.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Removed with what it holds when the process ends normally. The name is
// kept in plain storage, which outlives the exit handlers.
inline std::string FuzzFolder() {
  static char name[] = "/tmp/skyvelle_fuzz_XXXXXX";
  static const bool made = [] {
    if (!mkdtemp(name)) std::abort();
    std::atexit([] { std::system((std::string("rm -rf '") + name + "'").c_str()); });
    return true;
  }();
  return made ? name : "";
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

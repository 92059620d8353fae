// The bytes this process has read from files so far, as the kernel counts
// them (/proc/self/io's rchar): a test can see how far a load read a file.
#pragma once

#include <cstdint>
#include <cstdio>

// 0 where the kernel does not say.
inline uint64_t BytesReadSoFar() {
  FILE* io = std::fopen("/proc/self/io", "re");
  unsigned long long read = 0;
  char line[128];
  while (io && std::fgets(line, sizeof(line), io)) {
    if (std::sscanf(line, "rchar: %llu", &read) == 1) break;
  }
  if (io) std::fclose(io);
  return read;
}

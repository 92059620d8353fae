// What every records fuzz target asserts: a reader never crashes, and what it
// accepts stays within the ranges the game relies on.
#pragma once

#include <cstdio>

#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      __builtin_trap();                                                                   \
    }                                                                                     \
  } while (0)

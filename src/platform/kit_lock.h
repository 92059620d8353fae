// The platform's lock record: a recursive lock, as the kit's loading threads
// and the game thread may both enter it, and one thread may enter it again.
#pragma once

#include <mutex>

struct KitLock {
  std::recursive_mutex mutex;
  int ready = 0;
  // Where the lock was last entered, for a debugger looking at a hang.
  const char* enteredFile = nullptr;
  int enteredLine = 0;
};

void InitLock(KitLock* lock);
void EnterLock(KitLock* lock, const char* sourceFile, int sourceLine);
void LeaveLock(KitLock* lock);
void DeleteLock(KitLock* lock);

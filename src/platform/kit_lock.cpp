/*
 * Thin calls over KitLock's recursive mutex: EnterLock also notes the entering file and line,
 * while InitLock and DeleteLock only set the ready flag.
 */
#include "platform/kit_lock.h"

void InitLock(KitLock* lock) { lock->ready = 1; }

void EnterLock(KitLock* lock, const char* sourceFile, int sourceLine) {
  lock->mutex.lock();
  lock->enteredFile = sourceFile;
  lock->enteredLine = sourceLine;
}

void LeaveLock(KitLock* lock) { lock->mutex.unlock(); }

void DeleteLock(KitLock* lock) { lock->ready = 0; }

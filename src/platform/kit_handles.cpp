#include "platform/kit_handles.h"

#include <vector>

namespace {
// Slot 0 is never used: handle 0 means failure for text files. Slots are not
// reused, so a stale handle can never reach a newer resource.
std::vector<HandleEntry> gHandles(1);
}  // namespace

int NewHandle(const HandleEntry& entry) {
  gHandles.push_back(entry);
  return static_cast<int>(gHandles.size() - 1);
}

HandleEntry* FindAnyHandle(int handle) {
  if (handle <= 0 || handle >= static_cast<int>(gHandles.size())) return nullptr;
  HandleEntry& entry = gHandles[static_cast<size_t>(handle)];
  return entry.kind == HandleKind::None ? nullptr : &entry;
}

HandleEntry* FindHandle(int handle, HandleKind kind) {
  HandleEntry* entry = FindAnyHandle(handle);
  return entry && entry->kind == kind ? entry : nullptr;
}

void FreeHandleSlot(int handle) {
  HandleEntry* entry = FindAnyHandle(handle);
  if (!entry) return;
  *entry = HandleEntry();
}

void ReleaseHandlesOfKind(HandleKind kind, void (*release)(HandleEntry&)) {
  for (size_t i = 1; i < gHandles.size(); ++i) {
    if (gHandles[i].kind != kind) continue;
    release(gHandles[i]);
    FreeHandleSlot(static_cast<int>(i));
  }
}

void ReleaseAllHandles() {
  for (HandleEntry& entry : gHandles) entry = HandleEntry();
}

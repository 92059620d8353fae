#include "platform/kit_memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> gKitBlockCount{0};
std::atomic<size_t> gLargestRequest{0};
// Larger requests come only from damaged sizes; refusing them keeps a hostile
// archive from asking the system for absurd amounts.
constexpr size_t KIT_ALLOC_LIMIT = size_t(1) << 40;
}  // namespace

void* KitAlloc(size_t size) {
  size_t largest = gLargestRequest.load();
  while (size > largest && !gLargestRequest.compare_exchange_weak(largest, size)) {
  }
  if (size > KIT_ALLOC_LIMIT) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) gKitBlockCount.fetch_add(1);
  return block;
}

void KitFree(void* block) {
  if (!block) return;
  std::free(block);
  gKitBlockCount.fetch_sub(1);
}

long KitAllocatedBlockCount() { return gKitBlockCount.load(); }

size_t TakeKitLargestRequest() { return gLargestRequest.exchange(0); }

void ReturnFreedMemoryToSystem() { malloc_trim(0); }

void KeepFreedMemoryForReuse() {
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
}

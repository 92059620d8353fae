// The largest single request SDL's allocator sees while a watch is in place:
// SDL's picture decoder sets its pixel memory aside through it, so a test
// can show that a picture was refused before any of it was asked for.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>

namespace sdl_watch_detail {

inline std::atomic<size_t> gLargestRequest{0};
inline SDL_malloc_func gMalloc;
inline SDL_calloc_func gCalloc;
inline SDL_realloc_func gRealloc;
inline SDL_free_func gFree;

inline void NoteRequest(size_t size) {
  size_t seen = gLargestRequest.load();
  while (size > seen && !gLargestRequest.compare_exchange_weak(seen, size)) {
  }
}
inline void* CountingMalloc(size_t size) {
  NoteRequest(size);
  return gMalloc(size);
}
inline void* CountingCalloc(size_t count, size_t size) {
  NoteRequest(count * size);
  return gCalloc(count, size);
}
inline void* CountingRealloc(void* p, size_t size) {
  NoteRequest(size);
  return gRealloc(p, size);
}

}  // namespace sdl_watch_detail

// Installs the counting allocator over SDL's own for one scope; the original
// functions do the work, so blocks from before and after mix freely.
class SdlAllocationWatch {
 public:
  SdlAllocationWatch() {
    using namespace sdl_watch_detail;
    SDL_GetMemoryFunctions(&gMalloc, &gCalloc, &gRealloc, &gFree);
    gLargestRequest = 0;
    SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, gFree);
  }
  ~SdlAllocationWatch() {
    using namespace sdl_watch_detail;
    SDL_SetMemoryFunctions(gMalloc, gCalloc, gRealloc, gFree);
  }
  SdlAllocationWatch(const SdlAllocationWatch&) = delete;
  SdlAllocationWatch& operator=(const SdlAllocationWatch&) = delete;
  size_t Largest() const { return sdl_watch_detail::gLargestRequest.load(); }
};

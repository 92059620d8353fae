// The platform's tracked allocation: every block the file layer takes is
// counted, so a test can see that closing everything gives every block back.
#pragma once

#include <cstddef>

// Null when the memory runs out (or for a size the platform refuses).
void* KitAlloc(size_t size);
void KitFree(void* block);
// Blocks taken by KitAlloc and not yet given back.
long KitAllocatedBlockCount();
// The largest block KitAlloc was asked for since the last call (0 for
// none), so a test can see that a file was never unpacked whole.
size_t TakeKitLargestRequest();

// Gives the memory freed since to the system: the C library keeps what the
// picture backend freed (a scene's pictures) for its own later use, so a
// scene that leaves would otherwise stay in the process's resident size.
void ReturnFreedMemoryToSystem();

// Lets the C library keep up to 64 MB of freed memory instead of giving it
// back at once. The software rasterizer frees and takes again its per-draw
// state at every change of picture or blend; given back each time, every
// such change pays the page faults of touching it anew. Blocks under 4 MB
// (decoded pictures among them) come from the same reused memory rather than
// from mappings of their own, which would be faulted in anew each time.
void KeepFreedMemoryForReuse();

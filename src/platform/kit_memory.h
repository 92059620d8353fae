// The platform's tracked allocation: every block the file layer takes is
// counted, so a test can see that closing everything gives every block back.
#pragma once

#include <cstddef>

// Null when the memory runs out (or for a size the platform refuses).
void* KitAlloc(size_t size);
void KitFree(void* block);
// Blocks taken by KitAlloc and not yet given back.
long KitAllocatedBlockCount();

// Gives the memory freed since to the system: the C library keeps what the
// picture backend freed (a scene's pictures) for its own later use, so a
// scene that leaves would otherwise stay in the process's resident size.
void ReturnFreedMemoryToSystem();

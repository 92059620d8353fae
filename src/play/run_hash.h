// A hash of the whole deterministic run state, taken once per frame by the
// replay tests so that a desync shows at the frame where it starts: the
// counters and switches of the run, the heroine, the enemies and the sizes
// and contents of the object pools.
#pragma once

#include <cstdint>

uint64_t HashRunState();

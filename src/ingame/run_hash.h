// A hash of the whole deterministic run state, taken once per frame by the
// replay tests so that a desync shows at the frame where it starts: the
// counters and switches of the run, the heroine, the enemies, the contents
// of every object pool, the conversation, cut-in and background cues that
// the game step moves, and the shared random generator's state.
#pragma once

#include <cstdint>

#include "play/run_hasher.h"

// Parts of the run state, each fed into the hasher.
void HashRunCounters(RunHasher* hasher);
void HashPlayerState(RunHasher* hasher);
void HashEnemyState(RunHasher* hasher);
void HashPoolState(RunHasher* hasher);
// The conversation, the cut-ins and the cues stage content gives its background.
void HashSceneState(RunHasher* hasher);
// Every state word and the index of the shared random generator as the last
// game step left it (noted by NoteGameStepRandomState at the step's end).
void HashRandomState(RunHasher* hasher);
void NoteGameStepRandomState();

uint64_t HashRunState();

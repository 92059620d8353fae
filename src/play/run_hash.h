// A hash of the whole deterministic run state, taken once per frame by the
// replay tests so that a desync shows at the frame where it starts: the
// counters and switches of the run, the heroine, the enemies, the contents
// of every object pool, the conversation, cut-in and background cues that
// the game step moves, and the shared random generator's state.
#pragma once

#include <cstdint>
#include <cstring>

#include "app/maths.h"

// FNV-1a over values fed one by one; floats by their bits, so any change of
// a position shows. Fields are fed one at a time, never whole records, so
// padding bytes never enter the hash.
class RunHasher {
 public:
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 1099511628211ull;
    }
  }
  void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
  void Add(uint32_t value) { Add(static_cast<uint64_t>(value)); }
  void Add(uint8_t value) { Add(static_cast<uint64_t>(value)); }
  void Add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Add(bits);
  }
  void Add(const Point& p) {
    Add(p.x);
    Add(p.y);
  }
  void Add(const HitShape& s) {
    Add(s.halfWidth);
    Add(s.halfHeight);
    Add(s.radius);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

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

// A copy of the shared random generator's state, for the run-state hash:
// two runs that drew a different number of values part here even when
// nothing else on the field shows it yet.
#pragma once

#include <cstdint>

constexpr int RANDOM_STATE_WORDS = 624;

struct RandomState {
  uint32_t words[RANDOM_STATE_WORDS];
  int32_t index;  // next word to temper; RANDOM_STATE_WORDS + 1 before the first seed or draw
};

void CopyRandomState(RandomState* out);

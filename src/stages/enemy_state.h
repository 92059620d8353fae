// State changes of the stage behaviours: every behaviour counts its time in
// frames of its current state, so a new state starts from frame 0.
#pragma once

#include "play/enemies.h"

inline void ChangeState(Enemy* e, int state) {
  e->state = state;
  e->stateFrame = 0;
}

// The run defaults set at start-up; the run start, the first Conquest save
// states and the main menu read them.
#pragma once

#include <cstdint>

struct StartSettings {
  int32_t debugFlags;        // 0
  int32_t startRbitCount;    // 6
  int32_t startLives;        // 2
  int32_t arcadeStartStage;  // 1
};
extern StartSettings gStartSettings;
// The run defaults start-up sets: 6 R-bits, 2 lives, Arcade from stage 1.
void ResetStartSettings();

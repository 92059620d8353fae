// Boss cut-ins: short picture sequences that freeze play while a boss shows
// itself. Each cut-in is four functions reached through tables by its number.
#pragma once

#include <cstdint>

enum CutinId : int {
  CUTIN_STAGE1_BOSS = 0,
  CUTIN_STAGE2_BOSS = 1,
  CUTIN_STAGE3_BOSS = 2,
  CUTIN_STAGE4_BOSS = 3,
  CUTIN_STAGE4_MIDBOSS = 4,
  CUTIN_FINAL_FIRST = 5,  // stage 5's final form runs 5, then 7, then 6
  CUTIN_FINAL_THIRD = 6,
  CUTIN_FINAL_SECOND = 7,
};
constexpr int CUTIN_COUNT = 8;

using CutinFunction = void (*)();
// True while the cut-in goes on; false once it has ended and freed its pictures.
using CutinUpdateFunction = bool (*)();

extern const CutinFunction gCutinStartTable[CUTIN_COUNT];
extern const CutinFunction gCutinFreeTable[CUTIN_COUNT];
extern const CutinUpdateFunction gCutinUpdateTable[CUTIN_COUNT];
extern const CutinFunction gCutinDrawTable[CUTIN_COUNT];

// At least one cut-in runs: the in-game scene runs no game step while set.
extern uint8_t gCutinRunning;
extern uint8_t gCutinActive[CUTIN_COUNT];

// Starts cut-in `index` (a CutinId) and freezes play until it ends.
void StartCutin(int index);
// One frame of every running cut-in, in number order; run instead of the game step.
void UpdateCutins();

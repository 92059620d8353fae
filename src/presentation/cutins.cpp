// The cut-in tables and the freeze they put on play.
#include "presentation/cutins.h"

#include "presentation/cutin_sets.h"

CutinFunction gCutinStartTable[CUTIN_COUNT] = {};
CutinFunction gCutinFreeTable[CUTIN_COUNT] = {};
CutinUpdateFunction gCutinUpdateTable[CUTIN_COUNT] = {};
CutinFunction gCutinDrawTable[CUTIN_COUNT] = {};

uint8_t gCutinRunning = 0;
uint8_t gCutinActive[CUTIN_COUNT] = {};

namespace {

void FillCutinSlot(int id, const CutinFunctions& functions) {
  gCutinStartTable[id] = functions.start;
  gCutinFreeTable[id] = functions.free;
  gCutinUpdateTable[id] = functions.update;
  gCutinDrawTable[id] = functions.draw;
}

bool IsCutinId(int id) { return id >= 0 && id < CUTIN_COUNT; }

}  // namespace

void InitCutinTables() {
  for (int id = CUTIN_STAGE1_BOSS; id <= CUTIN_STAGE4_MIDBOSS; ++id) FillCutinSlot(id, kBossCutinFunctions[id]);
  FillCutinSlot(CUTIN_FINAL_FIRST, kFinalCutinFunctions[0]);
  FillCutinSlot(CUTIN_FINAL_THIRD, kFinalCutinFunctions[1]);
  FillCutinSlot(CUTIN_FINAL_SECOND, kFinalCutinFunctions[2]);
}

void StartCutin(int index) {
  // The tables are filled at start-up; filling them here as well keeps a
  // start safe in a program (or test) that never ran start-up.
  if (!IsCutinId(index)) return;
  if (gCutinStartTable[index] == nullptr) InitCutinTables();
  gCutinStartTable[index]();
  gCutinActive[index] = 1;
  gCutinRunning = 1;
}

void UpdateCutins() {
  gCutinRunning = 0;
  for (int id = 0; id < CUTIN_COUNT; ++id) {
    if (gCutinActive[id] != 1) continue;
    if (gCutinUpdateTable[id]()) {
      gCutinRunning = 1;
    } else {
      gCutinActive[id] = 0;
    }
  }
}

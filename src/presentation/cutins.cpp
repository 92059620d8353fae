// The cut-in tables and the freeze they put on play.
#include "presentation/cutins.h"

#include "presentation/cutin_sets.h"

namespace {

// The cut-in files' rows in number order: 0..4 the bosses', 5..7 the final form's.
const CutinFunctions& Row(int id) {
  return id <= CUTIN_STAGE4_MIDBOSS ? kBossCutinFunctions[id] : kFinalCutinFunctions[id - CUTIN_FINAL_FIRST];
}

bool IsCutinId(int id) { return id >= 0 && id < CUTIN_COUNT; }

}  // namespace

// The rows are constant data of the cut-in files (filled before any code
// runs), so these copies of them are complete before main.
const CutinFunction gCutinStartTable[CUTIN_COUNT] = {Row(0).start, Row(1).start, Row(2).start, Row(3).start,
                                                     Row(4).start, Row(5).start, Row(6).start, Row(7).start};
const CutinFunction gCutinFreeTable[CUTIN_COUNT] = {Row(0).free, Row(1).free, Row(2).free, Row(3).free,
                                                    Row(4).free, Row(5).free, Row(6).free, Row(7).free};
const CutinUpdateFunction gCutinUpdateTable[CUTIN_COUNT] = {Row(0).update, Row(1).update, Row(2).update, Row(3).update,
                                                            Row(4).update, Row(5).update, Row(6).update, Row(7).update};
const CutinFunction gCutinDrawTable[CUTIN_COUNT] = {Row(0).draw, Row(1).draw, Row(2).draw, Row(3).draw,
                                                    Row(4).draw, Row(5).draw, Row(6).draw, Row(7).draw};

uint8_t gCutinRunning = 0;
uint8_t gCutinActive[CUTIN_COUNT] = {};

void StartCutin(int index) {
  if (!IsCutinId(index)) return;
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

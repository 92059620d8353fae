// The four background tables, indexed by the stage index. A slot a stage
// has no step for holds a function that does nothing, so the in-game scene
// may call any slot (even before start-up filled them).
#include "presentation/backgrounds.h"

#include "presentation/background_stages.h"

namespace {
void NoBackgroundStep() {}
}  // namespace

#define NO_BACKGROUND_ROW \
  { NoBackgroundStep, NoBackgroundStep, NoBackgroundStep, NoBackgroundStep, NoBackgroundStep, NoBackgroundStep }

BackgroundFunction gBackgroundLoadTable[BACKGROUND_STAGE_COUNT] = NO_BACKGROUND_ROW;
BackgroundFunction gBackgroundFreeTable[BACKGROUND_STAGE_COUNT] = NO_BACKGROUND_ROW;
BackgroundFunction gBackgroundUpdateTable[BACKGROUND_STAGE_COUNT] = NO_BACKGROUND_ROW;
BackgroundFunction gBackgroundDrawTable[BACKGROUND_STAGE_COUNT] = NO_BACKGROUND_ROW;

#undef NO_BACKGROUND_ROW

void InitBackgroundTables() {
  for (int stage = 0; stage < BACKGROUND_STAGE_COUNT; ++stage) {
    gBackgroundLoadTable[stage] = NoBackgroundStep;
    gBackgroundFreeTable[stage] = NoBackgroundStep;
    gBackgroundUpdateTable[stage] = NoBackgroundStep;
    gBackgroundDrawTable[stage] = NoBackgroundStep;
  }
  gBackgroundLoadTable[0] = TestStageLoadBackground;
  gBackgroundFreeTable[0] = TestStageFreeBackground;
  gBackgroundDrawTable[0] = TestStageDrawBackground;
  gBackgroundLoadTable[1] = Stage1LoadBackground;
  gBackgroundFreeTable[1] = Stage1FreeBackground;
  gBackgroundDrawTable[1] = Stage1DrawBackground;
  gBackgroundLoadTable[2] = Stage2LoadBackground;
  gBackgroundFreeTable[2] = Stage2FreeBackground;
  gBackgroundUpdateTable[2] = Stage2UpdateBackground;
  gBackgroundDrawTable[2] = Stage2DrawBackground;
  gBackgroundLoadTable[3] = Stage3LoadBackground;
  gBackgroundFreeTable[3] = Stage3FreeBackground;
  gBackgroundUpdateTable[3] = Stage3UpdateBackground;
  gBackgroundDrawTable[3] = Stage3DrawBackground;
  gBackgroundLoadTable[4] = Stage4LoadBackground;
  gBackgroundFreeTable[4] = Stage4FreeBackground;
  gBackgroundUpdateTable[4] = Stage4UpdateBackground;
  gBackgroundDrawTable[4] = Stage4DrawBackground;
  gBackgroundLoadTable[5] = Stage5LoadBackground;
  gBackgroundFreeTable[5] = Stage5FreeBackground;
  gBackgroundUpdateTable[5] = Stage5UpdateBackground;
  gBackgroundDrawTable[5] = Stage5DrawBackground;
}

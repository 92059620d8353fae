// The stage backgrounds are not drawn yet: every slot of the four tables holds
// a function that does nothing, so the in-game scene may call any of them
// (even before start-up has filled the tables).
#include "presentation/backgrounds.h"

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
}

// The four functions of each cut-in, as the cut-in files provide them to the
// cut-in tables.
#pragma once

#include "presentation/cutins.h"

struct CutinFunctions {
  CutinFunction start;
  CutinFunction free;
  CutinUpdateFunction update;
  CutinFunction draw;
};

// Cut-ins 0 to 4 (stage bosses and the stage-4 mid-boss).
extern const CutinFunctions kBossCutinFunctions[5];
// Cut-ins 5 to 7 (the stage-5 final form), in number order.
extern const CutinFunctions kFinalCutinFunctions[3];

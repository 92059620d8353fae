// What the presentation holds for one stage: the cut-ins, the word letters,
// the side portraits, the conversation and the ending.
#pragma once

// Puts all of it back as a stage starts: nothing running, nothing shown.
// Stage exit has freed it already; one left open (a stage started over
// another without its exit) is freed here.
void ResetPresentationForStage();

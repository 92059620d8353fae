// What the presentation holds for one stage: the cut-ins, the word letters,
// the side portraits, the conversation and the ending.
#pragma once

// Puts all of it back as a stage starts: nothing running, nothing shown.
// Stage exit has freed it already; one left open (a stage started over
// another without its exit) is freed here.
void ResetPresentationForStage();
// Frees all of it as a stage exits: the running cut-ins' pictures, the shown
// portraits, the conversation and an ending the stage was left in.
void FreeStagePresentation();

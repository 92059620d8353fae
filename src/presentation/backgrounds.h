// The 3D stage backgrounds: each stage's record (play/stage_definition.h)
// holds its four background steps and its cue hash; each stage's background
// header (stages/stageN/stageN_background.h) declares them with the cue globals through
// which its stage content steers it. Here are the steps of a stage without.
#pragma once

#include <cstdint>

class RunHasher;

// The step of a stage that has no such step: does nothing.
void NoBackgroundStep();
// The cue hash of a stage whose background takes no cues: adds nothing.
void NoBackgroundCues(RunHasher* hasher);

// The 3D stage backgrounds: each stage's record (play/stage_definition.h)
// holds its four background steps; here are the cue globals through which
// stage content steers them.
#pragma once

#include <cstdint>

class RunHasher;

// The step of a stage that has no such step: does nothing.
void NoBackgroundStep();
// The cue hash of a stage whose background takes no cues: adds nothing.
void NoBackgroundCues(RunHasher* hasher);

// ---- cues: written only by stage content, read only by its stage's background

// 1 once the stage-2 boss fight began: every fourth new block is a plaza.
extern int32_t gStage2PlazaCue;

// Stage-3 background phase: 0 at load; the background moves it to 80 and 90;
// stage content writes 1 (town scenery) and 110 (the tent camera sinks).
extern int32_t gStage3BackgroundPhase;
struct Stage3BackgroundCues {
  uint8_t nightfall;  // 1 starts the night
  uint8_t highView;   // 1 lifts the town camera
};
extern Stage3BackgroundCues gStage3BackgroundCues;

// Stage-4 camera programme: 100 descend, 200 climb, 300 level.
extern int32_t gStage4CameraPhase;
// Stage-4 sway cue while the mid-boss fights.
extern uint8_t gStage4BackgroundCue;

// Stage-5 background phase 0, 100, 200, 300, 400, and the steps counted by
// its update (the timeline resets the timer with phase 200).
extern int32_t gStage5BackgroundPhase;
extern int32_t gStage5BackgroundTimer;
// Daylight factor 1 (city) to 0 (space); computed by the stage-5 background,
// read by the stage-5 enemy drawing.
extern float gStage5CityAlpha;

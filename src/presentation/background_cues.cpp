// The cue globals through which stage content steers its stage's background.
// Each background's load sets its own cues to their starting values.
#include "presentation/backgrounds.h"

int32_t gStage2PlazaCue = 0;
int32_t gStage3BackgroundPhase = 0;
Stage3BackgroundCues gStage3BackgroundCues = {0, 1};
int32_t gStage4CameraPhase = 100;
uint8_t gStage4BackgroundCue = 0;
int32_t gStage5BackgroundPhase = 0;
int32_t gStage5BackgroundTimer = 0;
float gStage5CityAlpha = 1.0f;

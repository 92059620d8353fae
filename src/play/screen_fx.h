// Screen flash (an after-image of the field blended over the next frames,
// only with the motion-blur option) and screen shake (a random offset of
// every field drawing that dies away). The shake draws from the shared
// random generator inside the game step.
#pragma once

#include <cstdint>

struct ScreenFlash {
  uint8_t active;
  float fade;  // 1 at start, falls after the hold frames
  float strength;
  int32_t holdFrames;
  uint8_t captured;      // the capture image holds a picture of the field
  int32_t blendMode;     // 1 alpha, 2 additive
  int32_t captureImage;  // 500 by 600, created at stage start, released at stage exit
};

struct ScreenShake {
  uint8_t active;
  float factor;  // 1 at start, falls by 0.05 per step after the hold
  int32_t holdFrames;
  int32_t amplitude;  // pixels
  int32_t offsetX;
  int32_t offsetY;
};

extern ScreenFlash gScreenFlash;
extern ScreenShake gScreenShake;

// The stage start: no flash or shake, and a new blank capture image.
void ResetScreenEffectsForStage();

void StartScreenFlash(int holdFrames, int blendMode, float strength);
// One game step of the flash timer: the hold frames run out, then it fades.
void StepScreenFlash();
// Draws the after-image of the last captured field while the flash runs;
// the in-game draw captures the field again after it.
void DrawScreenFlash();

void StartScreenShake(int holdFrames, int amplitude);
void UpdateScreenShake();

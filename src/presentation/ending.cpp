// The ending is not shown yet: starting it stops the stage music as the real
// ending does, and its first step starts the closing screen fade-out and frees
// itself, so the stage ends as after a full ending.
#include "presentation/ending.h"

#include "app/fade.h"
#include "app/sound.h"

uint8_t gEndingActive = 0;

void StartEnding() {
  gEndingActive = 1;
  RequestBgm(BGM_NONE, 0);
}

void UpdateEnding() {
  if (gEndingActive == 0) return;
  gFade.type = FADE_OUT;
  gFade.speed = FADE_SPEED_SLOW;
  gFade.progress = 0.0f;
  gFade.done = 0;
  gFade.active = 1;
  FreeEnding();
}

void DrawEnding() {}

void FreeEnding() {
  RequestBgm(BGM_NONE, 0);
  gEndingActive = 0;
}

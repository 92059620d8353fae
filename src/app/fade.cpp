// The screen fade.
#include "app/fade.h"

#include "app/display.h"
#include "platform/kit.h"

Fade gFade = {};

void ResetFade() { gFade = Fade{}; }

void SetFadeKind(int kind) {
  switch (kind) {
    case 0:
    case 2: gFade.speed = FADE_SPEED_SLOW; break;
    case 1:
      gFade.type = FADE_OUT;
      gFade.speed = FADE_SPEED_FAST;
      break;
    case 3:
      gFade.type = FADE_IN;
      gFade.speed = FADE_SPEED_FAST;
      break;
    default: break;
  }
}

bool StepFade() {
  if (!gFade.active) return false;
  if (gFade.done == 1) {
    // The pass after the one that finished still let the scene see active and
    // done together; only now does the fade end.
    gFade.active = 0;
    return false;
  }
  if (gFade.type == FADE_OUT || gFade.type == FADE_IN) {
    gFade.progress += gFade.speed;
    if (gFade.progress >= 1.0f) {
      gFade.progress = 1.0f;
      gFade.done = 1;
    }
  }
  return true;
}

void DrawFade() {
  if (!gFade.active) return;
  int alpha = -1;
  if (gFade.type == FADE_OUT) alpha = static_cast<int>(gFade.progress * 255);
  if (gFade.type == FADE_IN) alpha = 255 - static_cast<int>(gFade.progress * 255);
  if (alpha >= 0) {
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawRectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColorCode(16, 16, 16), 1);
  }
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
}

/*
 * Holds two stage-wide screen effects as globals: a flash that blends the field's captured picture
 * over later frames with a fading alpha, and a shake whose random offsets shrink to zero. Start
 * calls arm them, the step calls run once per game step, and the stage reset clears both.
 */
#include "play/screen_fx.h"

#include "app/config.h"
#include "platform/kit.h"
#include "play/field.h"

ScreenFlash gScreenFlash = {0, 1.0f, 0.0f, 0, 0, BLEND_ALPHA, -1};
ScreenShake gScreenShake = {0, 1.0f, 0, 0, 0, 0};

void ResetScreenEffectsForStage() {
  gScreenFlash.active = 0;
  gScreenFlash.captured = 0;
  // A blank image the size of the field, which the in-game draw captures the field into while a
  // flash runs.
  gScreenFlash.captureImage = CreateBlankImage(FIELD_WIDTH, FIELD_HEIGHT, 0);
  // Offsets left from a shake cut short by the last stage's exit would
  // shift every field drawing of this one.
  gScreenShake = ScreenShake{0, 1.0f, 0, 0, 0, 0};
}

namespace {

constexpr float kFlashFadeStep = 0.025f;
constexpr float kShakeFadeStep = 0.05f;

int RandomOffset(int bound) { return RandomInt(2 * bound) - bound; }

}  // namespace

void StartScreenFlash(int holdFrames, int blendMode, float strength) {
  // With motion blur off, a flash never turns on. Clearing captured keeps the flash from drawing
  // until the field has been captured again.
  if (gConfig.motionBlur == 0) return;
  gScreenFlash.holdFrames = holdFrames;
  gScreenFlash.active = 1;
  gScreenFlash.strength = strength;
  gScreenFlash.blendMode = blendMode;
  gScreenFlash.captured = 0;
  gScreenFlash.fade = 1.0f;
}

void StepScreenFlash() {
  if (gScreenFlash.holdFrames > 0) {
    gScreenFlash.holdFrames -= 1;
    return;
  }
  // At 0.025 per step, once the hold runs out, a flash fades from 1 to nothing in about forty
  // steps.
  gScreenFlash.fade -= kFlashFadeStep;
  if (gScreenFlash.fade <= 0.0f) gScreenFlash.active = 0;
}

void DrawScreenFlash() {
  if (!gScreenFlash.active || !gScreenFlash.captured) return;
  SetBlendMode(gScreenFlash.blendMode, static_cast<int>(gScreenFlash.fade * 255.0f * gScreenFlash.strength));
  DrawImage(150, 0, gScreenFlash.captureImage, 0);
  SetBlendMode(BLEND_NONE, 255);
}

void StartScreenShake(int holdFrames, int amplitude) {
  gScreenShake.active = 1;
  gScreenShake.holdFrames = holdFrames;
  gScreenShake.amplitude = amplitude;
  gScreenShake.factor = 1.0f;
  gScreenShake.offsetX = RandomOffset(amplitude);
  gScreenShake.offsetY = RandomOffset(amplitude);
}

// Amplitude 8 at factor 0.5 gives a bound of 4, so each offset is RandomInt(8) minus 4. Every
// active step takes two numbers from the shared generator, but the last step returns before
// drawing any.
void UpdateScreenShake() {
  if (!gScreenShake.active) return;
  if (gScreenShake.holdFrames > 0) gScreenShake.holdFrames -= 1;
  if (gScreenShake.holdFrames == 0 && gScreenShake.factor > 0.0f) {
    gScreenShake.factor -= kShakeFadeStep;
    if (gScreenShake.factor <= 0.0f) {
      gScreenShake.factor = 0.0f;
      gScreenShake.active = 0;
      gScreenShake.offsetX = 0;
      gScreenShake.offsetY = 0;
      return;
    }
  }
  const int bound = static_cast<int>(static_cast<float>(gScreenShake.amplitude) * gScreenShake.factor);
  gScreenShake.offsetX = RandomOffset(bound);
  gScreenShake.offsetY = RandomOffset(bound);
}

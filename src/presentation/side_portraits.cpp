/*
 * Fades the two side portraits one step per call and draws the visible ones into the side columns,
 * at most half opaque and sliding outward as they fade. UpdateSidePortraits moves a record from
 * fading in to shown, or from fading out to hidden, which also releases its pictures.
 * DrawSidePortraits clips each record to its own column, then resets the clip and blend mode for
 * later drawing.
 */
#include "presentation/side_portraits.h"

#include "platform/kit.h"

SidePortrait gSidePortraits[2] = {};

namespace {

constexpr float kPortraitFadeStep = 0.05f;  // 20 frames each way
constexpr int kPortraitCentreY = 350;
constexpr int kPortraitSlide = 25;        // pixels toward the screen edge at alpha 0
// The drawn strength is alpha times 128, so alpha 1 gives 128 and alpha 0.5 gives 64.
constexpr int kPortraitMaxOpacity = 128;  // never more than half opaque

void ReleasePortraitPictures(SidePortrait* portrait) {
  DeleteHandle(portrait->picture);
  DeleteHandle(portrait->picture2);
  portrait->picture = -1;
  portrait->picture2 = -1;
}

void StepPortrait(SidePortrait* portrait) {
  // Hidden records are not stepped; a shown record stays shown until its state is set to fade out.
  if (portrait->visible == 0) return;
  switch (portrait->state) {
    case PORTRAIT_FADE_IN:
      portrait->alpha += kPortraitFadeStep;
      if (portrait->alpha >= 1.0f) {
        portrait->alpha = 1.0f;
        portrait->state = PORTRAIT_SHOWN;
      }
      break;
    case PORTRAIT_FADE_OUT:
      portrait->alpha -= kPortraitFadeStep;
      // Once hidden, the record is skipped by later steps and draws, so the release happens only
      // once per fade-out.
      if (portrait->alpha <= 0.0f) {
        portrait->visible = 0;
        ReleasePortraitPictures(portrait);
      }
      break;
    default: break;
  }
}

// `outward` is -1 for the left column, +1 for the right one.
void DrawPortrait(const SidePortrait& portrait, int clipLeft, int centreX, int outward) {
  if (portrait.visible == 0) return;
  // Each column is 150 pixels wide and the full 600-pixel screen height.
  SetClipRect(clipLeft, 0, clipLeft + 150, 600);
  SetBlendMode(BLEND_ALPHA, static_cast<int>(portrait.alpha * kPortraitMaxOpacity));
  // At alpha 0 the picture sits 25 pixels outward, at 0.6 it sits 10 (0.4 times 25), and at 1 it
  // sits on the column centre.
  int slide = static_cast<int>((1.0f - portrait.alpha) * kPortraitSlide);
  DrawImageRotated(centreX + outward * slide, kPortraitCentreY, 1.0, 0.0, portrait.picture, 1);
}

}  // namespace

void UpdateSidePortraits() {
  for (SidePortrait& portrait : gSidePortraits) StepPortrait(&portrait);
}

void DrawSidePortraits() {
  DrawPortrait(gSidePortraits[SIDE_PORTRAIT_LEFT], 0, 75, -1);
  DrawPortrait(gSidePortraits[SIDE_PORTRAIT_RIGHT], 650, 725, +1);
  // Resetting only after both records lets each draw use its own clip without leaking it into
  // later drawing.
  ResetClipRect();
  SetBlendMode(BLEND_NONE, 255);
}

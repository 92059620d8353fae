// Drawing the ending over the field: a warm backdrop in the field, the pages,
// the logo and the staff roll under a letterbox, then the final picture, the
// end card and the unlock notice. Nothing shows while the field whitens.
#include "platform/kit.h"
#include "presentation/ending.h"

namespace {

// Images drawn rotated are placed by their centre, here the middle of the 800 by 600 screen.
constexpr int kCentreX = 400;
constexpr int kCentreY = 300;
// The field spans x 150 to 650; the backdrop and letterbox cover only this span, not the side
// columns.
constexpr int kFieldLeft = 150;
constexpr int kFieldRight = 650;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kLetterboxHeight = 100;
constexpr int kStripLeft = 400;
constexpr int kCardX = 272;
constexpr int kCardY = 275;
constexpr int kCardSrcX = 256;
constexpr int kEndCardSrcY = 400;
constexpr int kNoticeSrcY = 450;
constexpr int kCardWidth = 255;
constexpr int kCardHeight = 49;
constexpr int kBandHalfHeight = 50;
constexpr int kLogoOpacity = 192;
constexpr double kLogoScale = 0.75;

// Scales a 0 to 1 alpha to a blend strength and truncates; alpha 0.5 with full 255 gives 127.
int Strength(float alpha, int full) { return static_cast<int>(alpha * static_cast<float>(full)); }

void DrawWhiteCover(float alpha) {
  SetBlendMode(BLEND_ALPHA, Strength(alpha, 255));
  DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColorCode(255, 255, 255), 1);
}

void DrawPagesAndLogo() {
  for (int k = 0; k < ENDING_PAGE_COUNT; ++k) {
    const EndingPage& page = gEnding.pages[k];
    if (page.alpha <= 0.0f) continue;
    SetBlendMode(BLEND_ALPHA, Strength(page.alpha, 255));
    DrawImageRotated(kCentreX, kCentreY, 1.0, 0.0, gEnding.charaPictures[k], 1);
  }
  // The logo peaks at 192, not 255, so at logoAlpha 1 it stays partly see-through over the pages.
  SetBlendMode(BLEND_ALPHA, Strength(gEnding.logoAlpha, kLogoOpacity));
  DrawImageRotated(kCentreX, kCentreY, kLogoScale, 0.0, gEnding.logoPicture, 1);
}

void DrawStaffRoll() {
  SetBlendMode(BLEND_NONE, 255);
  for (const StaffRollStrip& strip : gEnding.strips) {
    // Each strip's float y is truncated to whole pixels, and its sheet index picks one of the two
    // staff pictures.
    DrawImagePart(kStripLeft, static_cast<int>(strip.y), strip.srcX, strip.srcY, strip.width - 1, strip.height - 1,
                  gEnding.staffPictures[strip.sheet], 1);
  }
}

void DrawCard(int srcY) {
  DrawImagePart(kCardX, kCardY, kCardSrcX, srcY, kCardWidth, kCardHeight, gEnding.staffPictures[0], 1);
}

// Because the state values rise in order, the final picture shows in the roll's end, the final
// picture state, the notice and the closing fade.
void DrawFinalPictureAndCard() {
  if (gEnding.state >= ENDING_ROLL_END) {
    SetBlendMode(BLEND_NONE, 255);
    DrawImageRotated(kCentreX, kCentreY, 1.0, 0.0, gEnding.charaPictures[ENDING_FINAL_PICTURE], 1);
  }
  if (gEnding.state >= ENDING_FINAL) {
    DrawWhiteCover(gEnding.finalAlpha);
    DrawCard(kEndCardSrcY);
  }
}

// A band opening from the screen's middle with the notice on it.
void DrawUnlockNotice() {
  // h runs from 0 to 50 with messageAlpha, so the band grows from the middle row to rows 250 to
  // 350.
  const int h = static_cast<int>(gEnding.messageAlpha * kBandHalfHeight);
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, kCentreY - h, kScreenWidth, kCentreY + h, MakeColorCode(251, 221, 124), 1);
  // The inner colour is inset 5 pixels at each edge, so it shows only once the band is taller than
  // the insets.
  if (h > 6) DrawRectangle(0, 305 - h, kScreenWidth, 295 + h, MakeColorCode(247, 192, 99), 1);
  if (h > 0) {
    // One-pixel black lines mark the band's top and bottom edges.
    DrawRectangle(0, kCentreY - h, kScreenWidth, 301 - h, MakeColorCode(0, 0, 0), 1);
    DrawRectangle(0, 299 + h, kScreenWidth, kCentreY + h, MakeColorCode(0, 0, 0), 1);
  }
  SetBlendMode(BLEND_ALPHA, Strength(gEnding.messageAlpha, 255));
  DrawCard(kNoticeSrcY);
}

void DrawLetterbox() {
  SetBlendMode(BLEND_NONE, 255);
  const uint32_t bar = MakeColorCode(16, 16, 16);
  DrawRectangle(kFieldLeft, 0, kFieldRight, kLetterboxHeight, bar, 1);
  DrawRectangle(kFieldLeft, kScreenHeight - kLetterboxHeight, kFieldRight, kScreenHeight, bar, 1);
}

}  // namespace

void DrawEnding() {
  if (gEndingActive == 0 || gEnding.state == ENDING_FADE_IN) return;
  const int32_t s = gEnding.stateFrames;
  const bool rolling = gEnding.state == ENDING_ROLL;
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(kFieldLeft, 0, kFieldRight, kScreenHeight, MakeColorCode(255, 220, 165), 1);
  DrawPagesAndLogo();
  DrawStaffRoll();
  DrawFinalPictureAndCard();
  // Only the notice and closing fade states reach this, since they have the two highest state
  // values.
  if (gEnding.state >= ENDING_MESSAGE) DrawUnlockNotice();
  // The white cover lies under the letterbox once the logo has turned, over it before.
  if ((rolling && s > ENDING_LOGO_TURN_FRAME) || gEnding.state == ENDING_ROLL_END) DrawWhiteCover(gEnding.whiteAlpha);
  DrawLetterbox();
  if (rolling && s < ENDING_LOGO_TURN_FRAME) DrawWhiteCover(gEnding.whiteAlpha);
  // Brightness and blend are put back so later drawing starts from plain settings.
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(BLEND_NONE, 255);
}

// The two decorated side columns beside the field: a frame in two halves,
// a pattern scrolling down on the left and up on the right, the side
// portraits and the logos. Drawn on every frame, paused ones included.
#include "ingame/side_columns.h"

#include "platform/kit.h"
#include "play/hud.h"
#include "presentation/side_portraits.h"

float gSidePatternPhase = 0.0f;

namespace {

constexpr int kColumnWidth = 179;
constexpr int kColumnHalfHeight = 300;
constexpr int kRightColumnX = 621;
constexpr int kTile = 64;
constexpr int kPatternAlpha = 64;

void DrawFrameHalves(int x, int mirror) {
  DrawImagePart(x, 0, 0, 0, kColumnWidth, kColumnHalfHeight, gHudImages.sideFrame, 1, mirror);
  DrawImagePart(x, kColumnHalfHeight, 180, 0, kColumnWidth, kColumnHalfHeight, gHudImages.sideFrame, 1, mirror);
}

void DrawPatterns() {
  const int scroll = static_cast<int>(kTile * gSidePatternPhase);
  SetBlendMode(BLEND_ALPHA, kPatternAlpha);
  for (int k = -384; k <= 320; k += kTile) DrawImage(11, k + scroll + 236, gHudImages.sidePattern, 1);
  for (int k = -320; k <= 384; k += kTile) DrawImage(661, k - scroll + 236, gHudImages.sidePattern, 1);
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

void DrawSideColumns() {
  gSidePatternPhase += 0.01f;
  if (gSidePatternPhase > 1.0f) gSidePatternPhase -= 1.0f;
  DrawFrameHalves(0, 0);
  DrawFrameHalves(kRightColumnX, 1);
  DrawPatterns();
  DrawSidePortraits();
  DrawImage(-53, 400, gHudImages.sideLogo, 1);
  DrawImage(597, 400, gHudImages.sideLogo, 1);
}

/*
 * Shared drawing pieces for the boss cut-ins: picture sets loaded from the cut-in folder and
 * released handle by handle, and a band whose half size grows, holds and shrinks by frame.
 * OpenBand and CloseBand work as a pair: OpenBand fills the band and clips drawing to it, and
 * CloseBand frames it and resets the clip. Each cut-in opens a band, draws its pictures inside it,
 * and must close it so the clip is reset for whatever draws next.
 */
#include "presentation/cutin_common.h"

#include <algorithm>
#include <string>

#include "app/maths.h"
#include "platform/kit.h"
#include "presentation/words.h"

namespace {
constexpr int kFieldLeft = 150;
constexpr int kFieldRight = 650;
constexpr int kScreenHeight = 600;
constexpr int kEdgeThickness = 2;
}  // namespace

void LoadCutinPictures(CutinPictures* pictures, const wchar_t* const* names, int count) {
  FreeCutinPictures(pictures);
  // Names past the fifth are ignored. Handles past the new count keep the -1 that the free above
  // left.
  pictures->count = std::min(count, CUTIN_MAX_PICTURES);
  for (int i = 0; i < pictures->count; ++i) {
    std::wstring path = std::wstring(L".\\model\\CUT\\") + names[i];
    pictures->handles[i] = LoadImageFile(path.c_str(), 0);
  }
}

void FreeCutinPictures(CutinPictures* pictures) {
  for (int i = 0; i < CUTIN_MAX_PICTURES; ++i) {
    // Only handles that loaded and lie within the old count are deleted. Every slot is reset to
    // -1, so the set can be freed or loaded again at any time.
    if (i < pictures->count && pictures->handles[i] != -1) DeleteHandle(pictures->handles[i]);
    pictures->handles[i] = -1;
  }
  pictures->count = 0;
}

int32_t BandHalfSize(const BandTiming& timing, int32_t frame) {
  // With {10, 100, 190, 10}, frame 5 gives 50, frames 10 to 190 give 100, frame 195 gives 50, and
  // from frame 200 the result is clamped to 0.
  int32_t half = std::min(timing.rate * frame, timing.maxHalf);
  if (frame > timing.closeFrame) half -= timing.closeRate * (frame - timing.closeFrame);
  return std::max(half, 0);
}

BandRect HorizontalBand(int32_t centreY, int32_t halfHeight) {
  return BandRect{kFieldLeft, centreY - halfHeight, kFieldRight, centreY + halfHeight, 1};
}

BandRect VerticalBand(int32_t centreX, int32_t halfWidth) {
  return BandRect{centreX - halfWidth, 0, centreX + halfWidth, kScreenHeight, 0};
}

void OpenBand(const BandRect& band, bool fill, uint32_t fillColor) {
  if (fill) DrawRectangle(band.x1, band.y1, band.x2, band.y2, fillColor, 1);
  SetClipRect(band.x1, band.y1, band.x2, band.y2);
}

void CloseBand(const BandRect& band) {
  uint32_t black = MakeColorCode(0, 0, 0);
  if (band.horizontal) {
    // The edge lines are drawn while the band's clip still holds, so they lie inside it; the reset
    // comes after.
    DrawRectangle(band.x1, band.y1, band.x2, band.y1 + kEdgeThickness, black, 1);
    DrawRectangle(band.x1, band.y2 - kEdgeThickness, band.x2, band.y2, black, 1);
  } else {
    DrawRectangle(band.x1, band.y1, band.x1 + kEdgeThickness, band.y2, black, 1);
    DrawRectangle(band.x2 - kEdgeThickness, band.y1, band.x2, band.y2, black, 1);
  }
  ResetClipRect();
}

bool IsStrobeFrame(int32_t frame, int32_t period) { return (frame / period) % 2 == 0; }

// Always a whole multiple of one 36th of a full turn.
float DrawStrobeAngle() { return static_cast<float>(RandomInt(36)) / 36.0f * CUTIN_TWO_PI; }

int32_t DrawStrobeOffset() { return RandomInt(100) - 50; }

void DrawCutinPicture(int32_t handle, float x, float y, double scale, double angle, bool mirror) {
  DrawImageRotated(static_cast<int>(x), static_cast<int>(y), scale, angle, handle, 1, mirror ? 1 : 0);
}

void SpawnFinalAttackWord(float y) {
  Point position = {0.0f, y};
  SpawnWord(&position, WORD_FINAL_ATTACK);
}

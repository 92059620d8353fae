// Display modes, the window size check and the present of the render target.
#include "app/display.h"

#include <algorithm>

#include "app/config.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"

namespace {
const DisplayState kStartDisplay = {-1, SCREEN_WIDTH, SCREEN_HEIGHT, 4.0 / 3.0, 1};
}  // namespace

std::vector<DisplayMode> gDisplayModes;
DisplayState gDisplay = kStartDisplay;

void ResetDisplay() {
  gDisplayModes.clear();
  gDisplay = kStartDisplay;
}

namespace {

constexpr int kMaxModeNumber = 100000;  // guards against a platform that never ends the list

bool HasMode(const std::vector<DisplayMode>& modes, int width, int height) {
  for (const DisplayMode& mode : modes) {
    if (mode.width == width && mode.height == height) return true;
  }
  return false;
}

// The full-screen letterbox width for the desktop's last mode. The formula
// gives 800 for 4:3, 640 for 16:10 and 534 for 16:9; for anything wider it
// would shrink to a sliver or turn negative, so those get the true 4:3 width.
int FullScreenPictureWidth() {
  const int w = gDisplay.lastModeWidth;
  const int h = gDisplay.lastModeHeight;
  if (w <= 0 || h <= 0) return SCREEN_WIDTH;
  const int width = 1600 - (w * 600) / h;
  const bool widerThan16by9 = static_cast<long long>(w) * 9 > static_cast<long long>(h) * 16;
  if (width < 1 || widerThan16by9) return static_cast<int>(800.0 * 4 * h / (3.0 * w));
  return width;
}

}  // namespace

void EnumerateDisplayModes(std::vector<DisplayMode>* modes) {
  modes->clear();
  int desktopWidth = 0, desktopHeight = 0;
  GetDesktopSize(&desktopWidth, &desktopHeight);
  KitDisplayMode mode;
  for (int number = 0; number < kMaxModeNumber && EnumerateDisplayModes(number, &mode); ++number) {
    if (mode.width < SCREEN_WIDTH || mode.height < SCREEN_HEIGHT || mode.colorBits < 32) continue;
    if (mode.width > desktopWidth || mode.height > desktopHeight) continue;
    if (HasMode(*modes, mode.width, mode.height)) continue;
    modes->push_back({mode.width, mode.height});
  }
  if (modes->empty()) modes->push_back({SCREEN_WIDTH, SCREEN_HEIGHT});
}

int ValidateWindowSize(const std::vector<DisplayMode>& modes, int16_t* width, int16_t* height) {
  if (HasMode(modes, *width, *height)) return 0;
  if (modes.empty() || modes[0].width < SCREEN_WIDTH || modes[0].height < SCREEN_HEIGHT) {
    *width = SCREEN_WIDTH;
    *height = SCREEN_HEIGHT;
    return -2;
  }
  *width = static_cast<int16_t>(modes[0].width);
  *height = static_cast<int16_t>(modes[0].height);
  return -1;
}

int FindDisplayMode(const std::vector<DisplayMode>& modes, int16_t width, int16_t height) {
  if (modes.empty()) return -2;
  for (size_t i = 0; i < modes.size(); ++i) {
    if (modes[i].width == width && modes[i].height == height) return static_cast<int>(i);
  }
  return -1;
}

int ApplyScreenMode(int width, int height, uint8_t* depth32) {
  const bool fullScreen = gConfig.fullScreen == 1;
  const int result = SetScreenMode(fullScreen ? SCREEN_WIDTH : width, fullScreen ? SCREEN_HEIGHT : height,
                                   *depth32 ? 32 : 16, 60);
  if (result == -1) *depth32 = *depth32 ? 0 : 1;
  if (result == -2) *depth32 = 0;
  return result;
}

PresentRect ComputePresentRect() {
  PresentRect rect = {};
  const bool fullScreen = gDisplay.fullScreen == 1;
  rect.width = fullScreen ? SCREEN_WIDTH : gConfig.windowWidth;
  rect.height = fullScreen ? SCREEN_HEIGHT : gConfig.windowHeight;
  const int w = rect.width;
  const int h = rect.height;
  if (gConfig.upscaleMode == 1) {
    rect.x2 = w;
    rect.y2 = h;
    rect.bars = false;
    return rect;
  }
  int dstW = 0, dstH = 0;
  if (fullScreen) {
    dstH = SCREEN_HEIGHT;
    dstW = FullScreenPictureWidth();
  } else if (gDisplay.windowAspect >= 1.34) {
    dstH = h;
    dstW = 800 + (4 * h - 2400) / 3;
  } else {
    dstW = w;
    dstH = 600 + (3 * w - 2400) / 4;
  }
  rect.x1 = w / 2 - dstW / 2;
  rect.y1 = h / 2 - dstH / 2;
  rect.x2 = w / 2 + dstW / 2;
  rect.y2 = h / 2 + dstH / 2;
  rect.bars = true;
  return rect;
}

namespace {

// The bars' colour where the picture leaves the window uncovered. Without a
// blend mode the picture replaces what lies under it, so only the bars are
// filled; with one it shows through, over the bar colour as everywhere.
void FillBars(const PresentRect& rect) {
  const uint32_t color = MakeColorCode(32, 32, 32);
  if (CurrentDrawState().blendMode != BLEND_NONE) {
    DrawRectangle(0, 0, rect.width, rect.height, color, 1);
    return;
  }
  const int top = std::max(0, rect.y1), bottom = std::min(rect.height, rect.y2);
  if (rect.y1 > 0) DrawRectangle(0, 0, rect.width, std::min(rect.y1, rect.height), color, 1);
  if (rect.y2 < rect.height) DrawRectangle(0, std::max(rect.y2, 0), rect.width, rect.height, color, 1);
  if (bottom <= top) return;
  if (rect.x1 > 0) DrawRectangle(0, top, std::min(rect.x1, rect.width), bottom, color, 1);
  if (rect.x2 < rect.width) DrawRectangle(std::max(rect.x2, 0), top, rect.width, bottom, color, 1);
}

}  // namespace

void PresentRenderTarget() {
  const PresentRect rect = ComputePresentRect();
  SetDrawTarget(KIT_BACK_BUFFER);
  SetFilterMode(FILTER_BILINEAR);
  if (rect.bars) FillBars(rect);
  DrawImageStretched(rect.x1, rect.y1, rect.x2, rect.y2, gDisplay.renderTarget, 0);
  PresentFrame();
  SetDrawTarget(gDisplay.renderTarget);
}

// Display modes, the window size check, the present of the 800 by 600 render
// target (letterboxed or stretched) and screenshots.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

struct DisplayMode {
  int32_t width;
  int32_t height;
};

// The modes of at least 800 by 600 in 32 bits that fit the desktop, in
// enumeration order; never empty after start-up.
extern std::vector<DisplayMode> gDisplayModes;

struct DisplayState {
  int32_t renderTarget;   // the 800 by 600 image every scene draws into
  int32_t lastModeWidth;  // the last entry of gDisplayModes
  int32_t lastModeHeight;
  double windowAspect;  // window width / window height
  uint8_t fullScreen;   // the current full-screen flag
};
extern DisplayState gDisplay;

// The display state as the program starts: no render target, no modes listed
// yet, 800 by 600 in 4:3, full screen.
void ResetDisplay();

struct ScreenshotState {
  uint8_t keyLatch;  // 1 while Print Screen is held
  int32_t pendingRequests;
  int32_t fileCounter;  // the next screenshot number
};
extern ScreenshotState gScreenshot;

// Fills the list from the platform's modes (see DisplayMode above).
void EnumerateDisplayModes(std::vector<DisplayMode>* modes);
// 0 kept; -1 replaced by the first mode; -2 replaced by 800 by 600.
int ValidateWindowSize(const std::vector<DisplayMode>& modes, int16_t* width, int16_t* height);
// The index of that size; -1 when not found; -2 when the list is empty.
int FindDisplayMode(const std::vector<DisplayMode>& modes, int16_t width, int16_t height);
// SetScreenMode with 800x600 in full screen, else width x height; -1 from the
// platform flips the depth flag, -2 clears it. Returns the platform's result.
int ApplyScreenMode(int width, int height, uint8_t* depth32);

// Where the render target lands on a W x H back buffer.
struct PresentRect {
  int width, height;  // the back buffer: 800x600 in full screen, else the window
  int x1, y1, x2, y2;
  bool bars;  // true when the rest is filled with the bar colour
};
PresentRect ComputePresentRect();
// Draws the render target onto the back buffer, presents, and makes the render
// target the draw target again.
void PresentRenderTarget();

// The Print Screen latch of the scene loop: one request per press.
void PollScreenshotKey();
// Writes one pending screenshot of the current draw target.
void SaveScreenshot();
// The first screenshot number whose file does not exist yet.
int FindFirstFreeScreenshotNumber();

// Program start-up, the scene loop with its per-frame services, and shutdown.
#pragma once

#include <cstdint>

// Frame pacing and the measured frame rate.
struct FpsCounter {
  int32_t frameTime;      // ms per frame, int(1000 / fps)
  int32_t lastFrameTime;  // ms
  float frames;           // frames since the last measurement
  float fps;
  int32_t measureWindow;    // ms
  int32_t lastMeasureTime;  // ms
};
void InitFpsCounter(FpsCounter* counter, float framesPerSecond);
// Where the frame-rate text goes: (690, 580) in black when the configuration
// shows it, else (800, 650) in white, outside the picture.
struct FpsTextPlace {
  int x;
  int y;
  uint32_t color;
};
FpsTextPlace ChooseFpsTextPlace();
// Counts the frame, measures the rate over the window and waits out the rest
// of the frame period.
void PaceFrame(FpsCounter* counter);

// Creates the save folders and takes their lock, makes the program's folder
// the working folder, sets the run defaults, reads (or creates) the
// configuration, fills the scene table and gives the play field its stages;
// *firstRun says whether this is the first run (no valid configuration
// file). False, with nothing read or written, when another instance holds
// the save folder.
bool InitApplication(bool* firstRun = nullptr);
void SetWorkingDirectoryToExe();
// Once the kit runs: builds every table and loads the common assets (sound
// effects, announce bar ...), creates the render target and sets the drawing
// defaults every scene relies on.
void BuildStartupTables();

// The scene loop: one pass per frame until the scene index is SCENE_QUIT or
// the window closes.
void RunSceneLoop(FpsCounter* counter, const FpsTextPlace& fpsText);

// Runs the whole program; returns 0 after a normal end, -1 when the platform
// fails to start.
int WinMain();

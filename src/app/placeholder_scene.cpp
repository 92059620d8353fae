/*
 * Draws the program's name and a frame count on every call. The first call after an init request
 * resets the count and starts a fast fade-in. Key 1 moves to the quit scene.
 */
#include "app/placeholder_scene.h"

#include "app/fade.h"
#include "app/scene.h"
#include "platform/kit.h"

namespace {
int gPlaceholderFrames = 0;
}

void PlaceholderScene() {
  if (gSceneInitRequest) {
    gSceneInitRequest = 0;
    gPlaceholderFrames = 0;
    gFade = {1, FADE_IN, FADE_SPEED_FAST, 0.0f, 0};
  }
  ++gPlaceholderFrames;
  ClearScreen();
  DrawRectangle(0, 0, 800, 600, MakeColorCode(24, 40, 72), 1);
  DrawFormattedText(360, 290, MakeColorCode(255, 255, 255), L"skyvelle");
  DrawFormattedText(300, 320, MakeColorCode(160, 160, 200), L"Esc: quit  (frame %d)",
                    gPlaceholderFrames);
  if (IsKeyDown(1)) {
    // The previous scene index is kept, and the init request makes the quit scene set itself up on
    // its first call.
    gPrevSceneIndex = gSceneIndex;
    gSceneIndex = SCENE_QUIT;
    gSceneInitRequest = 1;
  }
}

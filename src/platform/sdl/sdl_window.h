// The window the system backend owns and the picture backend draws into.
// The two backends meet only here.
#pragma once

#include <SDL.h>

struct SdlWindowState {
  SDL_Window* window = nullptr;
  // The back buffer the game draws on: the size given to SetScreenMode. The
  // window's real drawable may be larger (full screen, high density); the
  // present fits the back buffer into it with bars.
  int screenWidth = 800;
  int screenHeight = 600;
  bool fullScreen = false;
};

SdlWindowState& SdlWindow();

// Asks SDL for an OpenGL 3.3 core context with a depth buffer; call before
// the window is created.
void RequestGlAttributes();

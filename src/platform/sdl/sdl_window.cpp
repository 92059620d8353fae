/*
 * Keeps the single window state shared by the system and picture backends, and sets the OpenGL
 * attributes used when the window's context is created.
 */
#include "platform/sdl/sdl_window.h"

SdlWindowState& SdlWindow() {
  // A function-local static, built on the first call and shared by every caller.
  static SdlWindowState state;
  return state;
}

void RequestGlAttributes() {
  // These attributes apply only to a context created after they are set.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth lives in the draw targets; the window only receives the picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

#include "platform/sdl/gl_api.h"

#include <SDL.h>

GlApi gGl;

bool LoadGlApi(const char** missing) {
  GlApi api;
#define SKYVELLE_GL_LOAD(type, name)                                              \
  api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
  if (!api.name) {                                                                 \
    if (missing) *missing = "gl" #name;                                            \
    return false;                                                                  \
  }
  SKYVELLE_GL_FUNCTIONS(SKYVELLE_GL_LOAD)
#undef SKYVELLE_GL_LOAD
  gGl = api;
  return true;
}

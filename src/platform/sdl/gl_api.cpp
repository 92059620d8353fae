#include "platform/sdl/gl_api.h"

#include <SDL.h>

#include <cstdio>

GlApi gGl;

namespace {

constexpr int kDrawsPerFlush = 64;
int gDrawsSinceFlush = 0;

}  // namespace

bool LoadGlApi(const char** missing) {
  GlApi api;
#define SKYVELLE_GL_LOAD(type, name)                                    \
  api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!api.name) {                                                      \
    if (missing) *missing = "gl" #name;                                 \
    return false;                                                       \
  }
  SKYVELLE_GL_FUNCTIONS(SKYVELLE_GL_LOAD)
#undef SKYVELLE_GL_LOAD
  gGl = api;
  return true;
}

GLuint CompileGlShader(GLenum kind, const char* source, const char* owner) {
  GLuint shader = gGl.CreateShader(kind);
  gGl.ShaderSource(shader, 1, &source, nullptr);
  gGl.CompileShader(shader);
  GLint ok = 0;
  gGl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[1024] = {};
  gGl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
  std::fprintf(stderr, "%s: shader does not compile: %s\n", owner, log);
  gGl.DeleteShader(shader);
  return 0;
}

void NoteGlDraw() {
  if (++gDrawsSinceFlush < kDrawsPerFlush) return;
  gDrawsSinceFlush = 0;
  gGl.Flush();
}

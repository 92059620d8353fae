/*
 * Fetches the GL entry points into the shared table gGl, compiles and links shader programs with
 * their logs on stderr, and paces flushes of draw calls. LoadGlApi must succeed before the other
 * functions here run, since each calls through gGl.
 */
#include "platform/sdl/gl_api.h"

#include <SDL.h>

#include <cstdio>

GlApi gGl;

namespace {

constexpr int kDrawsPerFlush = 64;
int gDrawsSinceFlush = 0;

}  // namespace

bool LoadGlApi(const char** missing) {
  // Filled locally, so gGl stays unchanged when any lookup fails.
  GlApi api;
#define SKYVELLE_GL_LOAD(type, name)                                    \
  api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!api.name) {                                                      \
    if (missing) *missing = "gl" #name;                                 \
    return false;                                                       \
  }
  // One lookup per listed entry point, in list order, returning at the first missing one.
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
  // A longer log is cut to fit this buffer.
  char log[1024] = {};
  gGl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
  std::fprintf(stderr, "%s: shader does not compile: %s\n", owner, log);
  gGl.DeleteShader(shader);
  return 0;
}

GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* owner) {
  const GLuint vs = CompileGlShader(GL_VERTEX_SHADER, vertexSource, owner);
  const GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, fragmentSource, owner);
  // When one stage fails, the other is deleted so its name does not leak.
  if (!vs || !fs) {
    if (vs) gGl.DeleteShader(vs);
    if (fs) gGl.DeleteShader(fs);
    return 0;
  }
  const GLuint program = gGl.CreateProgram();
  gGl.AttachShader(program, vs);
  gGl.AttachShader(program, fs);
  gGl.LinkProgram(program);
  // After the link the program holds them; deleting here frees them with the program.
  gGl.DeleteShader(vs);
  gGl.DeleteShader(fs);
  GLint ok = 0;
  gGl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[1024] = {};
  gGl.GetProgramInfoLog(program, sizeof(log), nullptr, log);
  std::fprintf(stderr, "%s: shaders do not link: %s\n", owner, log);
  gGl.DeleteProgram(program);
  return 0;
}

void NoteGlDraw() {
  // With 64: draws 1 to 63 return early, the 64th resets the count and flushes.
  if (++gDrawsSinceFlush < kDrawsPerFlush) return;
  gDrawsSinceFlush = 0;
  gGl.Flush();
}

// The 3D backend's shader programs, one per combination of switches a draw
// uses. Each switch is fixed when the program is compiled, so the software
// rasterizer runs per pixel only the work that combination needs. What a
// switch removes folds exactly (times 1, over 1, plus 0), so the colours are
// bit for bit those of branching on the switches at run time.
#pragma once

#include <string>

#include "platform/sdl/gl_api.h"

struct Gl3DProgramKey {
  bool lit = false;          // the light is worked out per vertex
  bool vertexColor = false;  // colours come from the vertices, not a material
  bool textured = false;     // a texture is sampled
  bool keyOff = false;       // textured with the colour key off: keyed texels show their colour
  bool additive = false;     // added to the target rather than blended over it

  // Switches a program ignores are cleared, so equal programs get one index.
  Gl3DProgramKey Normalized() const;
  int Index() const;
  static constexpr int kCount = 32;
};

struct Gl3DUniforms {
  GLint world = -1, view = -1, projection = -1, normalMatrix = -1, cameraPos = -1;
  GLint lightDir = -1, lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1;
  GLint matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
  GLint texU = -1, texV = -1, fogOn = -1, fogRange = -1, fogColor = -1;
  GLint keyColor = -1, brightness = -1, opacity = -1;
};

// The sources of the program for `key` (a normalized one).
std::string Gl3DVertexSource(const Gl3DProgramKey& key);
std::string Gl3DFragmentSource(const Gl3DProgramKey& key);

// Compiles and links the program for `key` and finds its uniforms (-1 for
// those the compiler dropped); 0 when it does not build.
GLuint BuildGl3DProgram(const Gl3DProgramKey& key, Gl3DUniforms* uniforms);

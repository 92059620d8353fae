/*
 * Builds the 3D shader programs. Each one is the shared vertex and fragment source, preceded by a
 * #version line and five 0/1 #define switches taken from a Gl3DProgramKey, whose bits also give
 * the program's slot among 32. BuildGl3DProgram compiles and links through BuildGlProgram, looks
 * up every uniform location and ties the texture sampler to unit 0, which leaves the new program
 * bound. The fragment stage premultiplies its result. With KEY_OFF, transparent texels are filled
 * with the key colour and made opaque, and fragments whose alpha rounds to 0 are discarded.
 */
#include "platform/sdl/gl_3d_programs.h"

namespace {

// Matrices are uploaded as the row-vector arrays they are; GLSL reads them
// transposed, so `M * v` there is `v * M` here.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec4 uLightDiffuse;
uniform vec4 uLightSpecular;
uniform vec4 uLightAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatPower;
uniform vec3 uTexU;
uniform vec3 uTexV;
uniform bool uFogOn;
uniform vec2 uFogRange;
out vec4 vColor;
out vec3 vSpecular;
out vec2 vUv;
out float vFog;
void main() {
  vec4 world = uWorld * vec4(aPos, 1.0);
  vec4 seen = uView * world;
  gl_Position = uProjection * seen;
#if VERTEX_COLOR
  vec4 diffuse = aColor;
#else
  // Times the constant attribute (1, 1, 1, 1): the same value, but not one
  // the linker can pass to the fragment stage as the uniform itself, which
  // would skip the interpolation the colour has always gone through (and
  // which does not always give a constant back exactly).
  vec4 diffuse = uMatDiffuse * aColor;
#endif
  vSpecular = vec3(0.0);
#if LIT
  vec3 n = normalize(uNormalMatrix * aNormal);
  float facing = max(dot(n, -uLightDir), 0.0);
#if VERTEX_COLOR
  vec3 ambient = diffuse.rgb;
#else
  vec3 ambient = uMatAmbient.rgb;
#endif
  vec3 c = uMatEmissive.rgb + uLightAmbient.rgb * ambient + uLightDiffuse.rgb * diffuse.rgb * facing;
  vColor = vec4(min(c, vec3(1.0)), diffuse.a);
#if !VERTEX_COLOR
  if (facing > 0.0 && uMatPower > 0.0) {
    vec3 h = normalize(normalize(uCameraPos - world.xyz) - uLightDir);
    vSpecular = uLightSpecular.rgb * uMatSpecular.rgb * pow(max(dot(n, h), 0.0), uMatPower);
  }
#endif
#else
  vColor = diffuse;
#endif
#if TEXTURED
  vUv = vec2(dot(uTexU, vec3(aUv, 1.0)), dot(uTexV, vec3(aUv, 1.0)));
#else
  vUv = vec2(0.0);
#endif
  // Fog stays a uniform: without it the factor is an interpolated 1, which
  // the rasterizer does not always give back as exactly 1, and the colours
  // have always gone through that factor.
  float span = uFogRange.y - uFogRange.x;
  vFog = !uFogOn ? 1.0 : (span > 0.0 ? clamp((uFogRange.y - seen.z) / span, 0.0, 1.0) : (seen.z < uFogRange.y ? 1.0 : 0.0));
}
)";

// Textures hold premultiplied texels; colours are worked out straight and
// premultiplied at the end for the blend (one, 1 - source alpha) or (one, one).
const char* const kFragmentShader = R"(
in vec4 vColor;
in vec3 vSpecular;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uKeyColor;
uniform vec3 uBrightness;
uniform float uOpacity;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
#if TEXTURED
  vec4 t = texture(uTexture, vUv);
#if KEY_OFF
  t = vec4(t.rgb + (1.0 - t.a) * uKeyColor, 1.0);
#endif
#else
  vec4 t = vec4(1.0);
#endif
  float a = clamp(vColor.a * t.a * uOpacity, 0.0, 1.0);
  if (a < 0.5 / 255.0) discard;
  vec3 straight = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
  vec3 c = min(vColor.rgb * straight + vSpecular, vec3(1.0)) * uBrightness;
#if ADDITIVE
  outColor = vec4(c * vFog * a, a);
#else
  outColor = vec4(mix(uFogColor, c, vFog) * a, a);
#endif
}
)";

// Every switch is defined as 0 or 1, so the sources' #if tests never meet an undefined name. A
// lit, textured key gives LIT 1, VERTEX_COLOR 0, TEXTURED 1, KEY_OFF 0 and ADDITIVE 0.
std::string Defines(const Gl3DProgramKey& key) {
  const struct {
    const char* name;
    bool on;
  } switches[] = {{"LIT", key.lit},
                  {"VERTEX_COLOR", key.vertexColor},
                  {"TEXTURED", key.textured},
                  {"KEY_OFF", key.keyOff},
                  {"ADDITIVE", key.additive}};
  // GLSL requires #version before anything else, so it opens the prefix.
  std::string text = "#version 330 core\n";
  for (const auto& s : switches) text += std::string("#define ") + s.name + (s.on ? " 1\n" : " 0\n");
  return text;
}

}  // namespace

Gl3DProgramKey Gl3DProgramKey::Normalized() const {
  Gl3DProgramKey key = *this;
  // keyOff matters only with a texture, so it is cleared without one, and an untextured key-off
  // draw shares the plain untextured program.
  key.keyOff = textured && keyOff;
  return key;
}

int Gl3DProgramKey::Index() const {
  // One bit per switch gives 0 to 31; lit, textured and additive make 1 + 4 + 16 = 21.
  return (lit ? 1 : 0) | (vertexColor ? 2 : 0) | (textured ? 4 : 0) | (keyOff ? 8 : 0) | (additive ? 16 : 0);
}

std::string Gl3DVertexSource(const Gl3DProgramKey& key) { return Defines(key) + kVertexShader; }
std::string Gl3DFragmentSource(const Gl3DProgramKey& key) { return Defines(key) + kFragmentShader; }

GLuint BuildGl3DProgram(const Gl3DProgramKey& key, Gl3DUniforms* uniforms) {
  // A 0 from BuildGlProgram means the build failed, and ProgramFor then marks the slot failed.
  const GLuint program = BuildGlProgram(Gl3DVertexSource(key).c_str(), Gl3DFragmentSource(key).c_str(), "3D");
  if (!program) return 0;
  // Uniforms that a variant's #if removes give -1, and GL ignores uniform calls at -1, so the
  // backend can set them all whatever the variant.
  auto at = [program](const char* name) { return gGl.GetUniformLocation(program, name); };
  *uniforms = Gl3DUniforms{at("uWorld"),        at("uView"),       at("uProjection"),   at("uNormalMatrix"),
                           at("uCameraPos"),    at("uLightDir"),   at("uLightDiffuse"), at("uLightSpecular"),
                           at("uLightAmbient"), at("uMatDiffuse"), at("uMatAmbient"),   at("uMatSpecular"),
                           at("uMatEmissive"),  at("uMatPower"),   at("uTexU"),         at("uTexV"),
                           at("uFogOn"),        at("uFogRange"),   at("uFogColor"),     at("uKeyColor"),
                           at("uBrightness"),   at("uOpacity")};
  // Setting the sampler uniform needs the program bound. It stays bound afterwards, which is why
  // ProgramFor forgets the current program.
  gGl.UseProgram(program);
  gGl.Uniform1i(at("uTexture"), 0);
  return program;
}

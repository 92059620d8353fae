// The 3D backend on OpenGL 3.3 core. It draws into the picture backend's
// current target, between its 2D batches: the target's framebuffer holds a
// depth buffer, rows run top down (so the projection turns y over, which
// keeps the models' clockwise front faces counter-clockwise for GL), and the
// picture backend sets all of its own state again at its next batch.
//
// Lighting and the fog factor are worked out per vertex, as a fixed-function
// pipeline does; textures are the picture backend's (premultiplied alpha,
// keyed texels transparent), so the colour key works in 3D as it does in 2D.
#pragma once

#include <vector>

#include "platform/backend3d.h"
#include "platform/sdl/gl_api.h"

class GlRender;

class Gl3DRender : public Render3DBackend {
 public:
  explicit Gl3DRender(GlRender* picture) : picture_(picture) {}
  ~Gl3DRender() override = default;

  void Stop() override;
  int CreateModel(const ModelGeometry& geometry) override;
  void DestroyModel(int id) override;
  void DrawModel(const ModelDraw& draw, const Kit3DState& state, const Kit3DView& view,
                 const KitDrawState& drawState) override;
  void DrawTriangles(const KitVertex3D* vertices, int triangleCount, int texture, bool colorKey, bool lit,
                     const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState) override;

  // Draw calls sent since start (benchmarks).
  long DrawCallCount() const { return drawCalls_; }
  // Vertex bytes streamed since start (benchmarks).
  long long VertexUploadBytes() const { return vertexBytes_; }

 private:
  struct MeshRange {
    int firstIndex = 0;
    int indexCount = 0;
    int material = 0;
  };
  struct Model {
    bool live = false;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::vector<MeshRange> meshes;
  };
  struct Uniforms {
    GLint world = -1, view = -1, projection = -1, normalMatrix = -1, cameraPos = -1;
    GLint lit = -1, lightDir = -1, lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1;
    GLint vertexColor = -1, matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
    GLint texU = -1, texV = -1, fogOn = -1, fogRange = -1, fogColor = -1;
    GLint textured = -1, keyOff = -1, keyColor = -1, brightness = -1, opacity = -1, additive = -1;
  };
  // The material colours and the sampled texture of one draw call.
  struct Surface {
    const ModelMaterial* colors = nullptr;  // null: vertex colours, no specular
    int texture = -1;
    bool colorKey = true;
    const float* texTransform = nullptr;  // null: none
    int blendMode = MATERIAL_BLEND_ALPHA;
    float opacity = 1;
  };

  bool EnsureStarted();
  bool CreateProgram();
  // Binds the current target and sets what every 3D draw shares; false when
  // there is nothing to draw into.
  bool BeginPass(const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState, const Matrix4& world,
                 bool lit);
  void ApplyDepth(const Kit3DState& state, bool modelTest, bool modelWrite);
  void ApplySurface(const Surface& surface, int addressMode);

  GlRender* picture_;
  bool started_ = false;
  GLuint program_ = 0;
  Uniforms u_;
  GLuint samplers_[3] = {0, 0, 0};  // wrap, mirror, clamp
  GLuint streamVao_ = 0, streamBuffer_ = 0;
  std::vector<Model> models_;
  std::vector<int> freeModels_;
  long drawCalls_ = 0;
  long long vertexBytes_ = 0;
};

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
#include "platform/sdl/gl_3d_programs.h"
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
  struct Program {
    GLuint id = 0;
    bool failed = false;  // does not build: draws that need it are dropped
    Gl3DUniforms u;
    long pass = -1;  // the pass whose shared values it holds
  };
  // What every draw of the current pass shares (valid during one draw call),
  // set on each program the pass uses when it first uses it.
  struct Pass {
    long serial = 0;
    bool lit = false;
    const Kit3DState* state = nullptr;
    const Kit3DView* view = nullptr;
    const KitDrawState* drawState = nullptr;
    Matrix4 world;
  };
  // The material colours and the sampled texture of one draw call.
  struct Surface {
    const ModelMaterial* colors = nullptr;  // null: vertex colours, no specular
    int texture = -1;
    bool colorKey = true;
    const float* texTransform = nullptr;  // null: none
    int blendMode = MATERIAL_BLEND_ALPHA;
    float opacity = 1;
    bool alphaOne = false;  // the material's or every vertex's alpha is 1
  };

  bool EnsureStarted();
  // The program for `key`, built on first use; null when it does not build.
  Program* ProgramFor(const Gl3DProgramKey& key);
  void SetPassUniforms(const Program& program);
  void SetSurfaceUniforms(const Gl3DUniforms& u, const Surface& surface, bool textured, const float keyColor[3]);
  // Binds the current target, sets the GL state every 3D draw shares and
  // keeps the values its programs share; false when there is nothing to draw
  // into.
  bool BeginPass(const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState, const Matrix4& world,
                 bool lit);
  void ApplyDepth(const Kit3DState& state, bool modelTest, bool modelWrite);
  // Picks the surface's program and sets it up; false when there is none.
  bool ApplySurface(const Surface& surface, int addressMode);

  GlRender* picture_;
  bool started_ = false;
  Program programs_[Gl3DProgramKey::kCount];
  const Program* current_ = nullptr;
  Pass pass_;
  // The emissive colour of the last material drawn: lit vertex colours add
  // it, as the material state outlives the draw that set it.
  ColorF emissive_ = {0, 0, 0, 0};
  GLuint samplers_[3] = {0, 0, 0};  // wrap, mirror, clamp
  GLuint streamVao_ = 0, streamBuffer_ = 0;
  std::vector<Model> models_;
  std::vector<int> freeModels_;
  long drawCalls_ = 0;
  long long vertexBytes_ = 0;
};

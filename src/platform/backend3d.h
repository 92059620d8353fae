// The seam between the kit's 3D bookkeeping (model handles and their
// settings, camera, fog, light, depth state) and the machinery that draws.
// The common layer works out every matrix and colour, so a backend only
// rasterizes what it is handed; the headless backend records it for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/kit3d.h"

// Row-vector matrices as the world and the models are written: a point p
// becomes p * M, translation in the bottom row (m[12], m[13], m[14]).
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Matrix4 IdentityMatrix();
Matrix4 MultiplyMatrix(const Matrix4& a, const Matrix4& b);  // a then b
Matrix4 ScaleMatrix(float sx, float sy, float sz);
Matrix4 TranslationMatrix(float x, float y, float z);
Matrix4 RotationXMatrix(float angle);
Matrix4 RotationYMatrix(float angle);
Matrix4 RotationZMatrix(float angle);
// Rows: the model's x, y and z axes in the world (see SetModelAxes).
Matrix4 AxesMatrix(float zx, float zy, float zz, float yx, float yy, float yz, float twist);
// World to camera: the camera at (x, y, z), turned by roll, then pitch, then yaw.
Matrix4 CameraViewMatrix(float x, float y, float z, float pitch, float yaw, float roll);
// Camera to clip space: x/w and y/w in -1..1 (y up), z/w 0 at the near
// plane and 1 at the far one, w the depth.
Matrix4 PerspectiveMatrix(float fovY, float aspect, float nearDistance, float farDistance);
// (x, y, z, 1) * M.
void TransformPoint(const Matrix4& m, const float in[3], float out[4]);

// ---- models as imported -------------------------------------------------------------
struct ModelVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

struct ModelMesh {
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  int material = 0;
};

struct ModelMaterial {
  ColorF diffuse = {1, 1, 1, 1};
  ColorF ambient = {1, 1, 1, 1};
  ColorF specular = {0, 0, 0, 0};
  ColorF emissive = {0, 0, 0, 0};
  float power = 0;
  int texture = -1;  // index in the model's texture list
};

struct ModelGeometry {
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
};

// ---- what a draw is made under ------------------------------------------------------
struct Kit3DState {
  float cameraX = 0, cameraY = 0, cameraZ = 0;
  float pitch = 0, yaw = 0, roll = 0;
  float fov = 0.785398f;
  float pixelAspect = 1;
  float nearDistance = 1, farDistance = 1000;
  bool fogOn = false;
  int fogR = 255, fogG = 255, fogB = 255;
  float fogStart = 0, fogEnd = 1000;
  bool lightingOn = true;
  float lightDir[3] = {1, -1, 1};
  ColorF lightDiffuse = {1, 1, 1, 1};
  ColorF lightSpecular = {0, 0, 0, 0};
  ColorF lightAmbient = {0.33f, 0.33f, 0.33f, 1};
  bool depthTest = false;
  bool depthWrite = false;
  int cullMode = CULL_NONE;
  int addressMode = TEXTURE_ADDRESS_CLAMP;
};

// The matrices of a draw, worked out from the state and the target's size.
struct Kit3DView {
  Matrix4 view;
  Matrix4 projection;
  int targetWidth = 800, targetHeight = 600;
};

// How one material of a model is drawn this time.
struct MaterialDraw {
  ModelMaterial colors;
  int blendMode = MATERIAL_BLEND_NORMAL;
  int texture = -1;                            // backend texture id, -1 none
  float texTransform[6] = {1, 0, 0, 1, 0, 0};  // u' = a u + c v + e, v' = b u + d v + f
};

struct ModelDraw {
  int model = -1;   // backend model id
  int handle = -1;  // the kit's handle of it
  Matrix4 world;
  float opacity = 1;
  bool depthTest = true;  // the model's own switches
  bool depthWrite = true;
  std::vector<MaterialDraw> materials;
};

class Render3DBackend {
 public:
  virtual ~Render3DBackend() = default;
  // Releases everything the backend made (before the picture backend stops).
  virtual void Stop() = 0;
  // -1 when the model cannot be kept.
  virtual int CreateModel(const ModelGeometry& geometry) = 0;
  virtual void DestroyModel(int id) = 0;
  virtual void DrawModel(const ModelDraw& draw, const Kit3DState& state, const Kit3DView& view,
                         const KitDrawState& drawState) = 0;
  // False while the backend throws its draws away (the headless one when it
  // is not recording): the kit then does not work out a model's matrices.
  virtual bool TakesDraws() const { return true; }
  // `texture` is a picture backend texture id or -1; unlit triangles show
  // their diffuse colour whatever the lighting.
  virtual void DrawTriangles(const KitVertex3D* vertices, int triangleCount, int texture, bool colorKey, bool lit,
                             const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState) = 0;
};

// The 3D state the next draw is made under (tests read it).
const Kit3DState& CurrentKit3DState();

// GetRender3DBackend and InstallRender3DBackend are declared in backend.h.
// Puts a fresh headless 3D backend back and resets the 3D state (for tests).
void InstallHeadlessRender3D();
// Drops every model and resets the 3D state; called by ShutdownKit while
// the picture backend still runs.
void StopKit3D();
// Releases a model handle's model and textures (DeleteHandle).
void ReleaseKitModel(int handle);

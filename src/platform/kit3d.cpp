// The kit's 3D state and model handles. Everything a draw depends on is
// worked out here, so the backends only rasterize what they are handed.
#include "platform/kit3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/backend3d.h"
#include "platform/headless/headless_3d.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/model_import.h"
#include "platform/model_pictures.h"
#include "platform/model_textures.h"

namespace {

// Owned here: InstallHeadlessRender3D deletes it and makes a new one, and gRender3D points at it
// until InstallRender3DBackend installs a different backend.
HeadlessRender3D* gHeadless3D = new HeadlessRender3D();
Render3DBackend* gRender3D = gHeadless3D;
// The 3D state every setter writes and every draw reads; ResetState puts it back to a default
// Kit3DState.
Kit3DState g3D;

// What a model handle carries beside the backend's model.
struct ModelRecord {
  // SetModelMaterialColors changes the colours in place, and each material's texture is an index
  // into textureImages and textureTransforms.
  std::vector<ModelMaterial> materials;  // colours as set, texture indices
  // One entry per material, filled with MATERIAL_BLEND_NORMAL at load, so ValidMaterial's check
  // against materials also bounds this vector.
  std::vector<int> materialBlend;
  // The image handle of each texture (-1 for none). Names that lead to one
  // file share its picture: each handle the model holds is in `pictures`
  // once, and released once.
  std::vector<int> textureImages;
  std::vector<int> pictures;
  // One per entry of textureImages, in the order {u from u, v from u, u from v, v from v, u shift,
  // v shift} that SetModelTextureTransform writes.
  std::vector<std::array<float, 6>> textureTransforms;
  float position[3] = {0, 0, 0};
  float rotation[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
  // When set, WorldOf takes `axes` in place of the three rotation angles; SetModelRotation clears
  // it and SetModelAxes sets it.
  bool useAxes = false;
  Matrix4 axes = IdentityMatrix();
  float opacity = 1;
  bool depthTest = true;
  bool depthWrite = true;
};
// Keyed by handle number; a record counts only while the handle table also holds that number as a
// model, which FindModel checks.
std::map<int, ModelRecord> gModels;

// The 2x3 identity in the textureTransforms layout: scale 1, no turn, no shift.
constexpr std::array<float, 6> kNoTextureTransform = {1, 0, 0, 1, 0, 0};

// The handle table is asked first, so a number whose table entry is gone or of another kind yields
// null even if a record remains.
ModelRecord* FindModel(int handle) {
  if (!FindHandle(handle, HandleKind::Model)) return nullptr;
  auto it = gModels.find(handle);
  return it == gModels.end() ? nullptr : &it->second;
}

bool ValidMaterial(const ModelRecord& model, int material) {
  return material >= 0 && material < static_cast<int>(model.materials.size());
}

// Releases through `pictures`, not textureImages, because several texture slots may name one image
// and each handle must be deleted only once.
void DeletePictures(const ModelRecord& model) {
  for (int image : model.pictures) DeleteHandle(image);
}

// Summed over all meshes so LoadModelFile can charge the geometry against the model memory budget
// before any picture is read.
uint64_t GeometryBytes(const ModelGeometry& geometry) {
  uint64_t bytes = 0;
  for (const ModelMesh& mesh : geometry.meshes) bytes += ModelGeometryBytes(mesh.vertices.size(), mesh.indices.size());
  return bytes;
}

// -1 when the number is not a live image handle, which callers treat as "no texture".
int BackendTexture(int image) {
  HandleEntry* entry = FindHandle(image, HandleKind::Image);
  return entry ? entry->backendId : -1;
}

// Everything the view and projection matrices are made from.
struct ViewInputs {
  float cameraX, cameraY, cameraZ, pitch, yaw, roll;
  float fov, pixelAspect, nearDistance, farDistance;
  int targetWidth, targetHeight;
};

// Exact float comparison: any change at all, however small, makes CurrentView rebuild both
// matrices.
bool SameInputs(const ViewInputs& a, const ViewInputs& b) {
  return a.cameraX == b.cameraX && a.cameraY == b.cameraY && a.cameraZ == b.cameraZ && a.pitch == b.pitch &&
         a.yaw == b.yaw && a.roll == b.roll && a.fov == b.fov && a.pixelAspect == b.pixelAspect &&
         a.nearDistance == b.nearDistance && a.farDistance == b.farDistance && a.targetWidth == b.targetWidth &&
         a.targetHeight == b.targetHeight;
}

Kit3DView MakeView(const ViewInputs& in) {
  Kit3DView view;
  view.targetWidth = in.targetWidth;
  view.targetHeight = in.targetHeight;
  view.view = CameraViewMatrix(in.cameraX, in.cameraY, in.cameraZ, in.pitch, in.yaw, in.roll);
  // Screen aspect times pixel aspect, e.g. a 640x480 target with pixel aspect 1 gives 1.333; a
  // height of 0 is taken as 1 to avoid dividing by zero.
  const float aspect = in.pixelAspect * static_cast<float>(view.targetWidth) /
                       static_cast<float>(view.targetHeight > 0 ? view.targetHeight : 1);
  view.projection = PerspectiveMatrix(in.fov, aspect, in.nearDistance, in.farDistance);
  return view;
}

// A stage background draws hundreds of models a frame from one camera: the
// matrices are made again only when what they are made from changes.
const Kit3DView& CurrentView() {
  // Function-local statics keep the last inputs and matrices across calls; `made` forces a build
  // on the first call whatever the inputs.
  static bool made = false;
  static ViewInputs last;
  static Kit3DView view;
  const ViewInputs now = {g3D.cameraX,
                          g3D.cameraY,
                          g3D.cameraZ,
                          g3D.pitch,
                          g3D.yaw,
                          g3D.roll,
                          g3D.fov,
                          g3D.pixelAspect,
                          g3D.nearDistance,
                          g3D.farDistance,
                          CurrentTargetWidth(),
                          CurrentTargetHeight()};
  if (!made || !SameInputs(now, last)) {
    view = MakeView(now);
    last = now;
    made = true;
  }
  return view;
}

// Scale, then turn, then move. Turns by no angle are left out, and the
// scale and the move are applied to the rows directly: multiplying by their
// matrices gives the same numbers for many more operations, and a city
// background draws hundreds of models a frame.
Matrix4 WorldOf(const ModelRecord& model) {
  Matrix4 world = IdentityMatrix();
  if (model.useAxes) {
    world = model.axes;
  } else {
    // In row-vector form the left factor acts first, so the x turn is applied before y and y
    // before z; with all three angles 0 the matrix stays identity.
    if (model.rotation[0] != 0) world = RotationXMatrix(model.rotation[0]);
    if (model.rotation[1] != 0) world = MultiplyMatrix(world, RotationYMatrix(model.rotation[1]));
    if (model.rotation[2] != 0) world = MultiplyMatrix(world, RotationZMatrix(model.rotation[2]));
  }
  // Multiplying row r by scale[r] equals putting ScaleMatrix on the left, so scaling happens
  // before the turn; e.g. scale (2,1,1) doubles only the first row.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) world.m[r * 4 + c] *= model.scale[r];
  }
  // Adds each row's w times the position, which equals multiplying by TranslationMatrix on the
  // right; in the matrices built here only row 3 has a w of 1, so it becomes (px, py, pz, 1).
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) world.m[r * 4 + c] += world.m[r * 4 + 3] * model.position[c];
  }
  return world;
}

// A material that follows the global blend takes its mode and strength.
int ResolveBlend(int materialBlend, const KitDrawState& drawState) {
  // An explicit alpha or add choice is kept; a NORMAL material becomes add under BLEND_ADD and
  // alpha under every other global mode.
  if (materialBlend != MATERIAL_BLEND_NORMAL) return materialBlend;
  return drawState.blendMode == BLEND_ADD ? MATERIAL_BLEND_ADD : MATERIAL_BLEND_ALPHA;
}

float GlobalStrength(const KitDrawState& drawState) {
  // Without blending the strength is full; otherwise blendValue 0..255 maps to 0..1, e.g. 128
  // gives about 0.502.
  return drawState.blendMode == BLEND_NONE ? 1.0f : static_cast<float>(drawState.blendValue) / 255.0f;
}

// Fills `draw` (whose material list keeps its room from draw to draw, so a
// model draw allocates nothing).
void DescribeDraw(int handle, const ModelRecord& model, const HandleEntry& entry, ModelDraw* draw) {
  const KitDrawState& drawState = CurrentDrawState();
  draw->model = entry.backendId;
  draw->handle = handle;
  draw->world = WorldOf(model);
  // Model opacity times global strength, e.g. 0.5 under blend value 128 gives about 0.251;
  // DrawModel skips the draw when this is 0.
  draw->opacity = model.opacity * GlobalStrength(drawState);
  draw->depthTest = model.depthTest;
  draw->depthWrite = model.depthWrite;
  // resize keeps the vector's capacity, so a static ModelDraw reused across draws stops allocating
  // once it has held the largest material count.
  draw->materials.resize(model.materials.size());
  for (size_t i = 0; i < model.materials.size(); ++i) {
    MaterialDraw& material = draw->materials[i];
    // Resetting first keeps a texture or transform from the previous model's material in this slot
    // from leaking into an untextured material.
    material = MaterialDraw();
    material.colors = model.materials[i];
    material.blendMode = ResolveBlend(model.materialBlend[i], drawState);
    const int texture = model.materials[i].texture;
    // An index outside textureImages leaves the texture fields as MaterialDraw() sets them.
    if (texture >= 0 && texture < static_cast<int>(model.textureImages.size())) {
      material.texture = BackendTexture(model.textureImages[static_cast<size_t>(texture)]);
      std::copy(model.textureTransforms[static_cast<size_t>(texture)].begin(),
                model.textureTransforms[static_cast<size_t>(texture)].end(), material.texTransform);
    }
  }
}

void ResetState() { g3D = Kit3DState(); }

// Frees pictures and handle slots only; the backend models must already be destroyed, as StopKit3D
// does first.
void DropModelRecords() {
  for (auto& [handle, model] : gModels) {
    DeletePictures(model);
    HandleEntry* entry = FindHandle(handle, HandleKind::Model);
    if (entry) FreeHandleSlot(handle);
  }
  gModels.clear();
}

// Turns any nonzero flag into 1, e.g. 5 becomes 1.
int Flag(int flag) { return flag != 0; }

}  // namespace

Render3DBackend* GetRender3DBackend() { return gRender3D; }
void InstallRender3DBackend(Render3DBackend* backend) {
  // A null backend is ignored and the current one stays installed.
  if (backend) gRender3D = backend;
}

HeadlessRender3D& Headless3D() { return *gHeadless3D; }

const Kit3DState& CurrentKit3DState() { return g3D; }

void InstallHeadlessRender3D() {
  // The handle table was emptied with the other backends: the records go too.
  gModels.clear();
  // The old headless backend is replaced even when another backend is installed, and gRender3D is
  // pointed back at the new one.
  delete gHeadless3D;
  gHeadless3D = new HeadlessRender3D();
  gRender3D = gHeadless3D;
  ResetState();
  SetTextureFolders({});
}

// Backend models are destroyed while the handle entries still give their backend ids; only then
// are the records and slots dropped and the backend stopped.
void StopKit3D() {
  for (auto& [handle, model] : gModels) {
    HandleEntry* entry = FindHandle(handle, HandleKind::Model);
    if (entry) gRender3D->DestroyModel(entry->backendId);
  }
  DropModelRecords();
  gRender3D->Stop();
  ResetState();
}

void ReleaseKitModel(int handle) {
  HandleEntry* entry = FindHandle(handle, HandleKind::Model);
  auto it = gModels.find(handle);
  // The backend model goes whenever the table knows the handle, even if no record exists; the
  // record and its pictures go only if one exists.
  if (entry) gRender3D->DestroyModel(entry->backendId);
  if (it == gModels.end()) return;
  DeletePictures(it->second);
  gModels.erase(it);
}

// ---- models -------------------------------------------------------------------

int LoadModelFile(const wchar_t* path) {
  if (!path) return -1;
  ImportedModel imported;
  if (!ImportModelFile(path, &imported)) {
    RecordFailedModelLoad(path, imported.refusal);
    return -1;
  }
  // Measured before the meshes are dropped, because this count sets how much of the budget the
  // pictures may use.
  const uint64_t geometry = GeometryBytes(imported.geometry);
  const int id = gRender3D->CreateModel(imported.geometry);
  // The backend has its own copy now: the import's goes before any picture
  // is read, so the two are never held beside the pictures.
  std::vector<ModelMesh>().swap(imported.geometry.meshes);
  // The import's meshes are already freed here, so a refusal has nothing more to release.
  if (id < 0) {
    RecordFailedModelLoad(path, "the 3D backend could not take it");
    return -1;
  }
  HandleEntry entry;
  entry.kind = HandleKind::Model;
  entry.backendId = id;
  const int handle = NewHandle(entry);
  // operator[] creates the record for the new handle; the handle and the backend model both exist
  // from this point on.
  ModelRecord& model = gModels[handle];
  model.materials = std::move(imported.geometry.materials);
  model.materialBlend.assign(model.materials.size(), MATERIAL_BLEND_NORMAL);
  // What the pictures may use: the budget minus the geometry, or 0 when the geometry alone reaches
  // the budget.
  const uint64_t memoryLeft = geometry < MODEL_MEMORY_BUDGET ? MODEL_MEMORY_BUDGET - geometry : 0;
  ModelPictures pictures;
  if (!LoadModelPictures(path, imported.textureFiles, memoryLeft, &pictures)) {
    // A picture failure gives the handle back and reports over budget.
    DeleteHandle(handle);
    RecordFailedModelLoad(path, std::string(MODEL_OVER_BUDGET) + " with its pictures");
    return -1;
  }
  model.textureImages = std::move(pictures.textureImages);
  model.pictures = std::move(pictures.pictures);
  // Every texture starts untransformed, one transform per texture image.
  model.textureTransforms.assign(model.textureImages.size(), kNoTextureTransform);
  return handle;
}

int DrawModel(int handle) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  // A known model with a backend that takes no draws still returns 0; only an unknown handle gives
  // -1.
  if (!gRender3D->TakesDraws()) return 0;
  // Static so its material vector's capacity survives between draws, per DescribeDraw.
  static ModelDraw draw;
  // FindModel has just confirmed the table holds this handle as a model, so the lookup is not
  // null.
  DescribeDraw(handle, *model, *FindHandle(handle, HandleKind::Model), &draw);
  // A model faded to 0, or drawn under blend value 0, is skipped.
  if (draw.opacity <= 0) return 0;
  gRender3D->DrawModel(draw, g3D, CurrentView(), CurrentDrawState());
  return 0;
}

int SetModelPosition(int handle, float x, float y, float z) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  model->position[0] = x;
  model->position[1] = y;
  model->position[2] = z;
  return 0;
}

int SetModelRotation(int handle, float x, float y, float z) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  model->rotation[0] = x;
  model->rotation[1] = y;
  model->rotation[2] = z;
  // Setting angles switches WorldOf back from the axes matrix to the three turns.
  model->useAxes = false;
  return 0;
}

int SetModelAxes(int handle, float zx, float zy, float zz, float yx, float yy, float yz, float twist) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  // The axes matrix is built once here and reused by every draw until changed.
  model->axes = AxesMatrix(zx, zy, zz, yx, yy, yz, twist);
  model->useAxes = true;
  return 0;
}

int SetModelScale(int handle, float sx, float sy, float sz) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  model->scale[0] = sx;
  model->scale[1] = sy;
  model->scale[2] = sz;
  return 0;
}

int SetModelOpacity(int handle, float opacity) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  // Clamped to 0..1, e.g. 1.5 becomes 1 and -0.2 becomes 0.
  model->opacity = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
  return 0;
}

int SetModelMaterialBlendMode(int handle, int material, int mode) {
  ModelRecord* model = FindModel(handle);
  if (!model || !ValidMaterial(*model, material)) return -1;
  // Any mode other than alpha or add is stored as NORMAL, so the material follows the global
  // blend.
  model->materialBlend[static_cast<size_t>(material)] =
      (mode == MATERIAL_BLEND_ALPHA || mode == MATERIAL_BLEND_ADD) ? mode : MATERIAL_BLEND_NORMAL;
  return 0;
}

int SetModelMaterialColors(int handle, int material, ColorF diffuse, ColorF ambient) {
  ModelRecord* model = FindModel(handle);
  if (!model || !ValidMaterial(*model, material)) return -1;
  model->materials[static_cast<size_t>(material)].diffuse = diffuse;
  model->materials[static_cast<size_t>(material)].ambient = ambient;
  return 0;
}

int SetModelDepthTest(int handle, int flag) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  model->depthTest = flag != 0;
  return 0;
}

int SetModelDepthWrite(int handle, int flag) {
  ModelRecord* model = FindModel(handle);
  if (!model) return -1;
  model->depthWrite = flag != 0;
  return 0;
}

int SetModelTextureTransform(int handle, int texture, float translateU, float translateV, float scaleU, float scaleV,
                             float rotation) {
  ModelRecord* model = FindModel(handle);
  // textureTransforms is as long as textureImages, so this also bounds the texture index.
  if (!model || texture < 0 || texture >= static_cast<int>(model->textureTransforms.size())) return -1;
  // For rotation 0, scale (2,1) and shift (tu,tv) this stores {2, 0, -0, 1, tu, tv}, so u' = 2u +
  // tu and v' = v + tv.
  const float c = std::cos(rotation), s = std::sin(rotation);
  // u' = c su u - s sv v + tu, v' = s su u + c sv v + tv
  model->textureTransforms[static_cast<size_t>(texture)] = {c * scaleU, s * scaleU, -s * scaleV,
                                                            c * scaleV, translateU, translateV};
  return 0;
}

int GetModelMaterialCount(int handle) {
  ModelRecord* model = FindModel(handle);
  // An unknown handle counts as no materials rather than an error.
  return model ? static_cast<int>(model->materials.size()) : 0;
}

// ---- camera, fog, light, global state ------------------------------------------------

int SetCameraPose(float x, float y, float z, float pitch, float yaw, float roll) {
  g3D.cameraX = x;
  g3D.cameraY = y;
  g3D.cameraZ = z;
  g3D.pitch = pitch;
  g3D.yaw = yaw;
  g3D.roll = roll;
  return 0;
}

int SetPerspectiveFov(float fov) {
  // The negated test also rejects NaN; the field of view must lie strictly between 0 and 3.14
  // radians.
  if (!(fov > 0.0f && fov < 3.14f)) return -1;
  g3D.fov = fov;
  return 0;
}

int SetCameraPixelAspect(float aspect) {
  // Written as !(aspect > 0) so NaN is refused along with zero and negatives.
  if (!(aspect > 0.0f)) return -1;
  g3D.pixelAspect = aspect;
  return 0;
}

int SetCameraClipRange(float nearDistance, float farDistance) {
  // Far must exceed near, which also keeps PerspectiveMatrix from dividing by zero.
  if (!(nearDistance > 0.0f) || !(farDistance > nearDistance)) return -1;
  g3D.nearDistance = nearDistance;
  g3D.farDistance = farDistance;
  return 0;
}

int SetFogEnabled(int flag) {
  g3D.fogOn = Flag(flag);
  return 0;
}

int SetFogColorRgb(int r, int g, int b) {
  // Each channel is clamped to 0..255, e.g. 300 becomes 255 and -4 becomes 0.
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  g3D.fogR = clamp(r);
  g3D.fogG = clamp(g);
  g3D.fogB = clamp(b);
  return 0;
}

int SetFogRange(float start, float end) {
  g3D.fogStart = start;
  g3D.fogEnd = end;
  return 0;
}

int SetLightingEnabled(int flag) {
  g3D.lightingOn = Flag(flag);
  return 0;
}

int SetLightDirection(float x, float y, float z) {
  // Stored as a unit vector, e.g. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8); a zero vector
  // returns -1 and leaves the light as it was.
  const float length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0f)) return -1;
  g3D.lightDir[0] = x / length;
  g3D.lightDir[1] = y / length;
  g3D.lightDir[2] = z / length;
  return 0;
}

int SetLightColors(ColorF diffuse, ColorF specular, ColorF ambient) {
  g3D.lightDiffuse = diffuse;
  g3D.lightSpecular = specular;
  g3D.lightAmbient = ambient;
  return 0;
}

int SetDepthTest(int flag) {
  g3D.depthTest = Flag(flag);
  return 0;
}

int SetDepthWrite(int flag) {
  g3D.depthWrite = Flag(flag);
  return 0;
}

int SetCullMode(int mode) {
  // Unknown modes fall back to no culling instead of failing.
  g3D.cullMode = (mode == CULL_BACK || mode == CULL_FRONT) ? mode : CULL_NONE;
  return 0;
}

int SetTextureAddressMode(int mode) {
  // Unlike SetCullMode, an unknown mode is refused and the current mode is kept.
  if (mode != TEXTURE_ADDRESS_WRAP && mode != TEXTURE_ADDRESS_MIRROR && mode != TEXTURE_ADDRESS_CLAMP) return -1;
  g3D.addressMode = mode;
  return 0;
}

// ---- free drawing ----------------------------------------------------------------------

int DrawTriangles3D(const KitVertex3D* vertices, int triangleCount, int image, int transFlag) {
  if (!vertices || triangleCount <= 0) return -1;
  // Only -1 means untextured; any other number must be a live image handle or the call fails
  // before drawing.
  const int texture = image == -1 ? -1 : BackendTexture(image);
  if (image != -1 && texture < 0) return -1;
  gRender3D->DrawTriangles(vertices, triangleCount, texture, transFlag != 0, true, g3D, CurrentView(),
                           CurrentDrawState());
  return 0;
}

int DrawBillboard3D(float x, float y, float z, float centerX, float centerY, float size, float angle, int image,
                    int transFlag) {
  // Either an image or a render target can be drawn, and the aspect comes from the entry's size.
  HandleEntry* entry = FindHandle(image, HandleKind::Image);
  if (!entry) entry = FindHandle(image, HandleKind::RenderTarget);
  if (!entry || entry->width <= 0 || entry->height <= 0) return -1;
  // The picture lies in the camera's own x-y plane: its rows give the
  // camera's right and up in the world.
  const Matrix4 view = CameraViewMatrix(0, 0, 0, g3D.pitch, g3D.yaw, g3D.roll);
  // Column 0 of the view is row 0 of the camera's turn, that is, the camera's right in world
  // coordinates; column 1 likewise gives up.
  const float right[3] = {view.m[0], view.m[4], view.m[8]};
  const float up[3] = {view.m[1], view.m[5], view.m[9]};
  // Height keeps the image's proportions, e.g. size 2 on a 64x32 image gives height 1.
  const float width = size, height = size * static_cast<float>(entry->height) / static_cast<float>(entry->width);
  // Corners top-left, top-right, bottom-right, bottom-left, turned clockwise
  // on the screen by `angle` about the centre point.
  const float cornerX[4] = {-centerX * width, (1 - centerX) * width, (1 - centerX) * width, -centerX * width};
  const float cornerY[4] = {centerY * height, centerY * height, -(1 - centerY) * height, -(1 - centerY) * height};
  const float cornerU[4] = {0, 1, 1, 0}, cornerV[4] = {0, 0, 1, 1};
  const float c = std::cos(angle), s = std::sin(angle);
  KitVertex3D corners[4];
  for (int i = 0; i < 4; ++i) {
    // Turns each corner by angle; with y up, the point (1, 0) goes to (cos, -sin), which is
    // clockwise on the screen.
    const float dx = cornerX[i] * c + cornerY[i] * s, dy = -cornerX[i] * s + cornerY[i] * c;
    // Each corner gets the normal (0, 0, -1), a white diffuse colour, a black specular colour and
    // the corner's texture coordinates.
    corners[i] = KitVertex3D{x + right[0] * dx + up[0] * dy,
                             y + right[1] * dx + up[1] * dy,
                             z + right[2] * dx + up[2] * dy,
                             0,
                             0,
                             -1,
                             {255, 255, 255, 255},
                             {0, 0, 0, 0},
                             cornerU[i],
                             cornerV[i],
                             0,
                             0};
  }
  // The quad splits into triangles 0-1-2 and 0-2-3, both clockwise on the screen, which the header
  // makes front-facing, so back culling keeps them.
  const KitVertex3D triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
  gRender3D->DrawTriangles(triangles, 2, entry->backendId, transFlag != 0, false, g3D, CurrentView(),
                           CurrentDrawState());
  return 0;
}

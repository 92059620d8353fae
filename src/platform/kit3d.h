// The kit's 3D operations: models, the camera, fog, the default light,
// global depth and culling state, and free triangles and billboards.
//
// The world is left-handed, as the game's models are built: x right, y up,
// z away from a camera that looks along +z with no turn. Front faces wind
// clockwise as seen on the screen. Angles are radians.
//
// 3D state is global and stays until changed, like the 2D draw state. A 3D
// draw lands on the current draw target, inside its clip rectangle, on top of
// the 2D drawn before it; the target's depth buffer is cleared by ClearScreen.
// A model handle of -1 (a failed load) is accepted everywhere and does nothing.
#pragma once

#include <cstdint>

// ---- constants --------------------------------------------------------------
constexpr int CULL_NONE = 0;
constexpr int CULL_BACK = 1;   // drops faces that wind counter-clockwise on the screen
constexpr int CULL_FRONT = 2;  // drops faces that wind clockwise

// SetModelMaterialBlendMode: a material's own blend.
constexpr int MATERIAL_BLEND_NORMAL = 0;  // follows the global blend mode
constexpr int MATERIAL_BLEND_ALPHA = 1;
constexpr int MATERIAL_BLEND_ADD = 2;

// SetTextureAddressMode: how free triangles and billboards sample outside 0..1.
constexpr int TEXTURE_ADDRESS_WRAP = 1;
constexpr int TEXTURE_ADDRESS_MIRROR = 2;
constexpr int TEXTURE_ADDRESS_CLAMP = 3;

struct ColorF {
  float r, g, b, a;
};

// One vertex of DrawTriangles3D, in the kit's 3D vertex layout (48 bytes).
// su and sv are a second texture coordinate that the kit does not use.
struct KitVertex3D {
  float x, y, z;
  float nx, ny, nz;
  uint8_t diffuse[4];   // r, g, b, a
  uint8_t specular[4];  // r, g, b, a
  float u, v;
  float su, sv;
};

// ---- models -------------------------------------------------------------------
// Loads a DirectX .x model (text or binary) through the game's file routing;
// its textures are read from the model's folder. -1 on failure.
int LoadModelFile(const wchar_t* path);
// Draws the model with its own settings under the global 3D and blend state.
int DrawModel(int model);
int SetModelPosition(int model, float x, float y, float z);
// Turns about x, then y, then z. Replaces an orientation set by SetModelAxes.
int SetModelRotation(int model, float x, float y, float z);
// Orients the model so that its z axis points along (zx, zy, zz) and its y axis
// toward (yx, yy, yz) (made square to z), then turns it by `twist` about its
// z axis. Replaces a rotation set by SetModelRotation.
int SetModelAxes(int model, float zx, float zy, float zz, float yx, float yy, float yz, float twist);
int SetModelScale(int model, float sx, float sy, float sz);
// 0 invisible .. 1 as the materials give.
int SetModelOpacity(int model, float opacity);
int SetModelMaterialBlendMode(int model, int material, int mode);
int SetModelMaterialColors(int model, int material, ColorF diffuse, ColorF ambient);
// Per-model switches, applied on top of the global ones: a model is depth
// tested only when both say so, and writes depth only when both say so.
int SetModelDepthTest(int model, int flag);
int SetModelDepthWrite(int model, int flag);
// Texture coordinates of the model's texture `texture` become
// turn(uv * scale, rotation) + translation.
int SetModelTextureTransform(int model, int texture, float translateU, float translateV, float scaleU, float scaleV,
                             float rotation);
// The number of materials of a model (0 for -1 or an unknown handle).
int GetModelMaterialCount(int model);

// ---- camera -------------------------------------------------------------------
// Pitch above 0 looks down, yaw above 0 turns right, roll turns the picture.
int SetCameraPose(float x, float y, float z, float pitch, float yaw, float roll);
// Vertical field of view.
int SetPerspectiveFov(float fov);
// Width over height of one pixel.
int SetCameraPixelAspect(float aspect);
int SetCameraClipRange(float nearDistance, float farDistance);

// ---- fog and light -------------------------------------------------------------
int SetFogEnabled(int flag);
int SetFogColorRgb(int r, int g, int b);
// Linear in the depth seen from the camera: clear before start, all fog at end.
int SetFogRange(float start, float end);
int SetLightingEnabled(int flag);
// The default light is directional; the direction is where it shines to.
int SetLightDirection(float x, float y, float z);
int SetLightColors(ColorF diffuse, ColorF specular, ColorF ambient);

// ---- global state ----------------------------------------------------------------
int SetDepthTest(int flag);
int SetDepthWrite(int flag);
int SetCullMode(int mode);
int SetTextureAddressMode(int mode);

// ---- free drawing ------------------------------------------------------------------
// Triangles of `vertices` (3 per triangle), lit when lighting is on, coloured by
// their diffuse colour, textured with an image handle (-1: none), under the
// global blend mode and brightness. transFlag turns the colour key on.
int DrawTriangles3D(const KitVertex3D* vertices, int triangleCount, int image, int transFlag);
// An image facing the camera at (x, y, z): `size` wide in world units (its
// height in proportion), the point (centerX, centerY) of the image (0..1 of
// its size) on the position, turned by `angle` in the picture plane.
int DrawBillboard3D(float x, float y, float z, float centerX, float centerY, float size, float angle, int image,
                    int transFlag);

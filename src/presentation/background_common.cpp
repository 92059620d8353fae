// The drawing steps every stage background shares: the clear colour, the 3D
// set-up with fog, projection and camera, the reset after the 3D, and the
// darken overlay the configuration can ask for.
#include "presentation/background_common.h"

#include <cmath>

#include "app/config.h"
#include "platform/kit.h"
#include "platform/kit3d.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kFieldOfView = 0.785398f;
constexpr int kDarkenAlpha = 96;
}  // namespace

float BackgroundRollSway(int32_t stageFrame) {
  return 0.2f * std::sin(kTwoPi * static_cast<float>(stageFrame % 1000) / 1000.0f);
}

void BeginBackgroundScene(const BackgroundScene& scene) {
  DrawRectangle(0, 0, 800, 600, MakeColorCode(scene.clearR, scene.clearG, scene.clearB), 1);
  SetDepthTest(scene.depthTest);
  SetDepthWrite(scene.depthWrite);
  SetCullMode(scene.cullMode);
  if (scene.lighting >= 0) SetLightingEnabled(scene.lighting);
  SetFogEnabled(1);
  SetFogColorRgb(scene.fogR, scene.fogG, scene.fogB);
  SetFogRange(scene.fogStart, scene.fogEnd);
  SetPerspectiveFov(kFieldOfView);
  SetCameraPixelAspect(1);
  SetCameraClipRange(1, scene.farDistance);
  SetCameraPose(scene.cameraX, scene.cameraY, scene.cameraZ, scene.cameraPitch, 0, scene.cameraRoll);
}

void EndBackground3D() {
  SetDepthTest(0);
  SetDepthWrite(0);
  SetCullMode(CULL_NONE);
}

void DrawBackgroundDarkening() {
  if (gConfig.darkenBackground != 1) return;
  SetBlendMode(BLEND_ALPHA, kDarkenAlpha);
  DrawRectangle(0, 0, 800, 600, MakeColorCode(0, 0, 0), 1);
  SetBlendMode(BLEND_NONE, 255);
}

void ReleaseBackgroundModel(int* model) {
  if (*model != -1) DeleteHandle(*model);
  *model = -1;
}

// The test stage's background: a forest tile 100 units long, drawn twice
// and scrolled one unit per game step, so the two copies always meet.
#include "play/run_state.h"
#include "platform/kit.h"
#include "platform/kit3d.h"
#include "presentation/background_stages.h"

int gTestStageForestModel = -1;

namespace {
constexpr int kForestLength = 100;
}  // namespace

void TestStageLoadBackground() { gTestStageForestModel = LoadModelFile(L".\\model\\3D\\forest.x"); }

void TestStageFreeBackground() { ReleaseBackgroundModel(&gTestStageForestModel); }

void TestStageDrawBackground() {
  const int32_t t = gStageFrame;
  BackgroundScene scene{};
  scene.clearR = 0;
  scene.clearG = 32;
  scene.clearB = 64;
  scene.depthTest = 1;
  scene.depthWrite = 1;
  scene.cullMode = CULL_BACK;
  scene.lighting = -1;
  scene.fogR = 0;
  scene.fogG = 32;
  scene.fogB = 64;
  scene.fogStart = 50;
  scene.fogEnd = 120;
  scene.farDistance = 1000;
  scene.cameraX = 0;
  scene.cameraY = 75;
  scene.cameraZ = -50;
  scene.cameraPitch = 1.0f;
  scene.cameraRoll = BackgroundRollSway(t);
  BeginBackgroundScene(scene);
  const float offset = static_cast<float>(t % kForestLength);
  SetModelPosition(gTestStageForestModel, 0, 0, -offset);
  DrawModel(gTestStageForestModel);
  SetModelPosition(gTestStageForestModel, 0, 0, kForestLength - offset);
  DrawModel(gTestStageForestModel);
  EndBackground3D();
}

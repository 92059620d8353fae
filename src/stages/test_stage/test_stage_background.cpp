// The test stage's background: a forest tile 100 units long, drawn twice
// and scrolled one unit per game step, so the two copies always meet.
#include "stages/test_stage/test_stage_background.h"

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "play/run_state.h"
#include "presentation/background_common.h"

TestStageBackground gTestStageBackground;

namespace {
constexpr int kForestLength = 100;
}  // namespace

void TestStageLoadBackground() {
  gTestStageBackground = TestStageBackground{};
  gTestStageBackground.forestModel = LoadModelFile(L".\\model\\3D\\forest.x");
}

void TestStageFreeBackground() { ReleaseBackgroundModel(&gTestStageBackground.forestModel); }

void TestStageDrawBackground() {
  const int32_t t = gStage.stageFrame;
  const BackgroundScene scene = {
      0,    32, 64,                                      // clear colour
      1,    1,  CULL_BACK, -1,                           // depth test, depth write, culling; lighting left as it is
      0,    32, 64,        50,   120,                    // fog colour, start, end
      1000,                                              // far distance
      0,    75, -50,       1.0f, BackgroundRollSway(t),  // camera position, pitch, roll
  };
  BeginBackgroundScene(scene);
  const float offset = static_cast<float>(t % kForestLength);
  const int forest = gTestStageBackground.forestModel;
  SetModelPosition(forest, 0, 0, -offset);
  DrawModel(forest);
  SetModelPosition(forest, 0, 0, kForestLength - offset);
  DrawModel(forest);
  EndBackground3D();
}

// Stage 1's background: a country road between rows of trees, seen from
// high above. The depth test stays off throughout: the drawing order alone
// (road, low trees, shades, trees) decides what covers what.
#include "stages/stage1/stage1_background.h"

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "play/run_state.h"
#include "presentation/background_common.h"

Stage1Background gStage1Background;

namespace {

constexpr float kQuarterTurn = 0.785398f;  // pi / 4
constexpr int kRowCount = 8;

// Both sides of the road at one depth: right, then left.
void DrawPair(int model, float x, float y, float z) {
  SetModelPosition(model, x, y, z);
  DrawModel(model);
  SetModelPosition(model, -x, y, z);
  DrawModel(model);
}

void DrawRoad(int model, float k) {
  const float tiles[5] = {-k, 200 - k, -k - 200, 400 - k, -k - 400};
  for (float z : tiles) {
    SetModelPosition(model, 0, 0, z);
    DrawModel(model);
  }
}

}  // namespace

void Stage1LoadBackground() {
  gStage1Background = Stage1Background{};
  Stage1BackgroundModels& m = gStage1Background.models;
  m.road = LoadModelFile(L".\\model\\3D\\load.x");
  m.tree = LoadModelFile(L".\\model\\3D\\tree.x");
  m.lowTree = LoadModelFile(L".\\model\\3D\\lowtree.x");
  m.treeShade = LoadModelFile(L".\\model\\3D\\tree_shade.x");
}

void Stage1FreeBackground() {
  Stage1BackgroundModels& m = gStage1Background.models;
  ReleaseBackgroundModel(&m.road);
  ReleaseBackgroundModel(&m.tree);
  ReleaseBackgroundModel(&m.lowTree);
  ReleaseBackgroundModel(&m.treeShade);
}

void Stage1DrawBackground() {
  const Stage1BackgroundModels& m = gStage1Background.models;
  const int32_t t = gStage.stageFrame;
  // The road moves 4 units per step and repeats every 50 steps.
  const float k = static_cast<float>(4 * (t % 50));
  const BackgroundScene scene = {
      0,    32,  64,                                       // clear colour
      0,    0,   CULL_BACK, 0,                             // depth test, depth write, culling, lighting
      235,  250, 255,       550,   900,                    // fog colour, start, end
      1000,                                                // far distance
      0,    450, -550,      0.95f, BackgroundRollSway(t),  // camera position, pitch, roll
  };
  BeginBackgroundScene(scene);
  SetCullMode(CULL_NONE);
  DrawRoad(m.road, k);

  SetDepthTest(0);
  SetDepthWrite(0);
  for (int i = 0; i < kRowCount; ++i) DrawPair(m.lowTree, 180, 15, 300 - k - 100 * i);

  SetModelOpacity(m.treeShade, 0.75f);
  SetModelDepthTest(m.treeShade, 0);
  for (int i = 0; i < kRowCount; ++i) DrawPair(m.treeShade, 200, 0, 300 - k - 100 * i);

  SetModelDepthTest(m.tree, 0);
  SetModelRotation(m.tree, 0, kQuarterTurn, 0);
  for (int i = 0; i < kRowCount; ++i) DrawPair(m.tree, 200, 0, 200 - k - 100 * i);

  EndBackground3D();
  DrawBackgroundDarkening();
}

// Stage 2's background: a promenade of paved blocks lined with flowers and
// trees, scrolling toward the camera. Once the boss fight begins every
// fourth new block is a round plaza with a pool, and the camera starts to
// sway.
#include "stages/stage2/stage2_background.h"

#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "play/run_state.h"
#include "presentation/background_common.h"

// Keeps a promenade scrolling toward the camera. Each update moves every block, flower and tree 2
// units nearer and drops those at z -700 or nearer. Every 300 units of distance a new block is
// appended at z 500, and its flowers and trees are laid at once. The load resets the state and
// lays four blocks; the free releases the model handles and empties the lists. Drawing runs
// blocks, then flowers with depth off, then trees, in one background scene whose roll sway is
// scaled by swayFactor.
Stage2Background gStage2Background;
Stage2BackgroundAcrossPlays gStage2BackgroundAcrossPlays;

namespace {

// These match the kind field of PromenadeBlock. A plaza is only appended once plazaCue is 1.
constexpr int kPromenade = 1;
constexpr int kPlaza = 0;
constexpr float kScrollPerStep = 2.0f;
constexpr float kGoneAtZ = -700.0f;
constexpr float kNewBlockZ = 500.0f;
// At 2 units per update a new block comes every 150 updates. By then the previous new block has
// moved from 500 to 200, so the 300 spacing of the first four blocks is kept.
constexpr int kBlockLength = 300;

// The kinds cycle across blocks and across plays of the stage: the counter is never reset.
void FlowerPair(float x, float z) {
  int32_t& counter = gStage2BackgroundAcrossPlays.flowerCounter;
  // The counter is raised before the mod, so the first pair after start-up is kind 1, then kinds
  // 2, 0, 1 and so on.
  counter += 1;
  const int32_t kind = counter % 3;
  gStage2Background.flowers.push_back({kind, x, z});
  gStage2Background.flowers.push_back({kind, -x, z});
}

// A tree jittered around (x, z): the x draw first.
void JitteredTree(float x, float z) {
  // These are separate statements so that x takes the first random value and z the second. Inside
  // one expression, C++ would leave the order of the two calls unspecified.
  const float dx = static_cast<float>(RandomInt(40) - 20);
  const float dz = static_cast<float>(RandomInt(20) - 10);
  gStage2Background.trees.push_back({x + dx, z + dz});
}

void SpawnPromenade(float z) {
  // Eight flower pairs at x ±100, from z-150 to z+112.5 in steps of 37.5. Six tree pairs at x
  // ±175, from z-150 to z+100 in steps of 50.
  for (int i = 0; i < 8; ++i) FlowerPair(100.0f, z - 150.0f + 37.5f * static_cast<float>(i));
  for (int i = 0; i < 6; ++i) {
    const float base = z - 150.0f + 50.0f * static_cast<float>(i);
    JitteredTree(175.0f, base);
    JitteredTree(-175.0f, base);
  }
}

// Half circles of flowers of radius 120 around the pool on each side.
void SpawnPlaza(float z) {
  FlowerPair(100.0f, z - 150.0f);
  for (int i = 0; i < 12; ++i) {
    // a runs from 0 to 11 pi / 12. At i = 0 the pair sits at (±100, z-120) and at i = 6 at (±220,
    // z), so each half circle is centred on (±100, z) and bulges outward.
    const double a = static_cast<double>(i) / 12.0 * 3.14159265358979;
    FlowerPair(100.0f + 120.0f * static_cast<float>(std::sin(a)), z - 120.0f * static_cast<float>(std::cos(a)));
  }
}

void AppendBlock(int32_t kind, float z) {
  gStage2Background.blocks.push_back({kind, z});
  // The new block's flowers and trees are laid right away, from the copy now at the back of the
  // list.
  SpawnPromenadeBlock(gStage2Background.blocks.back());
}

template <typename T>
void ScrollAndDrop(std::vector<T>* list) {
  for (T& item : *list) item.z -= kScrollPerStep;
  // Erase-remove keeps the survivors in order, so the blocks stay oldest first.
  list->erase(std::remove_if(list->begin(), list->end(), [](const T& item) { return item.z <= kGoneAtZ; }),
              list->end());
}

void EmptyLists() {
  Stage2Background& bg = gStage2Background;
  bg.blocks.clear();
  bg.flowers.clear();
  bg.trees.clear();
}

void DrawAt(int model, float x, float y, float z) {
  SetModelPosition(model, x, y, z);
  DrawModel(model);
}

void DrawBlocks(const Stage2BackgroundModels& m) {
  for (const PromenadeBlock& block : gStage2Background.blocks) {
    if (block.kind != kPlaza) {
      DrawAt(m.promenade, 0.0f, 0.0f, block.z);
      continue;
    }
    DrawAt(m.plaza, 0.0f, 0.0f, block.z);
    // Fog is off only while the additive water is drawn.
    SetFogEnabled(0);
    DrawAt(m.water, 0.0f, 0.0f, block.z);
    SetFogEnabled(1);
  }
}

void DrawFlowers(const Stage2BackgroundModels& m) {
  const std::vector<PromenadeFlower>& flowers = gStage2Background.flowers;
  // Later entries mostly lie farther away, so walking backwards draws roughly far to near. With
  // depth test and write off, this order alone decides which flower covers which.
  for (auto it = flowers.rbegin(); it != flowers.rend(); ++it) {
    // The clamp keeps a kind outside 0..2 from indexing past the three flower models.
    const int model = m.flowers[std::clamp(it->kind, 0, 2)];
    SetModelDepthTest(model, 0);
    SetModelDepthWrite(model, 0);
    SetModelScale(model, 0.75f, 0.75f, 0.75f);
    DrawAt(model, it->x, 15.0f, it->z);
  }
}

// The trees face the path: turned by -5 pi / 4 on the right, -pi / 4 on the left.
void DrawTrees(const Stage2BackgroundModels& m) {
  const std::vector<PromenadeTree>& trees = gStage2Background.trees;
  for (auto it = trees.rbegin(); it != trees.rend(); ++it) {
    SetModelRotation(m.tree, 0.0f, it->x > 0.0f ? -3.92699082f : -0.785398163f, 0.0f);
    DrawAt(m.tree, it->x, 15.0f, it->z);
  }
}

}  // namespace

void SpawnPromenadeBlock(const PromenadeBlock& block) {
  if (block.kind == kPromenade) SpawnPromenade(block.z);
  if (block.kind == kPlaza) SpawnPlaza(block.z);
}

void Stage2LoadBackground() {
  gStage2Background = Stage2Background{};
  // The blocks are laid before the models load, because laying them only fills the lists. It also
  // advances the flower counter that is kept across plays.
  for (float z : {-400.0f, -100.0f, 200.0f, 500.0f}) AppendBlock(kPromenade, z);
  Stage2BackgroundModels& m = gStage2Background.models;
  m.plaza = LoadModelFile(L".\\model\\3D\\promenadeA.x");
  m.promenade = LoadModelFile(L".\\model\\3D\\promenadeB.x");
  m.tree = LoadModelFile(L".\\model\\3D\\tree.x");
  m.flowers[0] = LoadModelFile(L".\\model\\3D\\flowerA.x");
  m.flowers[1] = LoadModelFile(L".\\model\\3D\\flowerB.x");
  m.flowers[2] = LoadModelFile(L".\\model\\3D\\flowerC.x");
  m.water = LoadModelFile(L".\\model\\3D\\water.x");
  SetModelMaterialBlendMode(m.water, 0, BLEND_ADD);
}

void Stage2FreeBackground() {
  Stage2BackgroundModels& m = gStage2Background.models;
  ReleaseBackgroundModel(&m.plaza);
  ReleaseBackgroundModel(&m.promenade);
  ReleaseBackgroundModel(&m.tree);
  for (int& flower : m.flowers) ReleaseBackgroundModel(&flower);
  ReleaseBackgroundModel(&m.water);
  EmptyLists();
}

void Stage2UpdateBackground() {
  Stage2Background& bg = gStage2Background;
  ScrollAndDrop(&bg.blocks);
  ScrollAndDrop(&bg.flowers);
  ScrollAndDrop(&bg.trees);
  // Once the cue is set, the factor grows 0.001 per update and reaches 1 after 1000 updates.
  if (bg.plazaCue == 1) bg.swayFactor = std::min(bg.swayFactor + 0.001f, 1.0f);
  bg.distance += 2;
  if (bg.distance % kBlockLength == 0) {
    const int n = bg.distance / kBlockLength;
    // n counts 300-unit steps since load. With the cue set, steps 1, 5, 9 and so on are plazas;
    // for example, distance 1500 gives n = 5, which is a plaza.
    AppendBlock(n % 4 == 1 && bg.plazaCue == 1 ? kPlaza : kPromenade, kNewBlockZ);
  }
  float& waterScroll = gStage2BackgroundAcrossPlays.waterScroll;
  // Never reset, so the water texture keeps moving on from the last play.
  waterScroll += 0.025f;
  SetModelTextureTransform(bg.models.water, 0, 0.0f, -waterScroll, 1.0f, 1.0f, 0.0f);
}

void Stage2DrawBackground() {
  const Stage2BackgroundModels& m = gStage2Background.models;
  // The roll stays zero until plazaCue starts raising swayFactor.
  const float roll = BackgroundRollSway(gStage.stageFrame) * gStage2Background.swayFactor;
  const BackgroundScene scene = {
      0,    32,  64,                      // clear colour
      0,    0,   CULL_BACK, 0,            // depth test, depth write, culling, lighting
      235,  250, 255,       550,   900,   // fog colour, start, end
      1000,                               // far distance
      0,    450, -550,      0.95f, roll,  // camera position, pitch, roll
  };
  BeginBackgroundScene(scene);
  SetCullMode(CULL_NONE);
  DrawBlocks(m);
  SetDepthTest(0);
  SetDepthWrite(0);
  DrawFlowers(m);
  SetDepthTest(1);
  SetDepthWrite(1);
  DrawTrees(m);
  EndBackground3D();
  DrawBackgroundDarkening();
}

// The backgrounds of the single stages, the functions the background tables
// hold, and the drawing steps every stage's draw shares.
#pragma once

#include <cstdint>
#include <vector>

// ---- test stage: a forest tile scrolling toward the camera -----------------------
extern int gTestStageForestModel;
void TestStageLoadBackground();
void TestStageFreeBackground();
void TestStageDrawBackground();

// ---- stage 1: a country road lined with trees -------------------------------------
struct Stage1BackgroundModels {
  int road;
  int tree;
  int lowTree;
  int treeShade;
};
extern Stage1BackgroundModels gStage1BackgroundModels;
void Stage1LoadBackground();
void Stage1FreeBackground();
void Stage1DrawBackground();

// ---- stage 2: a promenade of paved blocks with flowers and trees ------------------

struct PromenadeBlock {
  int32_t kind;   // 0 plaza with water, 1 promenade
  float z;
};
struct PromenadeFlower {
  int32_t kind;   // 0, 1, 2: the three flower models
  float x;
  float z;
};
struct PromenadeTree {
  float x;
  float z;
};
struct Stage2BackgroundModels {
  int plaza;
  int promenade;
  int tree;
  int flowers[3];
  int water;
};
extern Stage2BackgroundModels gStage2BackgroundModels;
extern int32_t gStage2Distance;
extern float gStage2SwayFactor;
extern std::vector<PromenadeBlock> gStage2Blocks;
extern std::vector<PromenadeFlower> gStage2Flowers;
extern std::vector<PromenadeTree> gStage2Trees;
extern int32_t gStage2FlowerCounter;
extern float gStage2WaterScroll;
// Appends the flowers and trees of one block to the lists.
void SpawnPromenadeBlock(const PromenadeBlock& block);
void Stage2LoadBackground();
void Stage2FreeBackground();
void Stage2UpdateBackground();
void Stage2DrawBackground();

// ---- shared drawing steps -------------------------------------------------------------
// The camera's roll sway: 0.2 * sin(2 pi (frame mod 1000) / 1000).
float BackgroundRollSway(int32_t stageFrame);

struct BackgroundScene {
  int clearR, clearG, clearB;     // fills (0, 0)-(800, 600) first
  int depthTest, depthWrite, cullMode;
  int lighting;                   // -1 leaves the lighting as it is
  int fogR, fogG, fogB;
  float fogStart, fogEnd;
  float farDistance;
  float cameraX, cameraY, cameraZ, cameraPitch, cameraRoll;
};
// Steps 1 to 4 of every stage's draw: clear colour, depth, culling and
// lighting, fog, projection and camera.
void BeginBackgroundScene(const BackgroundScene& scene);
// Depth test, depth write and culling off.
void EndBackground3D();
// The darken overlay: black at alpha 96 when the configuration asks for it.
void DrawBackgroundDarkening();

// Releases a model handle and leaves -1 in its place.
void ReleaseBackgroundModel(int* model);

// Stage 2's background, a promenade of paved blocks with flowers and trees:
// the steps its record holds (stage2_definition.cpp) and the cue its content
// sets.
#pragma once

#include <cstdint>
#include <vector>

struct PromenadeBlock {
  int32_t kind;  // 0 plaza with water, 1 promenade
  float z;
};
struct PromenadeFlower {
  int32_t kind;  // 0, 1, 2: the three flower models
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

// ---- cues: written only by the stage's content, read only by its background

// 1 once the stage-2 boss fight began: every fourth new block is a plaza.
extern int32_t gStage2PlazaCue;

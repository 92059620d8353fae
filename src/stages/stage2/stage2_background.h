// Stage 2's background, a promenade of paved blocks with flowers and trees:
// its state, with the cue its content sets, and the steps its record holds
// (stage2_definition.cpp).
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
  int plaza = -1;
  int promenade = -1;
  int tree = -1;
  int flowers[3] = {-1, -1, -1};
  int water = -1;
};
// What the background holds from its load to its free, its model handles
// included: the load starts it afresh (the values below are the ones each
// play of the stage begins with), lays the first four blocks and fills the
// handles; the free releases them.
struct Stage2Background {
  Stage2BackgroundModels models;
  int32_t distance = 0;                // units scrolled since load; +2 per game step
  float swayFactor = 0.0f;             // 0 .. 1 factor on the camera's roll sway
  std::vector<PromenadeBlock> blocks;  // oldest (nearest) first
  std::vector<PromenadeFlower> flowers;
  std::vector<PromenadeTree> trees;

  // ---- cue: written only by the stage's content, read only by the background

  // 1 once the stage-2 boss fight began: every fourth new block is a plaza.
  int32_t plazaCue = 0;
};
extern Stage2Background gStage2Background;
// Kept from start-up to shutdown: no load resets them, so the flower kinds
// cycle across blocks and across plays of the stage, and the water's
// texture goes on from where the last play left it.
struct Stage2BackgroundAcrossPlays {
  int32_t flowerCounter = 0;  // flower pairs made; a pair's kind is this mod 3
  float waterScroll = 0.0f;   // texture offset of the water
};
extern Stage2BackgroundAcrossPlays gStage2BackgroundAcrossPlays;
// Appends the flowers and trees of one block to the lists.
void SpawnPromenadeBlock(const PromenadeBlock& block);
void Stage2LoadBackground();
void Stage2FreeBackground();
void Stage2UpdateBackground();
void Stage2DrawBackground();

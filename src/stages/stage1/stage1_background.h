// Stage 1's background, a country road lined with trees: the steps its
// record holds (stage1_definition.cpp).
#pragma once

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

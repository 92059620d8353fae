// Stage 1's background, a country road lined with trees: the steps its
// record holds (stage1_definition.cpp).
#pragma once

struct Stage1BackgroundModels {
  int road = -1;
  int tree = -1;
  int lowTree = -1;
  int treeShade = -1;
};
// What the background holds from its load to its free, its model handles
// included: the load starts it afresh and fills the handles, the free
// releases them. The road is timed by the stage frame, so the handles are
// all there is.
struct Stage1Background {
  Stage1BackgroundModels models;
};
extern Stage1Background gStage1Background;
void Stage1LoadBackground();
void Stage1FreeBackground();
void Stage1DrawBackground();

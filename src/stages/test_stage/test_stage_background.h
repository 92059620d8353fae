// The test stage's background, a forest tile scrolling toward the camera:
// the steps its record holds (test_stage_definition.cpp).
#pragma once

// What the background holds from its load to its free, its model handle
// included: the load starts it afresh and fills the handle, the free
// releases it. The scroll is timed by the stage frame, so the handle is all
// there is.
struct TestStageBackground {
  int forestModel = -1;
};
extern TestStageBackground gTestStageBackground;
void TestStageLoadBackground();
void TestStageFreeBackground();
void TestStageDrawBackground();

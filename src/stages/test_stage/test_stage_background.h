// The test stage's background, a forest tile scrolling toward the camera:
// the steps its record holds (test_stage_definition.cpp).
#pragma once

extern int gTestStageForestModel;
void TestStageLoadBackground();
void TestStageFreeBackground();
void TestStageDrawBackground();

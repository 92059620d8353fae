// The test stage: a short course of a few enemies that exercises the play
// field; the steps its record holds (test_stage_definition.cpp).
#pragma once

#include "play/enemies.h"

int TestStageSpawnEnemy(int code);
bool TestStageUpdateEnemy(Enemy* enemy);
void TestStageDrawEnemy(Enemy* enemy);
bool TestStageDestroyEnemy(Enemy* enemy, DestroyCause cause);
bool TestStageTimeline();

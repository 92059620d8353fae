// The test stage's weapons: its missile steps and its beam (code 10), which
// stage 1, firing none, shares. Its one bullet pattern flies straight and
// lives with the bullet pool (play/enemy_bullets.h).
#pragma once

#include <cstdint>

#include "app/maths.h"

struct Enemy;
struct Missile;
struct Laser;

// Missiles (test_stage_missiles.cpp).
void TestStageSpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);
bool TestStageUpdateMissile(Missile* missile);
void TestStageDrawMissile(Missile* missile);
bool TestStageDestroyMissile(Missile* missile, int playerIndex);

// Lasers (test_stage_lasers.cpp).
bool TestStageUpdateLaser(Laser* laser);
void TestStageDrawLaser(Laser* laser);

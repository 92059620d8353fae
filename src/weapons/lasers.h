// Lasers: beams fired by enemies whose harm is a row of hit zones pushed on
// every active frame; one pool moved and drawn through per-stage tables.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "app/maths.h"

struct Enemy;

struct Laser {
  int32_t code;
  int32_t ownerId;
  int32_t age;
  Point pos;
  float angle;
};

constexpr int LASER_STAGE_COUNT = 6;
constexpr int LASER_IMAGE_SETS = 10;

extern std::list<Laser> gLasers;

using LaserSpawnFunction = void (*)(int32_t code, Point position, float angle, const Enemy* owner);
using LaserUpdateFunction = bool (*)(Laser* laser);
using LaserDrawFunction = void (*)(Laser* laser);

extern LaserSpawnFunction gLaserSpawnTable[LASER_STAGE_COUNT];
extern LaserUpdateFunction gLaserUpdateTable[LASER_STAGE_COUNT];
extern LaserDrawFunction gLaserDrawTable[LASER_STAGE_COUNT];

using LaserImageSet = std::array<std::vector<int>, LASER_IMAGE_SETS>;
extern LaserImageSet gLaserImages;

void InitLaserTables();
void LoadLaserImages(LaserImageSet* images, int stage);
void FreeLaserImages(LaserImageSet* images);
// Appends {code, owner id, age 0, position, angle}.
void SpawnLaser(int32_t code, Point position, float angle, const Enemy* owner);
void UpdateLasers();

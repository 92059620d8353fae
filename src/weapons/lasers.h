// Lasers: beams fired by enemies. A beam shows a warning line first; its harm
// is a row of hit zones pushed anew on every active frame. They cannot be shot
// and pay nothing. One pool, moved and drawn through the current stage's
// record (play/stage_definition.h).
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

constexpr int LASER_IMAGE_SETS = 10;
constexpr int LASER_WARNING_FRAMES = 50;  // a beam harms from this age on

extern std::list<Laser> gLasers;

using LaserImageSet = std::array<std::vector<int>, LASER_IMAGE_SETS>;
extern LaserImageSet gLaserImages;

void LoadLaserImages(LaserImageSet* images, int stage);
void FreeLaserImages(LaserImageSet* images);
// Appends {code, owner id, age 0, position, angle}.
void SpawnLaser(int32_t code, Point position, float angle, const Enemy* owner);
void UpdateLasers();

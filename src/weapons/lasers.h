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

// The test stage's beam (code 10); stage 1 fires none and shares these.
bool TestStageUpdateLaser(Laser* laser);
void TestStageDrawLaser(Laser* laser);
// Stage 2: the owner-following beam 2200.
bool Stage2UpdateLaser(Laser* laser);
void Stage2DrawLaser(Laser* laser);
// Stage 3: the sweeping beams 2000 and 2005 and the tether 1300.
bool Stage3UpdateLaser(Laser* laser);
void Stage3DrawLaser(Laser* laser);
// Stage 4: the beams 200 and 3000 and the rings of zones 2300 and 2301.
bool Stage4UpdateLaser(Laser* laser);
void Stage4DrawLaser(Laser* laser);
// Stage 5: the growing beams 2000 and 400, the flash 2800 and the swinging
// beams 2300 to 2303 and 2400 to 2403.
bool Stage5UpdateLaser(Laser* laser);
void Stage5DrawLaser(Laser* laser);

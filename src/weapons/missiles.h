// Shootable missiles: the enemies' projectiles with hit points, one pool
// moved, drawn and destroyed through four per-stage tables.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "app/maths.h"

struct Enemy;

struct Missile {
  int32_t type;          // 1..15: row of gMissileTypes and picture vector
  int32_t patternId;
  int32_t phase;
  int32_t ownerId;
  int32_t age;
  int32_t phaseFrames;
  int32_t hp;
  uint8_t hittable;
  HitShape playerShape;
  HitShape shotShape;
  Point pos;
  Point origin;
  float displayAngle;
  float moveAngle;
  float speed;
  float auxValue;
  float alpha;
  float scale;
};

struct MissileType {
  int32_t hp;
  int32_t stars;
  float reserved;
  HitShape playerShape;
  HitShape shotShape;
};

constexpr int MISSILE_TYPE_COUNT = 16;
constexpr int MISSILE_STAGE_COUNT = 6;

extern std::list<Missile> gMissiles;
extern MissileType gMissileTypes[MISSILE_TYPE_COUNT];

using MissileSpawnFunction = void (*)(int32_t patternId, Point position, float angle, const Enemy* owner);
using MissileUpdateFunction = bool (*)(Missile* missile);
using MissileDrawFunction = void (*)(Missile* missile);
using MissileDestroyFunction = bool (*)(Missile* missile, int playerIndex);

extern MissileSpawnFunction gMissileSpawnTable[MISSILE_STAGE_COUNT];
extern MissileUpdateFunction gMissileUpdateTable[MISSILE_STAGE_COUNT];
extern MissileDrawFunction gMissileDrawTable[MISSILE_STAGE_COUNT];
extern MissileDestroyFunction gMissileDestroyTable[MISSILE_STAGE_COUNT];

using MissileImageSet = std::array<std::vector<int>, MISSILE_TYPE_COUNT>;
extern MissileImageSet gMissileImages;

void InitMissileTables();
void LoadMissileImages(MissileImageSet* images, int stage);
void FreeMissileImages(MissileImageSet* images);
void UpdateMissiles();
void ClearMissiles();

void TestStageSpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);

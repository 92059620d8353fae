// Shootable missiles: the enemies' projectiles with hit points, one pool
// moved, drawn and destroyed through the current stage's record
// (play/stage_definition.h). A missile shot
// down (or swept away by a field clear while hittable) pays stars and, while
// a boss is linked, damages the boss.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "app/maths.h"

struct Enemy;

struct Missile {
  int32_t type;  // row of gMissileTypes and picture vector (1..15 in stages 0-5)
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

// The missile types are numbered across every stage; each stage's record
// holds its own rows (play/stage_definition.h), and row 0 is no stage's.
// One past the highest type any stage holds: the number of picture vectors.
int MissileTypeCount();

// The row of a type, found through the stage registry, or an all-zero row
// for a type no stage holds.
const MissileType& MissileTypeRow(int type);

// The table read by row number: gMissileTypes[type] is MissileTypeRow(type).
struct MissileTypeTable {
  const MissileType& operator[](int type) const { return MissileTypeRow(type); }
};
inline constexpr MissileTypeTable gMissileTypes{};

extern std::list<Missile> gMissiles;

using MissileImageSet = std::vector<std::vector<int>>;  // MissileTypeCount() vectors
extern MissileImageSet gMissileImages;

// Empties every vector, then loads the pictures of that stage only.
void LoadMissileImages(MissileImageSet* images, int stage);
void FreeMissileImages(MissileImageSet* images);
// Once per game step: each missile through the stage's update; true ages it, false erases it.
void UpdateMissiles();
// Pays every hittable missile's reward (player 0), then empties the pool.
void ClearMissiles();
// The kill reward: a circle of stars and, during a boss link, the type's full
// hit points times the link factor off the first record with the boss id.
void RewardMissileKill(int playerIndex, const Missile* missile);
// The record a spawner builds: type row values, position, angles and speed;
// the caller appends it (stage 1 builds the mirrored feather this way).
Missile MakeMissile(int32_t type, int32_t patternId, Point position, float angle, float speed, const Enemy* owner);

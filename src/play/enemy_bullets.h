// Enemy bullets: plain records in one pool that the stages' pattern
// generators fill and their movers drive, culled at the field's edge and
// turned into stars when their owner dies, a hyper starts, the heroine is hit
// or a timeline clears the field.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/maths.h"
#include "play/pool.h"

struct Enemy;

// BulletType: shape, picture set and hit shape (0, 8 and 9 are not used).
enum BulletType : int {
  BULLET_SMALL = 1,
  BULLET_MEDIUM = 2,
  BULLET_LARGE = 3,
  BULLET_ALMOND = 4,
  BULLET_ALMOND_MEDIUM = 5,
  BULLET_HUGE = 6,
  BULLET_BAR = 7,
  BULLET_BAR_CYCLE = 10,
};
constexpr int BULLET_TYPE_COUNT = 11;  // types 0..10 index the tables

// BulletColor: the picture column, named by the letters of the picture files.
enum BulletColor : int {
  COLOR_R = 0,
  COLOR_B = 1,
  COLOR_G = 2,
  COLOR_Y = 3,
  COLOR_P = 4,
  COLOR_M = 5,
  COLOR_K = 6,
};
constexpr int BULLET_COLOR_COUNT = 7;

struct EnemyBullet {
  int32_t type;       // BulletType
  int32_t color;      // BulletColor
  int32_t ownerId;    // id of the enemy that fired it
  int32_t age;        // frames since spawn
  int32_t patternId;  // stored by the generator; the stage movers switch on it
  Point pos;
  Point origin;        // spawn position
  float displayAngle;  // drawing angle of almonds and bars; turns the bar's hit rectangle
  float moveAngle;
  int32_t spare;      // always 0
  float speed;        // pixels per frame
  int32_t behaviour;  // index into gBulletBehaviourTable
};

// A bullet mover: moves the bullet; false removes it.
using BulletBehaviour = bool (*)(EnemyBullet* bullet);

// The mover of a behaviour index: a stage's generators write the stage's
// index, so it is the mover in that stage's record (0, the test stage, flies
// straight); null for an index no stage has.
BulletBehaviour BulletBehaviourOf(int behaviour);
// The movers read by behaviour index: gBulletBehaviourTable[i] is BulletBehaviourOf(i).
struct BulletBehaviourTable {
  BulletBehaviour operator[](int behaviour) const { return BulletBehaviourOf(behaviour); }
};
inline constexpr BulletBehaviourTable gBulletBehaviourTable{};

// One hit shape per bullet type.
extern const std::array<HitShape, BULLET_TYPE_COUNT> gBulletHitShapes;

// Update and draw order is pool order. Generators append; a few patterns of
// stages 4 and 5 put theirs at the front (PushFront).
extern Pool<EnemyBullet> gEnemyBullets;

// Picture arrays by bullet type (arrays 0, 6, 8, 9, 10 stay empty).
using BulletImageSet = std::array<std::vector<int>, BULLET_TYPE_COUNT>;
extern BulletImageSet gBulletImages;

void LoadBulletImages(BulletImageSet* images);
void FreeBulletImages(BulletImageSet* images);

// Once per game step, after the player shots move.
void UpdateBullets();
// In the in-game draw, after the bullet trails: the last object layer of the field.
void DrawBullets(const BulletImageSet& images);

// Turns every bullet of the owner (every bullet for ENEMY_ID_ALL, 10) into a
// star of `kind` (StarKind). Callers pass the owner's id field.
void CancelBulletsOfOwner(const int* ownerId, int kind);
// Turns every bullet touching the circle into a big star (bars tested unturned).
void CancelBulletsInCircle(const Point* centre, float radius);
// Turns every bullet into a star of `kind` and empties the pool.
void CancelAllBullets(int kind);

// The test stage's generator: pattern 100 fires one medium red bullet.
void TestStageFireBulletPattern(int patternId, const Point* position, float angle, const Enemy* owner);
// Behaviour 0: straight flight, removed beyond x ±400 or y ±360.
bool MoveBulletStraight(EnemyBullet* bullet);

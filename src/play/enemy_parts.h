// Multi-part enemies: once per frame, after every behaviour ran, each part is
// placed from its parent - rigidly, as a hinge turning by itself, or along one
// of ten keyframed motion curves (a flapping wing, a swinging arm ...).
#pragma once

#include <cstdint>

struct Enemy;

enum PartMode : int32_t {
  PART_RIGID = 0,
  PART_OFFSET = 1,
  PART_FREE = 2,
  PART_CURVE_FIRST = 3,
  PART_CURVE_LAST = 12,
};

struct PartMotionKey {
  float time;   // fraction 0..1 of the duration
  float angle;  // added to the parent's angle
  float dx;     // offset along the part's own axes, times the scale
  float dy;
};

constexpr int PART_CURVE_MAX_KEYS = 5;

struct PartMotionCurve {
  int32_t duration;  // frames
  uint8_t loop;      // 1: the curve time wraps
  int32_t keyCount;
  PartMotionKey keys[PART_CURVE_MAX_KEYS];  // the first keyCount, in time order
};

constexpr int PART_CURVE_COUNT = 13;  // curves 3..12 are used; 0..2 are empty
extern const PartMotionCurve gPartMotionCurves[PART_CURVE_COUNT];
// Poses the record at `index` from the one at `parentIndex` (none for -1),
// then its parts, top-down.
void PoseEnemyChildren(int index, int parentIndex);
void PoseEnemyPart(Enemy* part, const Enemy* parent);

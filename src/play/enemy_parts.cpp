/*
 * Places each part of a multi-part enemy from its parent's position, angle and scale, walking
 * gEnemies down through the child id slots. The part's mode picks the pose: rigid copies the
 * parent's angle, offset keeps the part's own angle as a hinge, and curve modes 3..12 sample the
 * same-numbered curve at the part's curve time and advance that time by one frame per pose. A
 * parent is always posed before its parts, so each part reads a parent already placed this frame.
 */
#include "play/enemy_parts.h"

#include <cmath>

#include "app/maths.h"
#include "play/enemies.h"

// Curve 8 holds two keys at 0.5: the part reaches 20 at the middle and goes on from 15.
const PartMotionCurve gPartMotionCurves[PART_CURVE_COUNT] = {
    {0, 0, 0, {}},
    {0, 0, 0, {}},
    {0, 0, 0, {}},
    {100, 1, 3, {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.75f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100, 1, 3, {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, -0.75f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100, 0, 3, {{0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, 0.0f, 6.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100, 0, 3, {{0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, 0.0f, -6.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100,
     1,
     5,
     {{0.0f, 0.0f, 0.0f, 0.0f},
      {0.25f, 0.25f, 0.0f, 0.0f},
      {0.5f, 0.0f, 0.0f, 0.0f},
      {0.75f, -0.25f, 0.0f, 0.0f},
      {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100,
     1,
     5,
     {{0.0f, 0.0f, 0.0f, 0.0f},
      {0.35f, 0.0f, 15.0f, 0.0f},
      {0.5f, 0.0f, 20.0f, 0.0f},
      {0.5f, 0.0f, 15.0f, 0.0f},
      {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100, 0, 3, {{0.0f, 0.0f, -80.0f, 0.0f}, {0.5f, 0.0f, -80.0f, 0.0f}, {1.0f, 0.0f, -80.0f, 0.0f}}},
    {50, 0, 3, {{0.0f, 0.0f, -80.0f, 0.0f}, {0.5f, 0.0f, -40.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}},
    {100, 0, 3, {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, -40.0f, 0.0f}, {1.0f, 0.0f, -80.0f, 0.0f}}},
    {500,
     1,
     5,
     {{0.0f, 0.0f, 0.0f, 0.0f},
      {0.25f, -0.25f, 0.0f, 0.0f},
      {0.5f, 0.0f, 0.0f, 0.0f},
      {0.75f, 0.25f, 0.0f, 0.0f},
      {1.0f, 0.0f, 0.0f, 0.0f}}},
};

namespace {

float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

// R(a)(x, y).
Point Rotate(float a, float x, float y) {
  const float c = Cos(a);
  const float s = Sin(a);
  return {x * c - y * s, x * s + y * c};
}

// parent + R(parentAngle)(mount * s) - R(pivotAngle)(pivot * s)
Point JointPosition(const Enemy* part, const Enemy* parent, float parentAngle, float pivotAngle, float s) {
  // The part's pivot point, turned by pivotAngle, lands on the parent's mount point, turned by
  // parentAngle; both offsets grow with the scale s.
  const Point m = Rotate(parentAngle, part->mount.x * s, part->mount.y * s);
  const Point p = Rotate(pivotAngle, part->pivot.x * s, part->pivot.y * s);
  return {parent->pos.x + m.x - p.x, parent->pos.y + m.y - p.y};
}

int TruncatedKeyFrame(const PartMotionCurve& curve, int key) {
  return static_cast<int>(static_cast<float>(curve.duration) * curve.keys[key].time);
}

// The curve's key at curve time t: a key itself or the blend of two.
PartMotionKey SampleCurve(const PartMotionCurve& curve, int t) {
  const int count = curve.keyCount;
  if (count == 0) return {};
  // i stops at the first key whose truncated frame is not before t, so keys i-1 and i bracket t.
  // For curve 3 (frames 0, 50, 100) at t 25, i is 1 and u is 0.25 / 0.5 = 0.5, giving angle 0.375.
  int i = 0;
  while (i < count && TruncatedKeyFrame(curve, i) < t) ++i;
  if (t == 0) return curve.keys[0];
  // At or past the duration, or past every key, the last key holds; a curve without loop rests
  // here.
  if (t >= curve.duration || i >= count) return curve.keys[count - 1];
  if (TruncatedKeyFrame(curve, i) == t || i == 0) return curve.keys[i];
  const PartMotionKey& a = curve.keys[i - 1];
  const PartMotionKey& b = curve.keys[i];
  // The result's time field is left 0; PoseAlongCurve reads only the angle and the offsets.
  const float u = (static_cast<float>(t) / static_cast<float>(curve.duration) - a.time) / (b.time - a.time);
  return {0.0f, a.angle * (1.0f - u) + b.angle * u, a.dx * (1.0f - u) + b.dx * u, a.dy * (1.0f - u) + b.dy * u};
}

void PoseAlongCurve(Enemy* part, const Enemy* parent, float s) {
  const PartMotionCurve& curve = gPartMotionCurves[part->partMode];
  const PartMotionKey key = SampleCurve(curve, part->curveTime);
  const float a = parent->angle + key.angle;
  part->angle = a;
  part->baseAngle = a;
  const Point joint = JointPosition(part, parent, a, a, s);
  const Point slide = Rotate(a, key.dx * s, key.dy * s);
  part->pos = {joint.x + slide.x, joint.y + slide.y};
  part->curveTime += 1;
  // A looping curve subtracts one duration once it passes the end, so 101 of 100 becomes 1.
  // Otherwise the time keeps growing and SampleCurve clamps.
  if (curve.loop && part->curveTime > curve.duration) part->curveTime -= curve.duration;
}

// The first record with the id after `after`: parts always follow their
// parents, and looking only forward keeps a part that shares the boss id 11
// with its parent from resolving to the parent again.
int FindChildIndex(int id, int after) {
  const int count = static_cast<int>(gEnemies.size());
  for (int i = after + 1; i < count; ++i) {
    if (gEnemies[i].id == id) return i;
  }
  return -1;
}

}  // namespace

void PoseEnemyPart(Enemy* part, const Enemy* parent) {
  const int mode = part->partMode;
  // Free parts and modes outside 0..12 are left untouched, scale included.
  if (mode == PART_FREE || mode < PART_RIGID || mode > PART_CURVE_LAST) return;
  part->scale = parent->scale;
  const float s = part->scale;
  if (mode == PART_RIGID) {
    part->angle = parent->angle;
    part->baseAngle = parent->angle;
    part->pos = JointPosition(part, parent, parent->angle, parent->angle, s);
  } else if (mode == PART_OFFSET) {
    // Hinge: the mount follows the parent's angle, but the pivot turns with the part's own angle,
    // which this function does not change.
    part->pos = JointPosition(part, parent, parent->angle, part->angle, s);
  } else {
    PoseAlongCurve(part, parent, s);
  }
  WrapAngle(&part->angle);
  WrapAngle(&part->baseAngle);
}

void PoseEnemyChildren(int index, int parentIndex) {
  // With -1 the root itself is not posed; only its parts are.
  if (parentIndex != -1) PoseEnemyPart(&gEnemies[index], &gEnemies[parentIndex]);
  for (int slot = 0; slot < ENEMY_CHILD_SLOTS; ++slot) {
    const int childId = gEnemies[index].childIds[slot];
    // A zero id marks an empty slot; an id not found after this record is skipped.
    if (childId == 0) continue;
    const int child = FindChildIndex(childId, index);
    if (child >= 0) PoseEnemyChildren(child, index);
  }
}

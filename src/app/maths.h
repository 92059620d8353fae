// Small numeric helpers shared by the play code: the overlap test of two
// collision shapes, angle wrapping and turning, an arc tangent, the bounce of
// two bodies and the decimal digits of counters. Single-precision floats; no
// state.
#pragma once

#include <cstdint>

// A position in field coordinates.
struct Point {
  float x;
  float y;
};

// A circle of `radius` around the owner when radius > 0, and a rectangle of
// 2*halfWidth by 2*halfHeight turned by the owner's angle when halfWidth > 0;
// both parts count when both are set. A shape with neither is never hit.
struct HitShape {
  float halfWidth;
  float halfHeight;
  float radius;
};

// pi and 2 pi as the angle helpers use them (float constants).
constexpr float MATH_PI_F = 3.1415927f;
constexpr float MATH_TWO_PI_F = 6.2831855f;

// True when shape A at posA turned by angleA overlaps shape B at posB turned by angleB.
bool HitTestShapes(const Point* posA, const Point* posB, const HitShape* shapeA, const HitShape* shapeB, float angleA,
                   float angleB);
// True when p lies in triangle abc (on a side counts as inside); false for a
// triangle without area.
bool PointInTriangle(const Point* a, const Point* b, const Point* c, const Point* p);
// Wraps the angle in place into [-pi, pi].
void WrapAngle(float* angle);
// Turns the angle toward the target by at most step (the angle is wrapped
// first, the result is not wrapped again).
void TurnAngleTowards(float* angle, float target, float step);
// The same turn; returns the wrapped difference target - angle before the turn.
float TurnAngleTowardsDiff(float* angle, float target, float step);
// atan2(y, x) evaluated in double, as a float.
float FloatMod(float y, float x);
// Bounce of two bodies along the line of their centres. velA and velB each
// point to two floats {angle, speed}, updated in place; factor 2 is a fully
// elastic exchange.
void ExchangeVelocities(const Point* posA, const Point* posB, float* velA, float* velB, float massA, float massB,
                        float factor);
// Number of decimal digits (1 for anything below 10, negatives included).
int CountDigits(int value);
int CountDigits(uint32_t value);
// The n-th decimal digit counted from the units (n = 1 is the units digit).
int DigitAt(int value, int n);
int DigitAt(uint32_t value, int n);

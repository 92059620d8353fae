// Shape overlap test and the small numeric helpers of the play code. Every
// result feeds replays, so the arithmetic stays in single precision with the
// square roots and arc tangents taken in double, in the order written here.
#include "app/maths.h"

#include <cmath>

namespace {

float SqrtF(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
float CosF(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float SinF(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float Atan2F(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// The four corners of a turned rectangle. The second shape of a test walks its
// corners the other way round; only the edge and triangle order depends on it.
struct Corners {
  Point p[4];
};

Corners MakeCorners(const Point& pos, const HitShape& shape, float angle, bool reversed) {
  const float w = shape.halfWidth;
  const float h = shape.halfHeight;
  const float forward[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
  const float backward[4][2] = {{-w, -h}, {-w, h}, {w, h}, {w, -h}};
  const float(*local)[2] = reversed ? backward : forward;
  const float c = CosF(angle);
  const float s = SinF(angle);
  Corners corners;
  for (int i = 0; i < 4; ++i) {
    const float lx = local[i][0];
    const float ly = local[i][1];
    corners.p[i].x = pos.x + lx * c - ly * s;
    corners.p[i].y = pos.y + lx * s + ly * c;
  }
  return corners;
}

bool CirclesOverlap(const Point& a, const Point& b, float radiusA, float radiusB) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float r = radiusA + radiusB;
  if (std::fabs(dx) > r || std::fabs(dy) > r) return false;
  return SqrtF(dx * dx + dy * dy) < r;
}

// Proper crossing of edges PQ and RS; touching or collinear edges do not count.
bool EdgesCross(const Point& p, const Point& q, const Point& r, const Point& s) {
  const float side1 = ((r.y - p.y) * (p.x - q.x) + (p.x - r.x) * (p.y - q.y)) *
                      ((p.x - s.x) * (p.y - q.y) + (s.y - p.y) * (p.x - q.x));
  const float side2 = ((r.x - p.x) * (r.y - s.y) + (p.y - r.y) * (r.x - s.x)) *
                      ((r.x - q.x) * (r.y - s.y) + (q.y - r.y) * (r.x - s.x));
  return side1 < 0 && side2 < 0;
}

bool PointInRectangle(const Corners& c, const Point& p) {
  return PointInTriangle(&c.p[0], &c.p[1], &c.p[2], &p) || PointInTriangle(&c.p[2], &c.p[3], &c.p[0], &p);
}

bool RectanglesOverlap(const Corners& a, const Corners& b, const Point& posA, const Point& posB) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (EdgesCross(a.p[i], a.p[(i + 1) % 4], b.p[j], b.p[(j + 1) % 4])) return true;
    }
  }
  return PointInRectangle(a, posB) || PointInRectangle(b, posA);
}

bool RectangleMeetsCircle(const Corners& rect, const Point& centre, float radius) {
  for (const Point& corner : rect.p) {
    const float dx = corner.x - centre.x;
    const float dy = corner.y - centre.y;
    if (SqrtF(dx * dx + dy * dy) < radius) return true;
  }
  for (int i = 0; i < 4; ++i) {
    const Point& p = rect.p[i];
    const Point& q = rect.p[(i + 1) % 4];
    const float lineDistance = std::fabs(q.x * p.y - q.y * p.x + (p.x - q.x) * centre.y + (q.y - p.y) * centre.x) /
                               SqrtF((p.x - q.x) * (p.x - q.x) + (q.y - p.y) * (q.y - p.y));
    if (lineDistance > radius) continue;
    const bool pastP = (q.x - p.x) * (centre.x - p.x) + (centre.y - p.y) * (q.y - p.y) > 0;
    const bool beforeQ = (p.y - q.y) * (centre.y - q.y) + (centre.x - q.x) * (p.x - q.x) > 0;
    if (pastP && beforeQ) return true;
  }
  return PointInRectangle(rect, centre);
}

float Larger(float a, float b) { return a > b ? a : b; }

// Side value of q against the line through the two points, as the triangle
// test writes it for each side.
float SideAB(const Point& a, const Point& b, const Point& q) {
  return (q.y - a.y) * (a.x - b.x) + (a.x - q.x) * (a.y - b.y);
}
float SideAC(const Point& a, const Point& c, const Point& q) {
  return (a.x - q.x) * (a.y - c.y) + (q.y - a.y) * (a.x - c.x);
}

}  // namespace

bool HitTestShapes(const Point* posA, const Point* posB, const HitShape* shapeA, const HitShape* shapeB, float angleA,
                   float angleB) {
  const bool rectA = shapeA->halfWidth > 0;
  const bool rectB = shapeB->halfWidth > 0;
  const bool circleA = shapeA->radius > 0;
  const bool circleB = shapeB->radius > 0;
  if (circleA && circleB && CirclesOverlap(*posA, *posB, shapeA->radius, shapeB->radius)) return true;
  // Rectangles against each other only within reach of both; the corners are
  // turned only for the tests that will use them.
  bool rectanglesInReach = false;
  if (rectA && rectB) {
    const float reach = 1.5f * Larger(shapeA->halfWidth, shapeA->halfHeight) +
                        1.5f * Larger(shapeB->halfWidth, shapeB->halfHeight);
    rectanglesInReach = std::fabs(posA->x - posB->x) <= reach && std::fabs(posA->y - posB->y) <= reach;
  }
  Corners cornersA = {};
  Corners cornersB = {};
  if (rectA && (rectanglesInReach || circleB)) cornersA = MakeCorners(*posA, *shapeA, angleA, false);
  if (rectB && (rectanglesInReach || circleA)) cornersB = MakeCorners(*posB, *shapeB, angleB, true);
  if (rectanglesInReach && RectanglesOverlap(cornersA, cornersB, *posA, *posB)) return true;
  if (rectA && circleB && RectangleMeetsCircle(cornersA, *posB, shapeB->radius)) return true;
  if (rectB && circleA && RectangleMeetsCircle(cornersB, *posA, shapeA->radius)) return true;
  return false;
}

bool PointInTriangle(const Point* a, const Point* b, const Point* c, const Point* p) {
  if ((a->x - c->x) * (a->y - b->y) == (a->x - b->x) * (a->y - c->y)) return false;
  Point g;
  g.x = (a->x + b->x + c->x) / 3.0f;
  g.y = (a->y + b->y + c->y) / 3.0f;
  if (SideAB(*a, *b, g) * SideAB(*a, *b, *p) < 0) return false;
  if (SideAC(*a, *c, g) * SideAC(*a, *c, *p) < 0) return false;
  if (SideAB(*b, *c, g) * SideAB(*b, *c, *p) < 0) return false;
  return true;
}

void WrapAngle(float* angle) {
  // Infinite or huge angles would never leave the loop below: a step of 2 pi
  // no longer changes such a float. Ordinary angles are untouched.
  if (!std::isfinite(*angle)) {
    *angle = 0.0f;
    return;
  }
  if (std::fabs(*angle) > 1.0e6f) *angle = std::fmod(*angle, MATH_TWO_PI_F);
  while (*angle < -MATH_PI_F || *angle > MATH_PI_F) {
    if (*angle < -MATH_PI_F) *angle += MATH_TWO_PI_F;
    if (*angle > MATH_PI_F) *angle -= MATH_TWO_PI_F;
  }
}

float TurnAngleTowardsDiff(float* angle, float target, float step) {
  WrapAngle(angle);
  WrapAngle(&target);
  float e = target - *angle;
  if (e > MATH_PI_F) {
    e -= MATH_TWO_PI_F;
  } else if (e < -MATH_PI_F) {
    e += MATH_TWO_PI_F;
  }
  if (step > std::fabs(e)) {
    *angle = target;
  } else if (e > 0) {
    *angle += step;
  } else if (e < 0) {
    *angle -= step;
  }
  return e;
}

void TurnAngleTowards(float* angle, float target, float step) { TurnAngleTowardsDiff(angle, target, step); }

float FloatMod(float y, float x) { return Atan2F(y, x); }

void ExchangeVelocities(const Point* posA, const Point* posB, float* velA, float* velB, float massA, float massB,
                        float factor) {
  const float theta = Atan2F(posB->y - posA->y, posB->x - posA->x);
  const float nx = CosF(theta);
  const float ny = SinF(theta);
  float ax = CosF(velA[0]) * velA[1];
  float ay = SinF(velA[0]) * velA[1];
  float bx = CosF(velB[0]) * velB[1];
  float by = SinF(velB[0]) * velB[1];
  const float total = massA + massB;
  const float kA = massB / total * factor * ((bx - ax) * nx + (by - ay) * ny);
  const float kB = massA / total * factor * ((ax - bx) * nx + (ay - by) * ny);
  ax += kA * nx;
  ay += kA * ny;
  bx += kB * nx;
  by += kB * ny;
  velA[0] = Atan2F(ay, ax);
  velA[1] = SqrtF(ax * ax + ay * ay);
  velB[0] = Atan2F(by, bx);
  velB[1] = SqrtF(bx * bx + by * by);
}

int CountDigits(int value) {
  int count = 1;
  while (value > 9) {
    value /= 10;
    ++count;
  }
  return count;
}

int CountDigits(uint32_t value) {
  int count = 1;
  for (; value > 9; value /= 10) ++count;
  return count;
}

int DigitAt(uint32_t value, int n) {
  for (int i = 1; i < n; ++i) value /= 10;
  return static_cast<int>(value % 10);
}

int DigitAt(int value, int n) {
  // Dividing by 10 once per place gives the same truncated quotient as one
  // division by 10^(n-1), without overflowing for large n.
  for (int i = 1; i < n; ++i) value /= 10;
  return value % 10;
}

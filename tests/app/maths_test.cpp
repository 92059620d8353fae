/*
 * Checks the geometry and number helpers: whether two placed, turned shapes overlap, whether a
 * point lies in a triangle, angle wrapping and turning, digit lookup, and velocity exchange
 * between two bodies. Each overlap case runs in both argument orders, so HitTestShapes must give
 * the same answer whichever shape comes first. The expected values fix the boundary rules, such as
 * strict distance tests and empty shapes never hitting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/maths.h"

namespace {

// One overlap check: each side has a centre, a shape and a turn in radians, and hit is the
// expected result for both argument orders.
struct HitCase {
  const char* name;
  Point posA;
  // The table uses the three fields as half width, half height and radius: {10, 5, 0} spans x from
  // -10 to 10, so two of them 20 apart only touch.
  HitShape shapeA;
  float angleA;
  Point posB;
  HitShape shapeB;
  float angleB;
  bool hit;
};

// π/2 and π/4 as floats, used to turn rectangles a quarter and an eighth of a full turn.
constexpr float kQuarter = 1.5707964f;
constexpr float kEighth = 0.7853982f;

// Corner cases traced: a radius-5 circle at (13, 9) is sqrt(3² + 4²) = 5 from the corner (10, 5)
// and misses, while at (13, 8.9) it is about 4.92 away and hits. Turned π/4, the 5-by-5 half
// square reaches 5√2 ≈ 7.07 along x, so a point at 6 is inside, but a 1.5 circle at 9 only reaches
// 7.5.
const HitCase kHitCases[] = {
    // circle against circle: the distance test is strict
    {"circles exactly R apart", {0, 0}, {0, 0, 5}, 0, {10, 0}, {0, 0, 5}, 0, false},
    {"circles just inside R", {0, 0}, {0, 0, 5}, 0, {9.9f, 0}, {0, 0, 5}, 0, true},
    {"circles on a diagonal outside R", {0, 0}, {0, 0, 5}, 0, {7.1f, 7.1f}, {0, 0, 5}, 0, false},
    // rectangle against circle
    {"circle over a rectangle's edge", {0, 0}, {10, 5, 0}, 0, {12, 0}, {0, 0, 3}, 0, true},
    {"circle exactly its radius from an edge", {0, 0}, {10, 5, 0}, 0, {13, 0}, {0, 0, 3}, 0, true},
    {"circle touching a corner at its radius", {0, 0}, {10, 5, 0}, 0, {13, 9}, {0, 0, 5}, 0, false},
    {"circle near a corner, inside its radius", {0, 0}, {10, 5, 0}, 0, {13, 8.9f}, {0, 0, 5}, 0, true},
    {"circle inside a rectangle", {0, 0}, {10, 5, 0}, 0, {2, 1}, {0, 0, 0.5f}, 0, true},
    {"circle first, rectangle second", {12, 0}, {0, 0, 3}, 0, {0, 0}, {10, 5, 0}, 0, true},
    {"turned rectangle reaches the circle", {0, 0}, {10, 1, 0}, kQuarter, {0, 8}, {0, 0, 1}, 0, true},
    {"turned rectangle no longer reaches", {0, 0}, {10, 1, 0}, kQuarter, {5, 0}, {0, 0, 1}, 0, false},
    {"diamond holds a point its square would not", {0, 0}, {5, 5, 0}, kEighth, {6, 0}, {0, 0, 0.5f}, 0, true},
    {"beyond a diamond's tip", {0, 0}, {5, 5, 0}, kEighth, {9, 0}, {0, 0, 1.5f}, 0, false},
    // rectangle against rectangle
    {"crossing bars", {0, 0}, {10, 1, 0}, 0, {0, 0}, {10, 1, 0}, kQuarter, true},
    {"small rectangle inside a large one", {0, 0}, {10, 10, 0}, 0, {1, 1}, {2, 2, 0}, 0, true},
    {"equal rectangles on top of each other", {3, 3}, {4, 2, 0}, 0.3f, {3, 3}, {4, 2, 0}, 0.3f, true},
    {"rectangles touching along an edge", {0, 0}, {10, 5, 0}, 0, {20, 0}, {10, 5, 0}, 0, false},
    {"rectangles apart", {0, 0}, {10, 1, 0}, 0, {25, 0}, {10, 1, 0}, 0, false},
    {"turned rectangles crossing at a slant", {0, 0}, {10, 1, 0}, 0.5f, {8, 3}, {6, 1, 0}, -0.7f, true},
    // a shape with both parts: the rectangle counts even when the circle misses
    {"both parts, rectangle hits", {0, 0}, {10, 1, 1}, 0, {9, 0}, {0, 0, 0.5f}, 0, true},
    // zero sizes never hit
    {"height without width is no rectangle", {0, 0}, {0, 5, 0}, 0, {0, 0}, {0, 0, 3}, 0, false},
    {"empty shape against a rectangle", {0, 0}, {0, 0, 0}, 0, {0, 0}, {10, 10, 0}, 0, false},
    {"empty shapes on the same spot", {1, 1}, {0, 0, 0}, 0, {1, 1}, {0, 0, 0}, 0, false},
    {"flat rectangle still has its edges", {0, 0}, {10, 0, 0}, 0, {0, 0}, {0, 0, 0.0001f}, 0, true},
};

TEST(HitTestShapesTest, TableOfCases) {
  for (const HitCase& c : kHitCases) {
    EXPECT_EQ(HitTestShapes(&c.posA, &c.posB, &c.shapeA, &c.shapeB, c.angleA, c.angleB), c.hit) << c.name;
    // The test is symmetric for every case above.
    EXPECT_EQ(HitTestShapes(&c.posB, &c.posA, &c.shapeB, &c.shapeA, c.angleB, c.angleA), c.hit)
        << c.name << " (swapped)";
  }
}

// Points on a side or at a corner count as inside.
TEST(PointInTriangleTest, SidesCountAndFlatTrianglesNever) {
  const Point a{0, 0}, b{10, 0}, c{0, 10};
  const Point inside{2, 2}, onSide{5, 0}, outside{8, 8}, corner{0, 0};
  EXPECT_TRUE(PointInTriangle(&a, &b, &c, &inside));
  EXPECT_TRUE(PointInTriangle(&a, &b, &c, &onSide));
  EXPECT_TRUE(PointInTriangle(&a, &b, &c, &corner));
  EXPECT_FALSE(PointInTriangle(&a, &b, &c, &outside));
  // p, q and r lie on one line, so the triangle has no area and contains nothing, not even its own
  // corner q.
  const Point p{1, 1}, q{2, 2}, r{3, 3};
  EXPECT_FALSE(PointInTriangle(&p, &q, &r, &q));
  EXPECT_FALSE(PointInTriangle(&p, &q, &r, &inside));
}

// An angle past ±π moves by one full turn: 4 becomes 4 − 2π ≈ -2.28. The value 3 is already in
// range and comes back unchanged.
TEST(AngleTest, WrapKeepsOrdinaryAnglesAndEndsOnHugeOnes) {
  float angle = 4.0f;
  WrapAngle(&angle);
  EXPECT_FLOAT_EQ(angle, 4.0f - MATH_TWO_PI_F);
  angle = -4.0f;
  WrapAngle(&angle);
  EXPECT_FLOAT_EQ(angle, -4.0f + MATH_TWO_PI_F);
  angle = 3.0f;
  WrapAngle(&angle);
  EXPECT_EQ(angle, 3.0f);
  // Infinite and very large inputs must still return, with a size no greater than π. A NaN result
  // would fail this check too.
  for (float wild : {INFINITY, -INFINITY, 1.0e9f, -3.0e12f}) {
    angle = wild;
    WrapAngle(&angle);  // must return
    EXPECT_LE(std::fabs(angle), MATH_PI_F) << wild;
  }
}

TEST(AngleTest, TurnTakesTheShortWayAndIsNotWrappedAfter) {
  float angle = 3.0f;
  // The short way from 3 to -3 runs up through π: -3 − 3 + 2π ≈ 0.2832, so the returned difference
  // is positive and the angle steps up by 0.1.
  const float diff = TurnAngleTowardsDiff(&angle, -3.0f, 0.1f);
  EXPECT_NEAR(diff, 0.2831853f, 1e-5f);
  EXPECT_FLOAT_EQ(angle, 3.1f);
  TurnAngleTowards(&angle, -3.0f, 0.1f);
  EXPECT_GT(angle, MATH_PI_F);  // 3.2: left for the next wrap
  angle = 1.0f;
  TurnAngleTowards(&angle, 1.05f, 0.1f);  // closer than one step: lands on the target
  EXPECT_FLOAT_EQ(angle, 1.05f);
  angle = 1.0f;
  TurnAngleTowards(&angle, 0.0f, 0.25f);
  EXPECT_FLOAT_EQ(angle, 0.75f);
}

TEST(MathsTest, ArcTangentAndDigits) {
  EXPECT_FLOAT_EQ(FloatMod(1.0f, 0.0f), kQuarter);
  // Places count from the right starting at 1, and any place past the number's length gives 0,
  // even place 40.
  EXPECT_EQ(DigitAt(123, 1), 3);
  EXPECT_EQ(DigitAt(123, 2), 2);
  EXPECT_EQ(DigitAt(123, 3), 1);
  EXPECT_EQ(DigitAt(123, 4), 0);
  EXPECT_EQ(DigitAt(2147483647, 10), 2);
  EXPECT_EQ(DigitAt(5, 40), 0);
  EXPECT_EQ(CountDigits(0), 1);
  EXPECT_EQ(CountDigits(9), 1);
  EXPECT_EQ(CountDigits(10), 2);
  EXPECT_EQ(CountDigits(99999), 5);
  // A negative number counts as one digit here.
  EXPECT_EQ(CountDigits(-50), 1);
}

// Centres lie on the x axis and only A moves along that axis. With the equal masses in the test
// name, A stops and B moves on at 3.
TEST(MathsTest, ElasticHeadOnExchangeSwapsEqualMasses) {
  const Point a{0, 0}, b{10, 0};
  float velA[2] = {0.0f, 3.0f};  // moving right at speed 3
  float velB[2] = {0.0f, 0.0f};  // at rest
  ExchangeVelocities(&a, &b, velA, velB, 1.0f, 1.0f, 2.0f);
  EXPECT_NEAR(velA[1], 0.0f, 1e-5f);
  EXPECT_NEAR(velB[0], 0.0f, 1e-6f);
  EXPECT_NEAR(velB[1], 3.0f, 1e-5f);
}

// A moves across the line joining the centres, so none of its velocity lies along that line and
// neither body changes.
TEST(MathsTest, ExchangeOnlyMovesAlongTheLineOfCentres) {
  const Point a{0, 0}, b{0, 10};  // centres on a vertical line
  float velA[2] = {0.0f, 2.0f};   // moving right, across that line
  float velB[2] = {0.0f, 0.0f};
  ExchangeVelocities(&a, &b, velA, velB, 1.0f, 3.0f, 2.0f);
  EXPECT_NEAR(velA[0], 0.0f, 1e-5f);
  EXPECT_NEAR(velA[1], 2.0f, 1e-5f);
  EXPECT_NEAR(velB[1], 0.0f, 1e-5f);
}

}  // namespace

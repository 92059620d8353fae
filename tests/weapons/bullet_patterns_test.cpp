// The bullet pattern generators of stages 1 to 5: for every pattern and
// difficulty, the bullets a request pushes on the frame it is made (count,
// spread of directions around the base angle, slowest and fastest speed),
// and the rules all patterns share (the template, stored ids and colour
// families, display angles, push order, elliptical rings, random draws).
#include <cmath>
#include <vector>

#include "../play/play_core_fixture.h"
#include "stages/stage1/stage1_weapons.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage5/stage5_weapons.h"

namespace {

// Each spread and display-angle check subtracts this from moveAngle, so a nonzero base angle makes
// a bullet that ignores it show up as an offset of -0.3 instead of passing unseen.
constexpr float kTheta = 0.3f;        // the base angle of every request
// Fire passes this as the fourth argument to the stage 2 to 5 generators only; the stage 1
// generator has no speed parameter, so its rows use plain numbers.
constexpr float kSpeedParam = 4.25f;  // the speed parameter from stage 2 on
// A short name for the catalogue rows, so a speed written P + 3.0f reads as the parameter plus
// three, which is 7.25.
constexpr float P = kSpeedParam;
// A float value of pi; the tolerances of 1e-4 and 1e-5 absorb its rounding against the generators'
// own angles.
constexpr float kPi = 3.14159265f;
// Negative, so it can never be a real speed or a spread, since a spread is a largest minus a
// smallest offset and is never below zero; the test compares it exactly because both sides are
// this same constant.
constexpr float kSkip = -1.0f;  // a column the case does not check

// Multiplies r by itself k times through recursion, with k counting down to zero; for example
// Pow(0.95f, 2) is 0.95 * 0.95 * 1 = 0.9025, the speed left after two slowed updates at a factor
// of 0.95.
constexpr float Pow(float r, int k) { return k == 0 ? 1.0f : r * Pow(r, k - 1); }
// The angle between the outermost bullets of a ring of n from i = first to last.
constexpr float RingSpread(int n, int steps) { return 2.0f * kPi * static_cast<float>(steps) / static_cast<float>(n); }

// What one request pushes on one difficulty.
struct Volley {
  // The exact number of bullets pushed; zero means the pattern pushes nothing on that difficulty,
  // and the test then checks no other column.
  int count;
  // When this is kSkip, neither speed is checked, because the test looks only at this column to
  // decide.
  float minSpeed;
  float maxSpeed;
  // For a full ring this is RingSpread(n, n - 1); a ring of 24 gives 2 * pi * 23 / 24, about
  // 6.021.
  float spread;  // largest minus smallest move angle offset from the base angle
  // Zero means no override, so IdOn falls back to the row's id plus the step; a nonzero value
  // names the id to request on that difficulty only.
  int id = 0;    // the id requested where it is not the row's id plus the step
};

// A pattern on the four difficulties; a family's colour variants may be
// requested in turn (the id plus `idStep` per difficulty).
struct PatternRow {
  int stage;
  int id;
  // Added once per step of the difficulty index; with a step of 1 the stage 1 row 2200 asks for
  // 2200, 2201, 2202 and 2203 from Easy to Super, and with 0 every difficulty asks for the row's
  // id.
  int idStep;
  // Indexed by the difficulty value itself, so the order of the four entries must follow the
  // difficulty constants.
  Volley volleys[DIFFICULTY_COUNT];  // Easy, Normal, Hard, Super

  // A volley's own id wins over the stepped one; stage 3's row 215 thus requests 216 on Hard and
  // 215 on the other three.
  int IdOn(int difficulty) const {
    const Volley& v = volleys[difficulty];
    return v.id != 0 ? v.id : id + idStep * difficulty;
  }
};

// One row per stage and pattern; each row becomes its own test case, named by CaseName from stage
// and id, so a stage and id pair may appear only once.
const PatternRow kRows[] = {
    // Stage 1.
    {1, 100, 0, {{4, 2.5f, 2.5f, 3.8f}, {4, 2.5f, 2.5f, 3.0f}, {6, 3.0f, 3.0f, 3.9f}, {10, 3.5f, 3.5f, 4.0f}}},
    {1, 200, 0, {{7, 5.1f, 6.0f, 0.3f}, {7, 5.95f, 7.0f, 0.3f}, {7, 6.5f, 8.0f, 0.3f}, {7, 6.5f, 8.0f, 0.3f}}},
    {1,
     400,
     0,
     {{5, 3.0f * Pow(0.975f, 5), 3.0f * 0.975f, 0.0f},
      {25, 2.0f, 3.0f * 0.975f, RingSpread(24, 23)},
      {28, 2.0f, 3.5f * 0.95f, RingSpread(24, 23)},
      {40, 2.5f, 3.5f * 0.975f, RingSpread(32, 31)}}},
    {1,
     410,
     0,
     {{5, 2.0f * Pow(0.975f, 5), 2.0f * 0.975f, 0.0f},
      {5, 2.5f * Pow(0.95f, 5), 2.5f * 0.95f, 0.0f},
      {7, 2.5f * Pow(0.95f, 7), 2.5f * 0.95f, 0.0f},
      {12, 2.5f * Pow(0.95f, 6), 2.5f * 0.95f, 0.1f}}},
    {1,
     500,
     0,
     {{20, 6.0f, 7.2f, 1.5f * kPi},
      {20, 7.5f, 8.9f, 1.5f * kPi},
      {20, 9.0f, 10.6f, 1.5f * kPi},
      {32, 10.0f, 12.8f, 1.5f * kPi}}},
    {1,
     510,
     0,
     {{36, 7.5f, 7.5f, RingSpread(36, 35)},
      {36, 7.5f, 7.5f, RingSpread(36, 35)},
      {36, 7.5f, 7.5f, RingSpread(36, 35)},
      {36, 7.5f, 7.5f, RingSpread(36, 35)}}},
    {1,
     1000,
     0,
     {{30, 6.0f, 7.0f, RingSpread(80, 74)},
      {30, 6.0f, 7.0f, RingSpread(70, 65)},
      {40, 7.5f, 9.0f, RingSpread(70, 66)},
      {48, 6.0f, 9.0f, RingSpread(72, 69)}}},
    {1,
     1001,
     0,
     {{30, 6.0f, 7.0f, RingSpread(80, 74)},
      {30, 6.0f, 7.0f, RingSpread(70, 65)},
      {40, 7.5f, 9.0f, RingSpread(70, 66)},
      {48, 6.0f, 9.0f, RingSpread(72, 69)}}},
    {1, 2200, 1, {{1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}}},
    {1,
     2500,
     0,
     {{0, kSkip, kSkip, kSkip}, {32, 10.0f, 15.0f, kSkip}, {40, 15.0f, 22.5f, kSkip}, {48, 20.0f, 30.0f, kSkip}}},
    {1, 3000, 0, {{16, 2.5f, 7.5f, kSkip}, {16, 2.5f, 7.5f, kSkip}, {16, 2.5f, 7.5f, kSkip}, {16, 2.5f, 7.5f, kSkip}}},
    {1,
     3100,
     0,
     {{2, 7.5f, 7.5f, kPi}, {2, 7.5f, 7.5f, kPi}, {4, 7.5f, 7.5f, kPi + 0.2f}, {6, 7.5f, 7.5f, kPi + 0.2f}}},
    {1,
     3200,
     1,
     {{8, kSkip, kSkip, kSkip}, {10, kSkip, kSkip, kSkip}, {12, kSkip, kSkip, kSkip}, {12, kSkip, kSkip, kSkip}}},
    // Stage 2.
    {2, 100, 0, {{3, 6.0f, 6.0f, 0.6f}, {3, 8.0f, 8.0f, 0.7f}, {9, 8.0f, 8.5f, 0.7f}, {15, 9.0f, 9.7f, 1.2f}}},
    {2, 200, 1, {{3, 6.0f, 6.3f, 0.0f}, {3, 6.0f, 6.4f, 0.0f}, {5, 7.0f, 8.0f, 0.0f}, {6, 7.0f, 8.25f, 0.0f}}},
    {2, 550, 0, {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {3, 2.0f, 2.3f, 0.0f}, {3, 3.0f, 3.3f, 0.0f}}},
    {2,
     900,
     0,
     {{12, 6.0f, 6.0f, RingSpread(12, 11)},
      {16, 8.5f, 8.5f, RingSpread(16, 15)},
      {24, 12.0f, 12.0f, RingSpread(24, 23)},
      {36, 12.0f, 12.0f, RingSpread(36, 35)}}},
    {2, 1100, 0, {{1, 1.5f, 1.5f, 0.0f}, {1, 1.5f, 1.5f, 0.0f}, {1, 1.5f, 1.5f, 0.0f}, {1, 1.5f, 1.5f, 0.0f}}},
    {2, 2000, 0, {{1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}}},
    {2, 2100, 0, {{1, P, P, 0.0f}, {1, kSpeedParam, kSpeedParam, 0.0f}, {1, P, P, 0.0f}, {1, P, P, 0.0f}}},
    {2, 3000, 0, {{1, P, P, 0.0f}, {1, P, P, 0.0f}, {1, kSpeedParam, kSpeedParam, 0.0f}, {1, P, P, 0.0f}}},
    {2,
     2200,
     0,
     {{0, kSkip, kSkip, kSkip},
      {20, 8.0f, 8.0f, RingSpread(20, 19)},
      {32, 10.0f, 10.0f, RingSpread(32, 31)},
      {40, 12.0f, 12.0f, RingSpread(40, 39)}}},
    // Stage 3.
    {3,
     100,
     0,
     {{4, 4.0f, 4.0f, 1.5f * kPi},
      {4, 4.0f, 4.0f, 1.5f * kPi},
      {12, 4.8f, 5.0f, 1.5f * kPi + 0.2f},
      {20, 5.8f, 6.0f, 1.5f * kPi + 0.3f}}},
    {3,
     110,
     0,
     {{4, 4.0f, 4.0f, 1.5f * kPi},
      {4, 4.0f, 4.0f, 1.5f * kPi},
      {12, 4.8f, 5.0f, 1.5f * kPi + 0.2f},
      {20, 5.8f, 6.0f, 1.5f * kPi + 0.3f}}},
    {3, 201, 0, {{1, 7.0f, 7.0f, 0.0f}, {1, 7.0f, 7.0f, 0.0f}, {1, 7.0f, 7.0f, 0.0f}, {1, 7.0f, 7.0f, 0.0f}}},
    {3,
     215,
     0,
     {{0, kSkip, kSkip, kSkip},
      {16, 1.0f, 1.0f, RingSpread(16, 15)},
      {20, 1.2f, 1.2f, RingSpread(20, 19), 216},
      {24, 1.25f, 1.25f, RingSpread(24, 23)}}},
    {3, 350, 0, {{5, 2.5f, 3.1f, 0.0f}, {5, 2.5f, 3.3f, 0.0f}, {6, 3.0f, 4.25f, 0.0f}, {8, 3.0f, 4.75f, 0.0f}}},
    {3,
     380,
     0,
     {{12, kSkip, kSkip, kSkip}, {16, kSkip, kSkip, kSkip}, {20, kSkip, kSkip, kSkip}, {32, kSkip, kSkip, kSkip}}},
    {3,
     390,
     0,
     {{8, kSkip, kSkip, RingSpread(8, 7)},
      {10, kSkip, kSkip, RingSpread(10, 9)},
      {12, kSkip, kSkip, RingSpread(12, 11)},
      {16, kSkip, kSkip, RingSpread(16, 15)}}},
    {3, 550, 0, {{3, 4.0f, 4.4f, 0.0f}, {4, 5.0f, 5.75f, 0.0f}, {5, 6.0f, 7.0f, 0.0f}, {6, 6.0f, 7.5f, 0.0f}}},
    {3, 555, 0, {{3, 5.0f, 5.0f, 1.0f}, {3, 5.0f, 5.0f, 1.0f}, {3, 6.0f, 6.0f, 0.5f}, {5, 6.0f, 6.0f, 1.4f}}},
    {3,
     600,
     0,
     {{6, 4.0f, 4.0f, RingSpread(6, 5)},
      {6, 4.5f, 4.5f, RingSpread(6, 5)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)},
      {14, 4.0f, 8.0f, RingSpread(10, 9)}}},
    {3, 650, 0, {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {6, 4.0f, 4.0f, 2.4f}, {8, 6.0f, 6.0f, 2.8f}}},
    {3, 900, 0, {{1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}}},
    {3,
     960,
     0,
     {{8, 5.0f, 5.0f, RingSpread(8, 7)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)}}},
    {3, 970, 0, {{1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}}},
    {3,
     1100,
     0,
     {{0, kSkip, kSkip, kSkip},
      {6, 4.0f, 4.0f, RingSpread(6, 5)},
      {8, 4.0f, 4.0f, RingSpread(8, 7)},
      {6, 4.0f, 4.0f, RingSpread(6, 5)}}},
    {3, 1105, 0, {{1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}}},
    {3, 1200, 0, {{1, 2.0f, 2.0f, 0.0f}, {3, 2.0f, 2.2f, 0.0f}, {5, 2.0f, 2.4f, 0.0f, 1205}, {5, 2.0f, 2.6f, 0.0f}}},
    {3,
     1210,
     0,
     {{0, kSkip, kSkip, kSkip},
      {0, kSkip, kSkip, kSkip},
      {0, kSkip, kSkip, kSkip, 1215},
      {16, 5.0f, 5.0f, RingSpread(16, 15), 1215}}},
    {3, 1300, 0, {{1, P, P, 0.0f}, {1, P, P, 0.0f}, {1, P, P, 0.0f}, {1, P, P, 0.0f, 1305}}},
    {3,
     1350,
     0,
     {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {24, kSkip, kSkip, kSkip}, {32, kSkip, kSkip, kSkip}}},
    {3,
     1600,
     0,
     {{0, kSkip, kSkip, kSkip},
      {0, kSkip, kSkip, kSkip},
      {6, 6.0f, 6.0f, RingSpread(6, 5)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)}}},
    // Stage 4 (pairs and streams spawn away from the position).
    {4, 100, 0, {{2, 7.5f, 7.5f, 0.0f}, {2, 10.0f, 10.0f, 0.0f}, {2, 12.0f, 12.0f, 0.0f}, {2, 15.0f, 15.0f, 0.0f}}},
    {4,
     200,
     0,
     {{2, 5.0f, 5.0f, 2.0f * kTheta},
      {2, 7.5f, 7.5f, 2.0f * kTheta},
      {4, 10.0f, 10.0f, 2.0f * kTheta + 0.15f},
      {6, 12.0f, 12.0f, 2.0f * kTheta + 0.3f}}},
    {4, 400, 0, {{3, 6.0f, 6.5f, 0.0f}, {6, 6.0f, 7.1f, 0.0f}, {10, 6.0f, 8.0f, 0.0f}, {14, 8.0f, 11.0f, 0.0f}}},
    {4, 500, 0, {{2, 4.0f, 4.0f, 0.0f}, {2, 5.0f, 5.0f, 0.0f}, {2, 6.0f, 6.0f, 0.0f}, {2, 8.0f, 8.0f, 0.0f}}},
    {4,
     600,
     0,
     {{1, P + 3.0f, P + 3.0f, 0.0f},
      {1, P + 4.0f, P + 4.0f, 0.0f},
      {1, P + 5.0f, P + 5.0f, 0.0f},
      {1, P + 6.0f, P + 6.0f, 0.0f}}},
    {4, 650, 0, {{1, 5.0f, 5.0f, 0.0f}, {1, 6.0f, 6.0f, 0.0f}, {3, 5.5f, 6.0f, 0.3f}, {3, 7.0f, 7.5f, 0.5f}}},
    {4, 660, 0, {{2, 7.5f, 7.5f, 0.0f}, {2, 7.5f, 7.5f, 0.0f}, {2, 10.0f, 10.0f, 0.0f}, {2, 12.0f, 12.0f, 0.0f}}},
    {4,
     810,
     0,
     {{1, P + 8.0f, P + 8.0f, 0.0f},
      {1, P + 12.0f, P + 12.0f, 0.0f},
      {1, P + 15.0f, P + 15.0f, 0.0f},
      {1, P + 20.0f, P + 20.0f, 0.0f}}},
    {4,
     840,
     0,
     {{1, P + 5.0f, P + 5.0f, 0.0f},
      {1, P + 5.0f, P + 5.0f, 0.0f},
      {1, P + 5.0f, P + 5.0f, 0.0f},
      {1, P + 5.0f, P + 5.0f, 0.0f}}},
    {4,
     2000,
     0,
     {{12, 8.0f, 8.0f, RingSpread(12, 11)},
      {12, 8.0f, 8.0f, RingSpread(12, 11)},
      {16, 8.0f, 8.0f, RingSpread(16, 15)},
      {20, 8.0f, 8.0f, RingSpread(20, 19)}}},
    {4,
     2050,
     0,
     {{0, kSkip, kSkip, kSkip},
      {28, 10.0f, 10.0f, RingSpread(28, 27)},
      {32, 15.0f, 15.0f, RingSpread(32, 31)},
      {32, 15.0f, 15.0f, RingSpread(32, 31)}}},
    {4, 2100, 0, {{1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}}},
    {4,
     2400,
     0,
     {{6, 4.0f, 4.0f, RingSpread(6, 5)},
      {6, 4.0f, 4.0f, RingSpread(6, 5)},
      {6, 4.0f, 4.0f, RingSpread(6, 5)},
      {6, 4.0f, 4.0f, RingSpread(6, 5)}}},
    {4, 2500, 0, {{1, 2.0f, 2.0f, 0.0f}, {1, 2.0f, 2.0f, 0.0f}, {1, 2.0f, 2.0f, 0.0f}, {1, 2.0f, 2.0f, 0.0f}}},
    {4,
     3500,
     0,
     {{32, 3.0f, 6.0f, RingSpread(32, 31)},
      {40, 4.0f, 8.0f, RingSpread(40, 39)},
      {48, 5.0f, 10.0f, RingSpread(48, 47)},
      {48, 4.0f, 8.0f, RingSpread(48, 47)}}},
    // Stage 5.
    {5, 100, 0, {{1, 6.0f, 6.0f, 0.0f}, {1, 6.0f, 6.0f, 0.0f}, {1, 6.0f, 6.0f, 0.0f}, {1, 6.0f, 6.0f, 0.0f}}},
    {5, 150, 0, {{1, 9.0f, 9.0f, 0.0f}, {1, 9.0f, 9.0f, 0.0f}, {1, 9.0f, 9.0f, 0.0f}, {1, 9.0f, 9.0f, 0.0f}}},
    {5, 350, 0, {{1, 6.0f, 6.0f, 0.0f}, {1, 6.0f, 6.0f, 0.0f}, {1, 7.5f, 7.5f, 0.0f}, {1, 9.0f, 9.0f, 0.0f}}},
    {5,
     360,
     0,
     {{0, kSkip, kSkip, kSkip},
      {12, 4.0f, 4.0f, RingSpread(12, 11)},
      {16, 5.0f, 5.0f, RingSpread(16, 15)},
      {20, 7.5f, 7.5f, RingSpread(20, 19)}}},
    {5,
     400,
     0,
     {{0, kSkip, kSkip, kSkip},
      {0, kSkip, kSkip, kSkip},
      {32, 5.0f, 5.0f, RingSpread(32, 31)},
      {40, 6.0f, 6.0f, RingSpread(40, 39)}}},
    {5,
     410,
     0,
     {{4, P + 3.0f, P + 3.0f, 0.15f * kPi},
      {4, P + 4.0f, P + 4.0f, 0.15f * kPi},
      {6, P + 6.0f, P + 6.0f, 0.25f * kPi},
      {6, P + 6.0f, P + 6.0f, 0.25f * kPi}}},
    {5,
     600,
     0,
     {{0, kSkip, kSkip, kSkip},
      {20, 8.0f, 8.0f, RingSpread(20, 19)},
      {18, 5.0f, 5.0f, RingSpread(18, 17)},
      {20, 4.0f, 4.0f, RingSpread(20, 19)}}},
    {5, 700, 0, {{1, 4.0f, 4.0f, 0.0f}, {1, 5.0f, 5.0f, 0.0f}, {1, 7.5f, 7.5f, 0.0f}, {1, 9.0f, 9.0f, 0.0f}}},
    {5, 710, 0, {{1, 5.0f, 5.0f, 0.0f}, {3, 5.0f, 5.0f, 0.9f}, {3, 6.5f, 6.5f, 1.1f}, {5, 7.5f, 7.5f, 3.0f}}},
    {5, 720, 0, {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {1, 9.0f, 9.0f, 0.0f}, {3, 9.0f, 10.0f, 0.0f}}},
    {5,
     730,
     0,
     {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {20, kSkip, kSkip, kSkip}, {32, kSkip, kSkip, kSkip}}},
    {5,
     920,
     0,
     {{8, 5.0f, 5.0f, RingSpread(8, 7)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)},
      {8, 5.0f, 5.0f, RingSpread(8, 7)}}},
    {5,
     990,
     0,
     {{4, 7.5f, 7.5f, 1.5f * kPi},
      {4, 7.5f, 7.5f, 1.5f * kPi},
      {4, 7.5f, 7.5f, 1.5f * kPi},
      {4, 7.5f, 7.5f, 1.5f * kPi}}},
    {5,
     995,
     0,
     {{4, 7.5f, 7.5f, 1.5f * kPi},
      {4, 7.5f, 7.5f, 1.5f * kPi},
      {4, 7.5f, 7.5f, 1.5f * kPi},
      {4, 7.5f, 7.5f, 1.5f * kPi}}},
    {5,
     1300,
     0,
     {{1, kSkip, kSkip, kSkip}, {1, kSkip, kSkip, kSkip}, {1, kSkip, kSkip, kSkip}, {1, kSkip, kSkip, kSkip}}},
    {5, 2200, 1, {{1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}}},
    {5, 2210, 1, {{1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f, 2210}, {1, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 0.0f, 0.0f}}},
    {5,
     2300,
     1,
     {{24, 6.0f, 6.0f, RingSpread(24, 23)},
      {40, 8.0f, 8.0f, RingSpread(40, 39)},
      {48, 10.0f, 10.0f, RingSpread(48, 47)},
      {60, 12.0f, 12.0f, RingSpread(60, 59)}}},
    {5,
     2350,
     1,
     {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {1, 16.0f, 16.0f, 0.0f}}},
    {5,
     2400,
     0,
     {{10, 6.0f, 6.0f, RingSpread(10, 9)},
      {16, 5.0f, 5.0f, RingSpread(16, 15)},
      {20, 6.0f, 6.0f, RingSpread(20, 19)},
      {16, 5.0f, 5.0f, RingSpread(16, 15)}}},
    {5, 2410, 0, {{1, 4.0f, 4.0f, 0.0f}, {1, 4.0f, 4.0f, 0.0f}, {1, 4.0f, 4.0f, 0.0f}, {1, 4.0f, 4.0f, 0.0f}}},
    {5, 2450, 0, {{0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {0, kSkip, kSkip, kSkip}, {1, 8.0f, 8.0f, 0.0f}}},
    {5,
     2500,
     0,
     {{0, kSkip, kSkip, kSkip},
      {40, 8.0f, 8.0f, RingSpread(40, 39)},
      {48, 10.0f, 10.0f, RingSpread(48, 47)},
      {60, 12.0f, 12.0f, RingSpread(60, 59)}}},
    {5,
     2800,
     0,
     {{6, 7.5f, 7.5f, RingSpread(6, 5)},
      {6, 7.5f, 7.5f, RingSpread(6, 5)},
      {6, 7.5f, 7.5f, RingSpread(6, 5)},
      {6, 7.5f, 7.5f, RingSpread(6, 5)}}},
    {5,
     3000,
     1,
     {{8, 1.5f, 1.5f, RingSpread(8, 7)},
      {6, 1.0f, 1.0f, RingSpread(6, 5)},
      {8, 2.0f, 2.0f, RingSpread(8, 7)},
      {6, 2.0f, 2.0f, RingSpread(6, 5)}}},
    {5, 3100, 1, {{1, 15.0f, 15.0f, 0.0f}, {1, 15.0f, 15.0f, 0.0f}, {1, 15.0f, 15.0f, 0.0f}, {1, 15.0f, 15.0f, 0.0f}}},
    {5, 4000, 1, {{1, 15.0f, 15.0f, 0.0f}, {1, 15.0f, 15.0f, 0.0f}, {1, 15.0f, 15.0f, 0.0f}, {1, 15.0f, 15.0f, 0.0f}}},
};

// Patterns whose bullets spawn away from the position passed in.
bool SpawnsAway(int stage, int id) {
  // Stage 4's pairs and streams place their bullets away from the position passed in, so only for
  // these ids the test skips the check that a bullet starts at the requested point.
  if (stage == 4) return id == 100 || id == 200 || id == 400 || id == 500 || id == 660;
  if (stage == 5) return id == 410 || id == 990 || id == 995 || id == 1300;
  // Every pattern of stages 1 to 3 starts its bullets at the requested position.
  return false;
}

// Combines the play fixture's setup with a PatternRow parameter, so each catalogue row runs the
// same body on a fresh fixture.
class BulletPatternTest : public PlayCoreTest, public ::testing::WithParamInterface<PatternRow> {};

// Any stage's request at `at` with the base angle `angle`, made by `owner`;
// the bullets it pushed.
std::vector<EnemyBullet> Fire(int stage, int id, Point at, float angle, const Enemy& owner) {
  using Generator = void (*)(int, const Point*, float, float, const Enemy*);
  // Indexed by stage minus 2, so the order must run from stage 2 to stage 5 and the stage passed
  // to Fire must lie from 1 to 5.
  static const Generator kGenerators[] = {Stage2FireBulletPattern, Stage3FireBulletPattern, Stage4FireBulletPattern,
                                          Stage5FireBulletPattern};
  // Empties the pool first, so the returned bullets are only those of this request and never
  // leftovers of an earlier one.
  gEnemyBullets.Clear();
  if (stage == 1) {
    // Stage 1's generator takes no speed parameter, so it cannot share the table's signature.
    Stage1FireBulletPattern(id, &at, angle, &owner);
  } else {
    kGenerators[stage - 2](id, &at, angle, kSpeedParam, &owner);
  }
  // Copies the pool into a vector, so results kept by a caller stay as they were when a later Fire
  // clears the pool again.
  return {gEnemyBullets.begin(), gEnemyBullets.end()};
}

// Lets googletest print a failing row as its stage and pattern instead of a dump of the struct's
// bytes.
void PrintTo(const PatternRow& row, std::ostream* out) { *out << "stage " << row.stage << ", pattern " << row.id; }
// Builds names such as Stage3_Pattern215; googletest needs these to be unique and made only of
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<PatternRow>& info) {
  return "Stage" + std::to_string(info.param.stage) + "_Pattern" + std::to_string(info.param.id);
}

TEST_P(BulletPatternTest, PushesItsBulletsWithTheirCountSpreadAndSpeedsOnEveryDifficulty) {
  const PatternRow& row = GetParam();
  Enemy owner = {};
  // A nonzero id that no default bullet would carry, so the ownerId check shows the generator
  // copied it from the owner.
  owner.id = 321;
  for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
    // Every failure inside this iteration is reported with its difficulty and the id actually
    // requested.
    SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << " id " << row.IdOn(difficulty));
    const Volley& c = row.volleys[difficulty];
    // The generators choose their volley from this run difficulty, so it is set before each
    // request.
    gRun.difficulty = static_cast<uint8_t>(difficulty);
    // Both coordinates are nonzero and differ, so a bullet placed at the origin or with its axes
    // swapped fails the position checks.
    const std::vector<EnemyBullet> bullets = Fire(row.stage, row.IdOn(difficulty), {12.0f, -34.0f}, kTheta, owner);
    // Fatal, so a wrong count ends the test before the loop reads bullets that are not there.
    ASSERT_EQ(static_cast<int>(bullets.size()), c.count);
    if (bullets.empty()) continue;
    // Sentinels far outside any real speed or angle, so the first bullet always replaces them.
    float minSpeed = 1e9f, maxSpeed = -1e9f, minOffset = 1e9f, maxOffset = -1e9f;
    for (const EnemyBullet& b : bullets) {
      minSpeed = std::fmin(minSpeed, b.speed);
      maxSpeed = std::fmax(maxSpeed, b.speed);
      // Offsets are raw differences with no wrapping into a range, so the catalogue's spreads,
      // such as 1.5 * pi, are written against unwrapped angles.
      minOffset = std::fmin(minOffset, b.moveAngle - kTheta);
      maxOffset = std::fmax(maxOffset, b.moveAngle - kTheta);
      // The behaviour field picks the mover that will update the bullet, and each stage's bullets
      // must use that stage's mover.
      EXPECT_EQ(b.behaviour, row.stage) << "the stage's mover";
      EXPECT_EQ(b.ownerId, 321);
      EXPECT_EQ(b.age, 0);
      // Holds for every bullet, even those that spawn away from the requested position.
      EXPECT_FLOAT_EQ(b.origin.x, b.pos.x);
      EXPECT_FLOAT_EQ(b.origin.y, b.pos.y);
      // Since origin equals pos, checking pos.x and origin.y covers both coordinates of both
      // points.
      if (!SpawnsAway(row.stage, row.id)) {
        EXPECT_FLOAT_EQ(b.pos.x, 12.0f);
        EXPECT_FLOAT_EQ(b.origin.y, -34.0f);
      }
    }
    // Only minSpeed is compared with kSkip; rows that skip the speeds write kSkip into both
    // columns.
    if (c.minSpeed != kSkip) {
      EXPECT_NEAR(minSpeed, c.minSpeed, 1e-4f);
      EXPECT_NEAR(maxSpeed, c.maxSpeed, 1e-4f);
    }
    if (c.spread != kSkip) {
      EXPECT_NEAR(maxOffset - minOffset, c.spread, 1e-4f);
    }
  }
}

// Runs the body once per entry of kRows, naming each case through CaseName.
INSTANTIATE_TEST_SUITE_P(Catalogues, BulletPatternTest, ::testing::ValuesIn(kRows), CaseName);

using BulletPatternRules = PlayCoreTest;

// An owner built once by an immediately called lambda, so the rule tests share one const enemy
// with id 150.
const Enemy kOwner = [] {
  Enemy e = {};
  e.id = 150;
  return e;
}();
// Requests from the origin, since these tests look at counts, types, ids and angles rather than
// positions.
const Point kAt = {0.0f, 0.0f};

// The angle may be changed so that the ellipse test can fire the same pattern under several base
// angles.
std::vector<EnemyBullet> FireStage1(int id, float angle = kTheta) { return Fire(1, id, kAt, angle, kOwner); }
std::vector<EnemyBullet> FireStage2(int id) { return Fire(2, id, kAt, kTheta, kOwner); }

// Any stage's request at the origin with the base angle kTheta.
std::vector<EnemyBullet> FireStage(int stage, int id) { return Fire(stage, id, kAt, kTheta, kOwner); }

// Families of four ids differ only in colour; some patterns are stored
// under the id whose motion rule they follow.
TEST_F(BulletPatternRules, FamiliesPickTheirColourAndPatternsAreStoredAsTheRuleTheyFollow) {
  struct Family {
    int stage;
    int id;
    int type;
    int color;
    // The patternId a bullet is stored with, which may differ from the id requested; 510 is stored
    // as 500 and 995 as 990.
    int storedId;
  };
  // Each entry is a requested id with the type, colour and stored id that every bullet it pushes
  // must carry.
  const Family kFamilies[] = {
      {1, 2200, BULLET_SMALL, COLOR_Y, 2200},     {1, 2201, BULLET_SMALL, COLOR_G, 2200},
      {1, 2202, BULLET_SMALL, COLOR_B, 2200},     {1, 2203, BULLET_SMALL, COLOR_P, 2200},
      {1, 3201, BULLET_SMALL, COLOR_G, 3200},     {1, 3203, BULLET_SMALL, COLOR_P, 3200},
      {1, 510, BULLET_SMALL, COLOR_R, 500},       {1, 1001, BULLET_ALMOND, COLOR_R, 1000},
      {1, 100, BULLET_ALMOND, COLOR_B, 100},      {1, 2500, BULLET_ALMOND, COLOR_R, 2500},
      {2, 200, BULLET_SMALL, COLOR_R, 200},       {2, 201, BULLET_SMALL, COLOR_B, 200},
      {2, 202, BULLET_SMALL, COLOR_G, 200},       {2, 203, BULLET_SMALL, COLOR_Y, 200},
      {2, 1100, BULLET_MEDIUM, COLOR_R, 1100},    {2, 2000, BULLET_ALMOND, COLOR_G, 2000},
      {3, 100, BULLET_ALMOND, COLOR_P, 100},      {3, 110, BULLET_ALMOND, COLOR_R, 100},
      {3, 215, BULLET_SMALL, COLOR_B, 215},       {3, 216, BULLET_SMALL, COLOR_Y, 215},
      {3, 1200, BULLET_SMALL, COLOR_R, 1200},     {3, 1205, BULLET_SMALL, COLOR_B, 1200},
      {3, 1210, BULLET_SMALL, COLOR_R, 1210},     {3, 1215, BULLET_SMALL, COLOR_B, 1210},
      {3, 1300, BULLET_MEDIUM, COLOR_R, 1300},    {3, 1305, BULLET_MEDIUM, COLOR_B, 1300},
      {3, 201, BULLET_ALMOND, COLOR_Y, 201},      {3, 1350, BULLET_ALMOND, COLOR_B, 1350},
      {3, 1600, BULLET_SMALL, COLOR_P, 1600},     {3, 970, BULLET_SMALL, COLOR_Y, 970},
      {4, 100, BULLET_ALMOND, COLOR_M, 100},      {4, 200, BULLET_ALMOND, COLOR_P, 200},
      {4, 600, BULLET_ALMOND, COLOR_G, 600},      {4, 810, BULLET_LARGE, COLOR_P, 810},
      {4, 2050, BULLET_MEDIUM, COLOR_P, 2050},    {4, 3500, BULLET_ALMOND, COLOR_G, 3500},
      {5, 100, BULLET_BAR, COLOR_P, 100},         {5, 350, BULLET_BAR, COLOR_R, 350},
      {5, 720, BULLET_BAR, COLOR_P, 720},         {5, 710, BULLET_LARGE, COLOR_B, 710},
      {5, 990, BULLET_LARGE, COLOR_R, 990},       {5, 995, BULLET_MEDIUM, COLOR_R, 990},
      {5, 2200, BULLET_MEDIUM, COLOR_Y, 2200},    {5, 2201, BULLET_MEDIUM, COLOR_G, 2200},
      {5, 2202, BULLET_MEDIUM, COLOR_B, 2200},    {5, 2203, BULLET_MEDIUM, COLOR_R, 2200},
      {5, 2210, BULLET_LARGE, COLOR_Y, 2210},     {5, 2213, BULLET_LARGE, COLOR_R, 2210},
      {5, 2350, BULLET_LARGE, COLOR_B, 2350},     {5, 2351, BULLET_LARGE, COLOR_R, 2350},
      {5, 3002, BULLET_ALMOND, COLOR_Y, 3000},    {5, 3003, BULLET_ALMOND, COLOR_G, 3000},
      {5, 3100, BULLET_SMALL, COLOR_B, 3100},     {5, 3102, BULLET_SMALL, COLOR_Y, 3100},
      {5, 4000, BULLET_BAR_CYCLE, COLOR_B, 4000}, {5, 4003, BULLET_BAR_CYCLE, COLOR_B, 4000},
      {5, 2450, BULLET_LARGE, COLOR_Y, 2450},     {5, 2800, BULLET_ALMOND, COLOR_R, 2800},
  };
  // Fired on Super, because some patterns, such as stage 5's 2350 and 2450, push bullets on Super
  // only.
  gRun.difficulty = DIFFICULTY_SUPER;
  for (const Family& f : kFamilies) {
    const std::vector<EnemyBullet> bullets = FireStage(f.stage, f.id);
    // Fatal, so an id that pushes nothing cannot pass the loop below vacuously.
    ASSERT_FALSE(bullets.empty()) << f.id;
    for (const EnemyBullet& b : bullets) {
      EXPECT_EQ(b.type, f.type) << f.id;
      EXPECT_EQ(b.color, f.color) << f.id;
      EXPECT_EQ(b.patternId, f.storedId) << f.id;
    }
  }
  // Pattern 500's type depends on the difficulty, so it is checked on each side of the change
  // rather than in the table.
  gRun.difficulty = DIFFICULTY_NORMAL;
  EXPECT_EQ(FireStage1(500)[0].type, BULLET_SMALL) << "pattern 500 is small below Hard";
  gRun.difficulty = DIFFICULTY_HARD;
  EXPECT_EQ(FireStage1(500)[0].type, BULLET_MEDIUM);
}

// Some patterns change their bullet type with the difficulty (stage 3's 900
// is smaller on Hard than on the difficulties either side of it).
TEST_F(BulletPatternRules, BulletTypesFollowTheDifficultyWhereTheCatalogueSaysSo) {
  struct TypeCase {
    int stage;
    int id;
    // One expected type per difficulty, indexed by the difficulty value.
    int types[4];  // Easy, Normal, Hard, Super
  };
  // Ids may be stepped colour variants that the catalogue rows never request, such as stage 5's
  // 2212.
  const TypeCase kTypes[] = {
      {3, 900, {BULLET_MEDIUM, BULLET_MEDIUM, BULLET_SMALL, BULLET_MEDIUM}},
      {3, 960, {BULLET_SMALL, BULLET_MEDIUM, BULLET_MEDIUM, BULLET_MEDIUM}},
      {4, 810, {BULLET_MEDIUM, BULLET_MEDIUM, BULLET_MEDIUM, BULLET_LARGE}},
      {5, 700, {BULLET_SMALL, BULLET_SMALL, BULLET_MEDIUM, BULLET_MEDIUM}},
      {5, 2400, {BULLET_SMALL, BULLET_SMALL, BULLET_MEDIUM, BULLET_MEDIUM}},
      {5, 2201, {BULLET_SMALL, BULLET_SMALL, BULLET_SMALL, BULLET_MEDIUM}},
      {5, 2212, {BULLET_MEDIUM, BULLET_MEDIUM, BULLET_MEDIUM, BULLET_LARGE}},
  };
  // A difficulty on which a pattern pushes nothing checks no type at all and passes.
  for (const TypeCase& c : kTypes) {
    for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
      gRun.difficulty = difficulty;
      for (const EnemyBullet& b : FireStage(c.stage, c.id)) {
        EXPECT_EQ(b.type, c.types[difficulty]) << "stage " << c.stage << " id " << c.id << " difficulty " << difficulty;
      }
    }
  }
  // Stage 5's 600 pushes nothing on Easy, so only Normal and Hard are read through [0].
  gRun.difficulty = DIFFICULTY_NORMAL;
  EXPECT_EQ(FireStage(5, 600)[0].type, BULLET_SMALL);
  gRun.difficulty = DIFFICULTY_HARD;
  EXPECT_EQ(FireStage(5, 600)[0].type, BULLET_MEDIUM);
}

TEST_F(BulletPatternRules, AnIdTheStageDoesNotKnowPushesNothing) {
  // Each id sits just beside a known one, such as 101 after 100 or 2204 after the family 2200 to
  // 2203, so a range test that is too wide pushes bullets and fails.
  for (int id : {0, 99, 101, 300, 1002, 2204, 3204, 9999}) EXPECT_TRUE(FireStage1(id).empty()) << id;
  for (int id : {0, 204, 551, 2300, 3001}) EXPECT_TRUE(FireStage2(id).empty()) << id;
  // Super is where the catalogue pushes the most, so an empty result here is caused by the id and
  // not by the difficulty.
  gRun.difficulty = DIFFICULTY_SUPER;
  // Ids are known per stage: 200 and 2200 are known to other stages but must push nothing on stage
  // 3.
  for (int id : {0, 101, 200, 217, 1201, 1220, 1306, 2200}) EXPECT_TRUE(FireStage(3, id).empty()) << id;
  for (int id : {0, 101, 300, 700, 820, 2001, 2200, 3501}) EXPECT_TRUE(FireStage(4, id).empty()) << id;
  for (int id : {0, 101, 991, 2204, 2214, 2304, 2501, 4004, 5000}) {
    EXPECT_TRUE(FireStage(5, id).empty()) << id;
  }
}

// Almonds and bars are drawn turned: some patterns show the base angle,
// the others their own direction of flight.
TEST_F(BulletPatternRules, DisplayAnglesShowTheBaseAngleOnlyWhereThePatternSaysSo) {
  gRun.difficulty = DIFFICULTY_SUPER;
  // These patterns draw every bullet turned to the base angle, whatever direction it flies.
  for (int id : {200, 400, 410, 500, 510, 3000, 3100, 3200}) {
    for (const EnemyBullet& b : FireStage1(id)) EXPECT_FLOAT_EQ(b.displayAngle, kTheta) << id;
  }
  // These draw each bullet along its own flight direction, so display and move angles must match
  // bullet by bullet.
  for (int id : {100, 1000, 2500}) {
    for (const EnemyBullet& b : FireStage1(id)) EXPECT_FLOAT_EQ(b.displayAngle, b.moveAngle) << id;
  }
  for (const EnemyBullet& b : FireStage2(2200)) EXPECT_FLOAT_EQ(b.displayAngle, kTheta);
  for (const EnemyBullet& b : FireStage2(900)) EXPECT_FLOAT_EQ(b.displayAngle, b.moveAngle);
  struct Shown {
    int stage;
    int id;
  };
  for (const Shown& s : {Shown{3, 380}, Shown{4, 650}, Shown{5, 730}, Shown{5, 990}, Shown{5, 995}}) {
    for (const EnemyBullet& b : FireStage(s.stage, s.id)) EXPECT_FLOAT_EQ(b.displayAngle, kTheta) << s.id;
  }
  for (const Shown& s :
       {Shown{3, 100}, Shown{3, 1350}, Shown{4, 200}, Shown{4, 3500}, Shown{5, 2300}, Shown{5, 2500}, Shown{5, 410}}) {
    for (const EnemyBullet& b : FireStage(s.stage, s.id)) EXPECT_FLOAT_EQ(b.displayAngle, b.moveAngle) << s.id;
  }
}

TEST_F(BulletPatternRules, BulletsArePushedInTheCataloguesOrder) {
  gRun.difficulty = DIFFICULTY_NORMAL;
  // 400: the geometric line (fastest first, along the base angle), then the
  // ring from its backward bullet round, leaving out i = -2..2.
  const std::vector<EnemyBullet> line = FireStage1(400);
  // On Normal the line holds the first six bullets; bullet i has speed 3 * 0.975^(i+1), from 2.925
  // down to about 2.56.
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(line[i].moveAngle, kTheta);
    EXPECT_NEAR(line[i].speed, 3.0f * Pow(0.975f, i + 1), 1e-5f);
  }
  // The ring starts with the bullet flying straight backward, pi away from the base angle.
  EXPECT_NEAR(line[6].moveAngle, kTheta - kPi, 1e-5f);
  // Consecutive ring bullets differ by one step of 2 * pi / 24; across the left-out positions i =
  // -2..2, bullets 15 and 16 are six steps apart, a quarter turn. Ten ring bullets before the gap
  // and nine after, plus the line's six, give the row's 25.
  EXPECT_NEAR(line[15].moveAngle - line[16].moveAngle, -6.0f * 2.0f * kPi / 24.0f, 1e-5f) << "the gap";
  // 200: i = -3..3, the centre fastest.
  const std::vector<EnemyBullet> spray = FireStage1(200);
  // Offsets run from -0.15 to +0.15 in steps of 0.05, the 0.3 spread of the row's Normal column.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(spray[i].moveAngle, kTheta + 0.05f * static_cast<float>(i - 3), 1e-6f);
  // The centre bullet, index 3, carries Normal's top speed of 7.0.
  EXPECT_FLOAT_EQ(spray[3].speed, 7.0f);
  // Stage 2 lines go slowest first.
  const std::vector<EnemyBullet> line2 = FireStage2(200);
  // Compares the first and last of Normal's three bullets.
  EXPECT_LT(line2[0].speed, line2[2].speed);
  // Stage 2's Super fan: three waves of five, each wave faster.
  gRun.difficulty = DIFFICULTY_SUPER;
  const std::vector<EnemyBullet> waves = FireStage2(100);
  // The fan's first bullet sits at the most negative offset, -0.6, half of Super's 1.2 spread.
  EXPECT_NEAR(waves[0].moveAngle, kTheta - 0.6f, 1e-6f);
  // Index 5 starts the second wave of five, so its speed shows the wave's step up.
  EXPECT_NEAR(waves[5].speed, 9.35f, 1e-5f);
}

// The ellipse lies in field axes whatever the base angle: 30 wide, 20 high, scaled by k.
TEST_F(BulletPatternRules, EllipticalRingsIgnoreTheBaseAngle) {
  // On Hard the scale is 0.75: the semi-axes become 22.5 along x and 15 along y, the row's top and
  // bottom speeds.
  gRun.difficulty = DIFFICULTY_HARD;
  for (float angle : {0.0f, 1.0f, -2.5f}) {
    const std::vector<EnemyBullet> ring = FireStage1(2500, angle);
    ASSERT_EQ(ring.size(), 40u);
    for (const EnemyBullet& b : ring) {
      // Splitting the velocity and dividing by the scaled semi-axes must land every bullet on the
      // unit circle, whichever base angle was passed.
      const float vx = b.speed * std::cos(b.moveAngle) / (0.75f * 30.0f);
      const float vy = b.speed * std::sin(b.moveAngle) / (0.75f * 20.0f);
      EXPECT_NEAR(vx * vx + vy * vy, 1.0f, 1e-4f);
    }
    // The middle bullet of 40 has t = 0, flying along +x at 30 * 0.75.
    EXPECT_NEAR(ring[20].speed, 22.5f, 1e-4f) << "t = 0 points along +x";
    // A move angle of exactly zero for base angles 0, 1 and -2.5 shows the ring is laid in field
    // axes.
    EXPECT_NEAR(ring[20].moveAngle, 0.0f, 1e-5f);
  }
}

// One random phase per call, drawn before any bullet, whatever the difficulty.
TEST_F(BulletPatternRules, TheChicksScatterDrawsExactlyOneRandomNumberPerCall) {
  for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
    gRun.difficulty = difficulty;
    // The first draw after seeding 5 is the phase and the second is noted, so the sequence can be
    // replayed.
    SeedRandom(5);
    const int phaseDraw = RandomInt(10);
    const int next = RandomInt(99);
    // Reseeding gives the generator the very sequence just read, so its phase equals phaseDraw.
    SeedRandom(5);
    const std::vector<EnemyBullet> ring = FireStage1(3200);
    // The next draw matching the second one proves the call drew exactly one number.
    EXPECT_EQ(RandomInt(99), next) << difficulty;
    const int n = static_cast<int>(ring.size());
    // The middle bullet sits at t equal to the phase, so its speed gives the scale k.
    const float k = ring[static_cast<size_t>(n / 2)].speed;  // t = phase
    // The draw maps to t in steps of 0.025; a draw of 4 gives t = 0.1.
    const float t = 0.025f * static_cast<float>(phaseDraw);
    // The direction at t on an ellipse 30 wide and 10 high; the scale k cancels inside atan2, so
    // the angle alone checks the phase.
    EXPECT_NEAR(ring[static_cast<size_t>(n / 2)].moveAngle, std::atan2(10.0f * std::sin(t), 30.0f * std::cos(t)),
                1e-5f);
    EXPECT_GT(k, 0.0f);
  }
  // Left on Super by the loop above; firing 3000 and 2500 between two identical seedings must
  // leave the first draw unchanged.
  SeedRandom(5);
  const int first = RandomInt(99);
  SeedRandom(5);
  FireStage1(3000);
  FireStage1(2500);
  EXPECT_EQ(RandomInt(99), first) << "the other patterns draw nothing";
}

}  // namespace

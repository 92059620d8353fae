// Stage 3's wave sections: rocket balloons rising from below the top edge,
// clowns on balls, tents that land with pigeons on their roofs, gondola
// balloons, rings of swaying balloons and, after the mid-boss, Ferris wheels.
// The waves are the same on every difficulty; the enemies' own behaviours
// carry the difficulty.
#include <cmath>
#include <initializer_list>

#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "presentation/words.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;

// ---- placements ------------------------------------------------------------------

Enemy* Place(int code, Point at) {
  Enemy* e = SpawnStage3Enemy(code);
  if (e != nullptr) e->pos = at;
  return e;
}

// The clown comes along on its ball, which rolls down the field.
void Ball(float x, float y) {
  if (Enemy* ball = Place(S3_CLOWN, {x, y})) {
    ball->speed = 2.0f;
    ball->baseAngle = kPi / 2.0f;
    ball->code = S3_ROLLING_BALL;
    ball->armoured = 0;
  }
}

void Balls(std::initializer_list<float> xs, float y) {
  for (float x : xs) Ball(x, y);
}

void RocketBalloon(Point at, float sideways, float climb) {
  if (Enemy* balloon = Place(S3_ROCKET_BALLOON, at)) {
    balloon->speed = sideways;
    balloon->auxValue = climb;
    balloon->code = S3_RISING_ROCKET_BALLOON;
  }
}

// Which of a rocket balloon's height and drift is drawn first after its x.
// The rows of the stage list them in two orders and replays depend on each
// row drawing as it is written.
enum class RocketDraws { kHeightFirst, kDriftFirst };

// y = -340 - RandomInt(heightSpread) and the unsigned drift
// RandomInt(driftSteps)/20 + leastDrift, drawn in the row's order.
void DrawHeightAndDrift(RocketDraws order, int heightSpread, int driftSteps, float leastDrift, float* y, float* drift) {
  if (order == RocketDraws::kDriftFirst) {
    *drift = static_cast<float>(RandomInt(driftSteps)) / 20.0f + leastDrift;
    *y = -340.0f - static_cast<float>(RandomInt(heightSpread));
  } else {
    *y = -340.0f - static_cast<float>(RandomInt(heightSpread));
    *drift = static_cast<float>(RandomInt(driftSteps)) / 20.0f + leastDrift;
  }
}

// Anywhere across the field, drifting toward the centre; x is drawn first.
void RocketBalloonTowardCentre(RocketDraws order, int heightSpread, int driftSteps, float leastDrift, float climb) {
  const float x = static_cast<float>(RandomInt(600) - 300);
  float y = 0.0f;
  float drift = 0.0f;
  DrawHeightAndDrift(order, heightSpread, driftSteps, leastDrift, &y, &drift);
  RocketBalloon({x, y}, x > 0.0f ? -drift : drift, climb);
}

// From one side (-1 left, 1 right) of the field, drifting to the other.
void RocketBalloonFromSide(RocketDraws order, float sign) {
  const float x = sign * static_cast<float>(RandomInt(200) + 100);
  float y = 0.0f;
  float drift = 0.0f;
  DrawHeightAndDrift(order, 100, 16, 0.3f, &y, &drift);
  RocketBalloon({x, y}, -sign * drift, 4.5f);
}

void GondolaBalloon(float x, uint8_t side) {
  if (Enemy* balloon = Place(S3_GONDOLA_BALLOON, {x, -400.0f})) {
    balloon->speed = 7.5f;
    balloon->side = side;
    balloon->armoured = 1;
  }
}

// Seven pigeons on an arc over the roof; they sit still and unseen until the
// tent has landed.
void PigeonsOn(int tentId) {
  for (int k = 0; k <= 6; ++k) {
    const double a = -3.141592653589793 / 4.0 + static_cast<double>(k) * 3.141592653589793 / 4.0;
    Enemy* pigeon = Place(S3_PIGEON, {-1000.0f, -1000.0f});
    if (pigeon == nullptr) continue;
    pigeon->linkId = tentId;
    pigeon->mount = {50.0f * static_cast<float>(std::cos(a)), -100.0f + 40.0f * static_cast<float>(std::sin(a))};
    pigeon->baseAngle = static_cast<float>(a);
    pigeon->alpha = 0.0f;
    pigeon->hittable = 0;
  }
}

void Tent(Point at, uint8_t side) {
  Enemy* tent = Place(S3_TENT, at);
  if (tent == nullptr) return;
  tent->side = side;
  tent->armoured = 1;
  PigeonsOn(tent->id);
}

// Eight swaying balloons on an ellipse about the centre, in mirrored pairs
// from the top; the right one of each pair drifts by `driftRight`, the left
// one by `driftLeft`.
struct Ring {
  Point centre;
  float halfWidth;
  float halfHeight;
  float rise;
  float driftRight;
  float driftLeft;
};

void SwayingBalloon(Point at, float rise, float drift) {
  if (Enemy* balloon = Place(S3_SWAYING_BALLOON, at)) {
    balloon->speed = rise;
    balloon->auxValue = drift;
  }
}

void BalloonRing(const Ring& r) {
  static const double kDegrees[4] = {-67.5, -22.5, 22.5, 67.5};
  for (double degrees : kDegrees) {
    const double theta = degrees * 3.141592653589793 / 180.0;
    const float dx = r.halfWidth * static_cast<float>(std::cos(theta));
    const float y = r.centre.y + r.halfHeight * static_cast<float>(std::sin(theta));
    SwayingBalloon({r.centre.x + dx, y}, r.rise, r.driftRight);
    SwayingBalloon({r.centre.x - dx, y}, r.rise, r.driftLeft);
  }
}

Ring EvenRing(Point centre, float halfWidth, float halfHeight, float rise, float drift) {
  return {centre, halfWidth, halfHeight, rise, drift, drift};
}

// The hub comes down from far above and turns its wheel one way.
void Wheel(float x, uint8_t side) {
  if (Enemy* hub = Place(S3_WHEEL, {x, -800.0f})) {
    hub->speed = 0.5f;
    hub->side = side;
  }
}

// Five short caution signs in a zigzag along the top of one side, lit one after another.
void CautionSigns(float sign) {
  static const Point kSigns[5] = {{-240, -264}, {-192, -216}, {-144, -264}, {-96, -216}, {-48, -264}};
  for (int i = 0; i < 5; ++i) {
    const Point at = {sign * kSigns[i].x, kSigns[i].y};
    SpawnEffect(EFFECT_CAUTION_SHORT, 7, 0.0f, &at, -5 * i, -1);
  }
}

// The run index k when t = start + step * k for k below count, else -1.
int RunIndex(int t, int start, int step, int count) {
  if (t < start || (t - start) % step != 0) return -1;
  const int k = (t - start) / step;
  return k < count ? k : -1;
}

// Within [from, to] an empty field skips the rest of a quiet stretch.
void SkipWhenEmpty(int from, int to, int target) {
  if (gStage.sectionFrame >= from && gStage.sectionFrame <= to && gEnemies.empty()) gStage.sectionFrame = target;
}

// ---- the ends of the sections -------------------------------------------------------

void EndSecondWaves() {
  SetStageSection(SECTION_SUB_BOSS);
  gStage3Background.cues.highView = 1;
  gStage.chainTimerRunning = 0;
  const Point centre = {0.0f, 0.0f};
  SpawnWord(&centre, WORD_WARNING);
}

void EndThirdWaves() {
  SetStageSection(11);
  gStage3Background.phase = 1;
  ClearField(CLEAR_ALL);
  gStage.chainTimerRunning = 0;
}

// ---- section 7's list ---------------------------------------------------------------

void ThirdWaveWheels(int t) {
  if (t == 100) Wheel(250.0f, 0);
  if (t == 1100) Wheel(-200.0f, 1);
  if (t == 2100) Wheel(150.0f, 0);
  if (t == 3100) {
    Wheel(350.0f, 0);
    Wheel(-350.0f, 1);
  }
}

void ThirdWaveRings(int t) {
  if (t == 1500) BalloonRing(EvenRing({-200.0f, -400.0f}, 120.0f, 120.0f, 3.0f, 0.75f));
  if (t == 1800) BalloonRing(EvenRing({200.0f, -400.0f}, 120.0f, 120.0f, 3.0f, -0.75f));
  if (t == 3700) BalloonRing(EvenRing({-250.0f, -450.0f}, 80.0f, 80.0f, 3.0f, 0.75f));
  if (t == 3900) BalloonRing(EvenRing({250.0f, -450.0f}, 80.0f, 80.0f, 3.0f, -0.75f));
  if (t == 4400) BalloonRing({{0.0f, -400.0f}, 250.0f, 80.0f, 3.0f, -0.75f, 0.75f});
  if (t == 4800) {
    BalloonRing(EvenRing({-300.0f, -400.0f}, 80.0f, 80.0f, 3.5f, 1.0f));
    BalloonRing(EvenRing({300.0f, -400.0f}, 80.0f, 80.0f, 3.5f, -1.0f));
  }
}

void ThirdWaveGondolas(int t) {
  if (t == 2300) GondolaBalloon(180.0f, 0);
  if (t == 2600) GondolaBalloon(-180.0f, 1);
  if (t == 3000) GondolaBalloon(120.0f, 0);
  if (t == 3200) GondolaBalloon(-120.0f, 1);
}

}  // namespace

// Section 2 is kept in list order: the events of one frame run as written,
// and the quiet stretches end early once the field is empty.
void RunStage3FirstWaves() {
  if (RunIndex(gStage.sectionFrame, 50, 20, 30) >= 0)
    RocketBalloonTowardCentre(RocketDraws::kHeightFirst, 100, 16, 0.3f, 4.5f);
  if (gStage.sectionFrame == 600) Balls({0.0f, 200.0f, -200.0f}, -550.0f);
  if (gStage.sectionFrame == 800) Balls({100.0f, -100.0f}, -550.0f);
  SkipWhenEmpty(800, 1899, 1990);
  if (gStage.sectionFrame == 2000) Tent({-150.0f, -400.0f}, 0);
  if (gStage.sectionFrame == 2200) GondolaBalloon(120.0f, 0);
  SkipWhenEmpty(2200, 2899, 2990);
  if (gStage.sectionFrame == 3000) Tent({150.0f, -400.0f}, 1);
  if (gStage.sectionFrame == 3200) GondolaBalloon(-120.0f, 1);
  if (gStage.sectionFrame == 3500) BalloonRing(EvenRing({200.0f, -400.0f}, 120.0f, 80.0f, 3.0f, -0.75f));
  if (gStage.sectionFrame == 3700) BalloonRing(EvenRing({-200.0f, -400.0f}, 120.0f, 80.0f, 3.0f, 0.75f));
  if (gStage.sectionFrame >= 3700 && gEnemies.empty()) SetStageSection(3);
}

void RunStage3SecondWaves() {
  if (gStage.sectionFrame == 100) Tent({150.0f, -75.0f}, 0);
  if (gStage.sectionFrame == 150) CautionSigns(1.0f);
  if (RunIndex(gStage.sectionFrame, 300, 30, 10) >= 0) RocketBalloonFromSide(RocketDraws::kHeightFirst, -1.0f);
  if (gStage.sectionFrame == 600) Tent({-150.0f, -75.0f}, 0);
  if (gStage.sectionFrame == 650) CautionSigns(-1.0f);
  if (RunIndex(gStage.sectionFrame, 800, 30, 10) >= 0) RocketBalloonFromSide(RocketDraws::kDriftFirst, 1.0f);
  SkipWhenEmpty(900, 1199, 1290);
  if (gStage.sectionFrame == 1300) {
    GondolaBalloon(150.0f, 1);
    GondolaBalloon(-150.0f, 0);
  }
  if (RunIndex(gStage.sectionFrame, 1500, 25, 20) >= 0) {
    RocketBalloonTowardCentre(RocketDraws::kDriftFirst, 100, 16, 0.3f, 4.5f);
  }
  SkipWhenEmpty(2000, 2399, 2490);
  if (gStage.sectionFrame == 2500) Balls({0.0f, 240.0f, -240.0f}, -350.0f);
  if (gStage.sectionFrame == 2650) Balls({80.0f, -80.0f}, -350.0f);
  if (gStage.sectionFrame == 2800) Balls({-160.0f, 160.0f}, -350.0f);
  if (gStage.sectionFrame >= 2800 && gEnemies.empty()) EndSecondWaves();
}

void RunStage3ThirdWaves() {
  const int t = gStage.sectionFrame;
  if (RunIndex(t, 300, 50, 40) >= 0) RocketBalloonTowardCentre(RocketDraws::kHeightFirst, 50, 10, 0.25f, 5.0f);
  ThirdWaveWheels(t);
  if (t == 400) gStage.chainTimerRunning = 1;
  ThirdWaveRings(t);
  ThirdWaveGondolas(t);
  if (t > 4800 && gEnemies.empty()) EndThirdWaves();
}

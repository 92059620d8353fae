// The formations that hold a fixed shape around the heroine, and the one
// callback of the formations without Rbits. Each shape is a placement rule
// run by the common Rbit frame; the fire rhythm and shot kind come from the
// formation table.
#include "play/formation_behaviours.h"
#include "play/player.h"
#include "play/rbit_frame.h"

using namespace rbit;

namespace {

// Front: pairs on a half ring of 60 above the heroine, each firing outward.
RbitPlace PlaceFront(const Player* p, int i) {
  const float theta = -kHalfPi + MinusPlus(i) * (0.125f + 0.25f * Row(i));
  return {OnCircle(Centre(p), 60.0f, theta), theta};
}

// Ria: the same ring below the heroine.
RbitPlace PlaceRia(const Player* p, int i) {
  const float theta = kHalfPi - MinusPlus(i) * (0.125f + 0.25f * Row(i));
  return {OnCircle(Centre(p), 60.0f, theta), theta};
}

// Obit: a ring of 60 turning once every 360 frames; odd slots 0.2 ahead.
// Rbit counts are even in play; a lone unit still gets a place, not a NaN.
RbitPlace PlaceObit(const Player* p, int i) {
  const float pairs = static_cast<float>(p->rbitCount >= 2 ? p->rbitCount / 2 : 1);
  const float theta = static_cast<float>(Row(i)) / pairs * kTwoPi + (IsEven(i) ? 0.0f : 0.2f) + FramePhase(360);
  return {OnCircle(Centre(p), 60.0f, theta), theta + kHalfPi};
}

// Fire: a narrow arch above the heroine, narrower still in slow mode.
RbitPlace PlaceFire(const Player* p, int i) {
  const float theta = -kHalfPi - MinusPlus(i) * (0.15f + 0.3f * Row(i));
  const float w = IsSlowMode(p) ? 20.0f : 40.0f;
  return {Offset(Centre(p), w * Cos(theta), 80.0f * Sin(theta)), -kHalfPi};
}

// Support: a wide arch of 100 below the heroine, firing forward.
RbitPlace PlaceSupport(const Player* p, int i) {
  const float theta = kHalfPi - MinusPlus(i) * (0.15f + 0.3f * Row(i));
  return {OnCircle(Centre(p), 100.0f, theta), -kHalfPi};
}

// Shell: two half shells beside the heroine, closer together in slow mode.
RbitPlace PlaceShell(const Player* p, int i) {
  const float k = IsSlowMode(p) ? 0.1f : 0.2f;
  const float hk = static_cast<float>(HalfCountLess1(p)) * k;
  const float step = 2.0f * k * static_cast<float>(Row(i));
  const float theta = IsEven(i) ? kPi - hk + step : hk - step;
  const float side = IsEven(i) ? -30.0f : 30.0f;
  return {Offset(Centre(p), 30.0f * Cos(theta) + side, 60.0f * Sin(theta)), theta};
}

float ColumnAngle(const Player* p, int i, float start) {
  return start - 0.3f * static_cast<float>(HalfCountLess1(p)) + 0.6f * static_cast<float>(Row(i));
}

// TwinCannon: two columns 120 to the sides.
RbitPlace PlaceTwinCannon(const Player* p, int i) {
  const float theta = ColumnAngle(p, i, -kHalfPi);
  return {Offset(Centre(p), 15.0f * Cos(theta) + MinusPlus(i) * 120.0f, 60.0f * Sin(theta)), -kHalfPi};
}

// 3way: two short columns tilted outward, more while UP is held.
RbitPlace PlaceThreeWay(const Player* p, int i) {
  const float theta = ColumnAngle(p, i, -kHalfPi);
  const float tilt = IsHeld(INPUT_UP) ? 0.75f : 0.5f;
  const float t = MinusPlus(i) * tilt;
  const float x = 15.0f * Cos(theta);
  const float y = 20.0f * Sin(theta);
  const Point turned = {x * Cos(t) - y * Sin(t), y * Cos(t) + x * Sin(t)};
  return {Offset(Centre(p), MinusPlus(i) * 40.0f + turned.x, 10.0f + turned.y), t - kHalfPi};
}

// Back: two columns firing backward, drawn in to 30 in slow mode.
RbitPlace PlaceBack(const Player* p, int i) {
  const float theta = ColumnAngle(p, i, kHalfPi);
  const float s = IsSlowMode(p) ? 30.0f : 10.0f * Count(p);
  return {Offset(Centre(p), 15.0f * Cos(theta) + MinusPlus(i) * s, 60.0f * Sin(theta)), kHalfPi};
}

// Wall: a line 60 above the heroine.
RbitPlace PlaceWall(const Player* p, int i) {
  return {Offset(Centre(p), MinusPlus(i) * (20.0f + 40.0f * Row(i)), -60.0f), -kHalfPi};
}

// The tail angle of TwinTail and Wing: steered by held keys, UP winning over
// DOWN, LEFT and RIGHT cancelling each other.
float TailAngle(int i) {
  const bool even = IsEven(i);
  float b = even ? 3.0f * kPi / 4.0f : kPi / 4.0f;
  if (IsHeld(INPUT_DOWN)) b = even ? 5.0f * kPi / 6.0f : kPi / 6.0f;
  if (IsHeld(INPUT_UP)) b = even ? 2.0f * kPi / 3.0f : kPi / 3.0f;
  if (IsHeld(INPUT_LEFT)) b -= kPi / 10.0f;
  if (IsHeld(INPUT_RIGHT)) b += kPi / 10.0f;
  return b;
}

RbitPlace PlaceTwinTail(const Player* p, int i) {
  const float b = TailAngle(i);
  const float spread = 0.075f * static_cast<float>(i);
  return {OnCircle(Centre(p), 30.0f + 10.0f * Row(i), b), IsEven(i) ? b + spread : b - spread};
}

// Niagara: a line 300 above the heroine, firing down.
RbitPlace PlaceNiagara(const Player* p, int i) {
  const float s = Sin(0.4f + 0.8f * static_cast<float>(Row(i)));
  const float dx = MinusPlus(i) * (20.0f + 40.0f * Row(i));
  const float dy = -300.0f - MinusPlus(i) * 20.0f * s;
  return {Offset(Centre(p), dx, dy), kHalfPi};
}

RbitPlace PlaceWing(const Player* p, int i) {
  const float b = TailAngle(i);
  const Point onTail = OnCircle(Centre(p), 30.0f + 24.0f * Row(i), b);
  return {Offset(onTail, 0.0f, 10.0f), IsEven(i) ? b + kHalfPi : b - kHalfPi};
}

// Cross: guards of the heroine's sides and back, by slot.
struct CrossSlot {
  float x;
  float y;
  float aim;
};
const CrossSlot kCrossSlots[RBIT_UNIT_COUNT] = {
    {5, 30, kHalfPi},  {-5, 30, kHalfPi},  {30, 0, 0}, {-30, 0, kPi}, {30, -8, 0},       {-30, -8, kPi},
    {10, 30, kHalfPi}, {-10, 30, kHalfPi}, {30, 8, 0}, {-30, 8, kPi}, {15, 30, kHalfPi}, {-15, 30, kHalfPi},
};

RbitPlace PlaceCross(const Player* p, int i) {
  const CrossSlot& slot = kCrossSlots[i];
  return {Offset(Heroine(p), slot.x, slot.y), slot.aim};
}

// Wave: two arcs below the heroine whose aims swing once every 120 frames.
RbitPlace PlaceWave(const Player* p, int i) {
  const float theta = -kHalfPi + MinusPlus(i) * 0.3f * static_cast<float>(Row(i));
  const float s = Sin(FramePhase(120));
  const float aim = IsEven(i) ? -kHalfPi - 0.25f + 0.5f * s : -kHalfPi + 0.25f - 0.5f * s;
  return {Offset(Centre(p), 50.0f * Cos(theta) + MinusPlus(i) * 30.0f, 20.0f * Sin(theta) + 30.0f), aim};
}

// Child: on the heroine's past positions, 5 trail entries apart.
RbitPlace PlaceChild(const Player* p, int i) {
  const TrailEntry& entry = p->trail[(p->trailIndex + 4 + 5 * i) % PLAYER_TRAIL_LENGTH];
  return {{entry.x, entry.y}, -kHalfPi};
}

void RunCentred(Player* p, const RbitFormationRule& rule) {
  CentreOnHeroine(p);
  RunRbitFrame(p, rule);
}

}  // namespace

void UpdateFormationFront(Player* p) { RunCentred(p, {PlaceFront, true, FireRbitCommon}); }
void UpdateFormationRia(Player* p) { RunCentred(p, {PlaceRia, false, FireRbitCommon}); }
void UpdateFormationObit(Player* p) { RunCentred(p, {PlaceObit, false, FireRbitCommon}); }
void UpdateFormationFire(Player* p) { RunCentred(p, {PlaceFire, true, FireRbitCommon}); }
void UpdateFormationSupport(Player* p) { RunCentred(p, {PlaceSupport, true, FireRbitCommon}); }
void UpdateFormationShell(Player* p) { RunCentred(p, {PlaceShell, true, FireRbitCommon}); }
void UpdateFormationTwinCannon(Player* p) { RunCentred(p, {PlaceTwinCannon, true, FireRbitCommon}); }
void UpdateFormationThreeWay(Player* p) { RunCentred(p, {PlaceThreeWay, true, FireRbitCommon}); }
void UpdateFormationBack(Player* p) { RunCentred(p, {PlaceBack, true, FireRbitCommon}); }
void UpdateFormationWall(Player* p) { RunCentred(p, {PlaceWall, true, FireRbitCommon}); }
void UpdateFormationTwinTail(Player* p) { RunCentred(p, {PlaceTwinTail, true, FireRbitCommon}); }
void UpdateFormationNiagara(Player* p) { RunCentred(p, {PlaceNiagara, true, FireRbitCommon}); }
void UpdateFormationWing(Player* p) { RunCentred(p, {PlaceWing, true, FireRbitCommon}); }
void UpdateFormationCross(Player* p) { RunCentred(p, {PlaceCross, true, FireRbitCommon}); }
void UpdateFormationWave(Player* p) { RunCentred(p, {PlaceWave, true, FireRbitByRow}); }
void UpdateFormationChild(Player* p) { RunCentred(p, {PlaceChild, true, FireRbitCommon}); }

void UpdateFormationEmpty(Player* p) {
  CentreOnHeroine(p);
  for (RbitUnit& unit : p->units) unit.active = 0;
}

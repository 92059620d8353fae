// The frame that every formation's Rbit update shares, and the notation its
// placement rules use. A formation is told by a rule: where slot i goes and
// where it aims, whether the unit's y is kept on the field, and how it fires.
// The update callback first moves the formation's centre, angle or radius,
// then runs the frame, which activates the units below the Rbit count, moves
// captured and flying units, and places and fires the units in formation.
#pragma once

#include <cmath>

#include "app/input.h"
#include "app/maths.h"
#include "play/player.h"
#include "play/run_state.h"

struct RbitPlace {
  Point target;
  float aim;
};

struct RbitFormationRule {
  RbitPlace (*place)(const Player* player, int slot);
  bool clampY;
  // Fires a unit that sits in formation (slot given for the staggered rules).
  void (*fire)(RbitUnit* unit, Player* player, int slot);
};

// Runs steps 2 and 3 of the frame for all twelve slots.
void RunRbitFrame(Player* player, const RbitFormationRule& rule);

// Fire rules: the common one, and one staggered by 4 frames per row.
void FireRbitCommon(RbitUnit* unit, Player* player, int slot);
void FireRbitByRow(RbitUnit* unit, Player* player, int slot);

namespace rbit {

constexpr float kPi = MATH_PI_F;
constexpr float kTwoPi = MATH_TWO_PI_F;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

inline float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

inline int Row(int slot) { return slot / 2; }
inline bool IsEven(int slot) { return slot % 2 == 0; }
// -1 for an even slot, +1 for an odd one: the "∓" of the placement rules.
inline float MinusPlus(int slot) { return IsEven(slot) ? -1.0f : 1.0f; }
// h = (n / 2) - 1 with the Rbit count n.
inline int HalfCountLess1(const Player* p) { return p->rbitCount / 2 - 1; }
inline float Count(const Player* p) { return static_cast<float>(p->rbitCount); }

inline Point Centre(const Player* p) { return {p->formationCentreX, p->formationCentreY}; }
inline Point Heroine(const Player* p) { return {p->x, p->y}; }
// from + r R(θ)
inline Point OnCircle(Point from, float r, float theta) { return {from.x + r * Cos(theta), from.y + r * Sin(theta)}; }
inline Point Offset(Point from, float dx, float dy) { return {from.x + dx, from.y + dy}; }

// A full turn split into `period` steps, at step (frame mod period).
inline float FramePhase(int period) {
  return static_cast<float>(gStage.stageFrame % period) / static_cast<float>(period) * kTwoPi;
}

inline bool IsDown(int input) { return gPlayInput[input] == KEY_HELD || gPlayInput[input] == KEY_PRESSED; }
// Held since an earlier frame: a key pressed in this very frame is not yet held.
inline bool IsHeld(int input) { return gPlayInput[input] == KEY_HELD; }

inline void CentreOnHeroine(Player* p) {
  p->formationCentreX = p->x;
  p->formationCentreY = p->y;
}

// Keeps the formation angle within [0, 2π].
inline void WrapFormationAngle(Player* p) {
  if (p->formationAngle > kTwoPi) p->formationAngle -= kTwoPi;
  if (p->formationAngle < 0.0f) p->formationAngle += kTwoPi;
}

}  // namespace rbit

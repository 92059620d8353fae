// The formations whose shape is not fixed around the heroine: five that the
// direction keys point while she is not firing, two blades she turns while
// firing, two that stay where they were formed (one with its own catapult
// shot), two that turn by themselves, and the final formation. Their angle
// and radius live in the heroine's record and are reset by every switch.
#include <cmath>

#include "app/sound.h"
#include "play/formation_behaviours.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/rbit_frame.h"
#include "play/shots.h"

using namespace rbit;

namespace {

// Formation 17 fires only in a frame in which it was turned.
bool gBringerTurned = false;

// ---- formation state steps ---------------------------------------------------

// Umbrella, Parasol, Chainsaw: pointed away from the heroine's movement while
// she is not firing; the first rule whose keys are down wins.
void SteerAwayFromMovement(Player* p) {
  CentreOnHeroine(p);
  if (IsDown(INPUT_SHOT)) return;
  struct Rule {
    int first;
    int second;  // -1: one key
    float angle;
  };
  static const Rule kRules[] = {
      {INPUT_DOWN, INPUT_LEFT, -kPi / 4.0f},
      {INPUT_DOWN, INPUT_RIGHT, -3.0f * kPi / 4.0f},
      {INPUT_UP, INPUT_LEFT, kPi / 4.0f},
      {INPUT_UP, INPUT_RIGHT, 3.0f * kPi / 4.0f},
      {INPUT_DOWN, -1, -kHalfPi},
      {INPUT_UP, -1, kHalfPi},
      {INPUT_RIGHT, -1, -kPi},
      {INPUT_LEFT, -1, 0.0f},
  };
  for (const Rule& rule : kRules) {
    if (IsDown(rule.first) && (rule.second < 0 || IsDown(rule.second))) {
      p->formationAngle = rule.angle;
      return;
    }
  }
}

constexpr float kShieldTilt = kPi / 4.0f;

// Shield: tilted by UP or DOWN while not firing; while firing the tilt holds,
// and any other angle (a fresh switch's) springs to 0.
void TiltShield(Player* p) {
  CentreOnHeroine(p);
  float& a = p->formationAngle;
  if (!IsDown(INPUT_SHOT)) {
    a = IsDown(INPUT_UP) ? kShieldTilt : IsDown(INPUT_DOWN) ? -kShieldTilt : 0.0f;
  } else if (a != kShieldTilt && a != -kShieldTilt && a != 0.0f) {
    a = 0.0f;
  }
}

// Scissors: UP closes the blades down to 0, DOWN opens them up to 1.5.
void OpenScissors(Player* p) {
  CentreOnHeroine(p);
  float& a = p->formationAngle;
  if (IsDown(INPUT_UP)) {
    a -= 0.1f;
    if (a < 0.0f) a = 0.0f;
  } else if (IsDown(INPUT_DOWN)) {
    a += 0.1f;
    if (a > 1.5f) a = 1.5f;
  } else if (a < 0.0f || a > 1.5f) {
    a = 0.0f;
  }
}

// Sword and Bringer: turned by held side keys while the shot is held.
void TurnBlade(Player* p) {
  CentreOnHeroine(p);
  gBringerTurned = false;
  if (IsHeld(INPUT_SHOT)) {
    if (IsHeld(INPUT_RIGHT)) {
      p->formationAngle += kPi / 30.0f;
      gBringerTurned = true;
    }
    if (IsHeld(INPUT_LEFT)) {
      p->formationAngle -= kPi / 30.0f;
      gBringerTurned = true;
    }
  }
  WrapFormationAngle(p);
}

// Catapult: stays where it was formed; turned only in slow mode.
void AimCatapult(Player* p) {
  if (IsSlowMode(p) && IsHeld(INPUT_RIGHT)) p->formationAngle += kTwoPi / 180.0f;
  if (IsSlowMode(p) && IsHeld(INPUT_LEFT)) p->formationAngle -= kTwoPi / 180.0f;
  WrapFormationAngle(p);
}

// Halo: turns by itself; its radius widens to 180 in slow mode, else to 72.
void SpinHalo(Player* p) {
  CentreOnHeroine(p);
  p->formationAngle += kPi / 36.0f;
  if (p->formationAngle > kTwoPi) p->formationAngle -= kTwoPi;
  float& radius = p->formationRadius;
  if (IsSlowMode(p) && radius < 180.0f) {
    radius += 3.0f;
  } else if (radius < 72.0f) {
    radius += 3.0f;
  } else if (radius > 72.0f) {
    radius -= 3.0f;
  }
}

// Wiper: the common angle turns once every 120 frames.
void SweepWiper(Player* p) {
  CentreOnHeroine(p);
  p->formationAngle += kPi / 60.0f;
  if (p->formationAngle > kTwoPi) p->formationAngle -= kTwoPi;
}

// ---- placements --------------------------------------------------------------

RbitPlace PlaceUmbrella(const Player* p, int i) {
  const float theta = p->formationAngle + MinusPlus(i) * (0.08f + 0.16f * Row(i));
  return {OnCircle(Centre(p), 90.0f, theta), theta};
}

RbitPlace PlaceParasol(const Player* p, int i) { return {PlaceUmbrella(p, i).target, p->formationAngle}; }

// Two walls 80 to the sides, the left one turned by -A, the right one by +A.
RbitPlace PlaceShield(const Player* p, int i) {
  const float u = 10.0f * static_cast<float>(p->rbitCount / 2) - 10.0f - 20.0f * Row(i);
  const Point at = Heroine(p);
  if (IsEven(i)) {
    const float phi = -p->formationAngle;
    return {Offset(at, -80.0f * Cos(phi) - u * Sin(phi), u * Cos(phi) - 80.0f * Sin(phi)), 0.0f};
  }
  const float phi = p->formationAngle;
  return {Offset(at, 80.0f * Cos(phi) - u * Sin(phi), u * Cos(phi) + 80.0f * Sin(phi)), 0.0f};
}

// The point (u, w) turned by the formation angle, from the heroine.
Point TurnedFromHeroine(const Player* p, float dx, float dy, float u, float w) {
  const float a = p->formationAngle;
  return Offset(Heroine(p), dx + u * Cos(a) - w * Sin(a), dy + w * Cos(a) + u * Sin(a));
}

// An elongated loop reaching 2L + 20 in direction A, one circuit every 50 frames.
RbitPlace PlaceChainsaw(const Player* p, int i) {
  const float length = p->hyper ? 180.0f : 120.0f;
  const float theta = static_cast<float>(i) / Count(p) * kTwoPi - FramePhase(50);
  const float u = length * Cos(theta) + length + 20.0f;
  const float w = 0.2f * length * Sin(theta);
  return {TurnedFromHeroine(p, 0.0f, 0.0f, u, w), p->formationAngle};
}

// Two blades from (∓10, -10) that open and close with A.
RbitPlace PlaceScissors(const Player* p, int i) {
  const float length = p->hyper ? 150.0f : 120.0f;
  const float phi = static_cast<float>(Row(i) + 1) / 5.0f * kPi;
  const float w = 0.4f * length * Sin(phi);
  if (IsEven(i)) {
    const float u = length * Cos(phi) - length;
    return {TurnedFromHeroine(p, -10.0f, -10.0f, u, w), p->formationAngle};
  }
  // The right blade is the left one mirrored: its turn runs the other way.
  const float u = length - length * Cos(phi);
  const float a = p->formationAngle;
  return {Offset(Heroine(p), 10.0f + u * Cos(a) + w * Sin(a), -10.0f + w * Cos(a) - u * Sin(a)), a};
}

RbitPlace PlaceSword(const Player* p, int i) {
  const float spacing = p->hyper ? 40.0f : 32.0f;
  return {OnCircle(Centre(p), 30.0f + spacing * static_cast<float>(i), p->formationAngle), p->formationAngle};
}

RbitPlace PlaceBringer(const Player* p, int i) {
  return {OnCircle(Centre(p), 30.0f + 32.0f * static_cast<float>(i), p->formationAngle), p->formationAngle};
}

float RingAngle(const Player* p, int i) { return static_cast<float>(i) / Count(p) * kTwoPi; }

// A ring breathing between 20 and 60, even and odd slots in opposite phase.
RbitPlace PlaceTrap(const Player* p, int i) {
  const float theta = RingAngle(p, i) - kHalfPi;
  const float r = 40.0f - MinusPlus(i) * 20.0f * Sin(FramePhase(100));
  return {OnCircle(Centre(p), r, theta), theta};
}

RbitPlace PlaceCatapult(const Player* p, int i) {
  const float theta = RingAngle(p, i) - kHalfPi;
  return {OnCircle(Centre(p), 2.0f * Count(p) + 10.0f, theta), p->formationAngle};
}

RbitPlace PlaceHalo(const Player* p, int i) {
  const float theta = RingAngle(p, i) + p->formationAngle;
  return {OnCircle(Centre(p), p->formationRadius, theta), theta};
}

// Two arms sweeping the upper half circle above their pivots in opposite directions.
RbitPlace PlaceWiper(const Player* p, int i) {
  const float a = p->formationAngle;
  const float d = 30.0f + static_cast<float>(Row(i)) * (p->hyper ? 60.0f : 48.0f);
  if (IsEven(i)) {
    const float theta = a > kPi ? a : kTwoPi - a;
    return {Offset(Centre(p), d * Cos(theta) - 24.0f, d * Sin(theta) - 15.0f), a};
  }
  const float theta = a > kPi ? kPi - a : a - kPi;
  return {Offset(Centre(p), d * Cos(theta) + 24.0f, d * Sin(theta) - 15.0f), a};
}

// The final formation's places, by slot, at four times their distance.
const Point kFinalOffsets[RBIT_UNIT_COUNT] = {
    {24, -136}, {-24, -136}, {100, -138}, {-100, -138}, {146, -92}, {-146, -92},
    {150, 10},  {-150, 10},  {96, 60},    {-96, 60},    {34, 120},  {-34, 120},
};

// A ring 20 above the heroine; each unit fires along the line from (0, 750) through its entry.
RbitPlace PlaceFinal(const Player* p, int i) {
  const Point& entry = kFinalOffsets[i];
  const float aim = static_cast<float>(std::atan2(static_cast<double>(entry.y - 750.0f), static_cast<double>(entry.x)));
  return {Offset(Centre(p), 0.25f * entry.x, 0.25f * entry.y - 20.0f), aim};
}

// ---- fire rules --------------------------------------------------------------

void FireNever(RbitUnit*, Player*, int) {}

void FireWhenTurned(RbitUnit* unit, Player* p, int i) {
  if (gBringerTurned) FireRbitStaggered(unit, p, 2 * i);
}

constexpr int kCatapultSoundCooldown = 5;

int CatapultHyperDamage(int style) {
  if (style == STYLE_AGGRESSIVE) return 26;
  if (style == STYLE_DEFENSIVE) return 17;
  return 20;
}

// The catapult's one shot from the ring's centre, on the player's own frame
// count while the shot button is down; it ignores the fire switch and
// conversations, unlike the Rbits' fire.
void FireCatapultShot(Player* p) {
  const int period = FormationRow(FORMATION_CATAPULT).firePeriod;
  if (p->fireTimer != FIRE_TIMER_FULL || period <= 0 || p->frame % period != 0) return;
  PlaySeWithCooldown(SE_SHOT, kCatapultSoundCooldown);
  PlayerShot shot = {};
  shot.kind = p->hyper ? SHOT_CATAPULT_HYPER : SHOT_CATAPULT;
  shot.player = p->index;
  shot.damage = p->hyper ? CatapultHyperDamage(p->style) : 16;
  shot.alive = 1;
  shot.shape.halfWidth = gShotKinds[shot.kind].shape.halfWidth;
  shot.shape.halfHeight = gShotKinds[shot.kind].shape.halfHeight;
  shot.shape.radius = 4.0f * Count(p) + (p->hyper ? 5.0f : 0.0f);
  shot.age = 0;
  shot.pos = Centre(p);
  shot.angle = p->formationAngle;
  gPlayerShots.PushBack(shot);
}

}  // namespace

void UpdateFormationUmbrella(Player* p) {
  SteerAwayFromMovement(p);
  RunRbitFrame(p, {PlaceUmbrella, true, FireRbitCommon});
}

void UpdateFormationParasol(Player* p) {
  SteerAwayFromMovement(p);
  RunRbitFrame(p, {PlaceParasol, true, FireRbitCommon});
}

void UpdateFormationShield(Player* p) {
  TiltShield(p);
  RunRbitFrame(p, {PlaceShield, true, FireRbitCommon});
}

void UpdateFormationChainsaw(Player* p) {
  SteerAwayFromMovement(p);
  RunRbitFrame(p, {PlaceChainsaw, false, FireRbitCommon});
}

void UpdateFormationScissors(Player* p) {
  OpenScissors(p);
  RunRbitFrame(p, {PlaceScissors, false, FireRbitCommon});
}

void UpdateFormationSword(Player* p) {
  TurnBlade(p);
  RunRbitFrame(p, {PlaceSword, false, FireRbitCommon});
}

void UpdateFormationBringer(Player* p) {
  TurnBlade(p);
  RunRbitFrame(p, {PlaceBringer, false, FireWhenTurned});
}

void UpdateFormationTrap(Player* p) { RunRbitFrame(p, {PlaceTrap, false, FireRbitCommon}); }

void UpdateFormationCatapult(Player* p) {
  AimCatapult(p);
  RunRbitFrame(p, {PlaceCatapult, false, FireNever});
  FireCatapultShot(p);
}

void UpdateFormationHalo(Player* p) {
  SpinHalo(p);
  RunRbitFrame(p, {PlaceHalo, false, FireRbitCommon});
}

void UpdateFormationWiper(Player* p) {
  SweepWiper(p);
  RunRbitFrame(p, {PlaceWiper, false, FireRbitCommon});
}

void UpdateFormationFinal(Player* p) {
  CentreOnHeroine(p);
  RunRbitFrame(p, {PlaceFinal, false, FireRbitCommon});
}

void EnterFinalFormation(Player* p) {
  EndHyper(p);
  if (p->state == PLAYER_DOWN) return;
  p->currentFormation = p->formationIds[FORMATION_SLOT_FINAL];
  CentreOnHeroine(p);
  p->slot = FORMATION_SLOT_FINAL;
  p->formationAngle = -kHalfPi;
  p->formationRadius = 0.0f;
  p->rbitCount = RBIT_UNIT_COUNT;
  for (RbitUnit& unit : p->units) {
    unit.active = 1;
    unit.state = RBIT_FLYING;
  }
}

// Stage 4's lasers: the beam 200, left where it was fired, and the beam 3000,
// held 40 px in front of its owner, both warning for 50 frames and burning
// until age 200; and the rings (2300, and 2301 turning the other way): two
// broken rings of bullet pictures, some slots with spokes, that grow and fade
// in harmlessly, burn from age 101 to 399 and fade out until age 449.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "stages/stage4/stage4_weapons.h"
#include "weapons/bullet_volley.h"
#include "weapons/laser_steps.h"

namespace {

constexpr int kFixedBeam = 200;
constexpr int kHeldBeam = 3000;
constexpr int kRing = 2300;
constexpr int kReversedRing = 2301;
constexpr int kBeamLife = 200;
constexpr int kBeamZones = 30;
constexpr float kHeldReach = 40.0f;
constexpr int kPictureSet = 4;
constexpr int kSparkVariant = 3;

constexpr int kRingLife = 450;
constexpr int kRingGrowFrames = 100;  // grows and fades in, harmless
constexpr int kRingFadeFrom = 400;    // fades out, harmless
constexpr int kRingFadeFrames = 50;
constexpr float kSpokeStep = 24.0f;

// A spoke of zones at k = from..to steps along the radius; {0, 0} is the ring zone alone.
struct Spoke {
  int from;
  int to;
};
// `outward` +1 puts the spoke's k steps outside the ring, -1 inside; spokes
// stand in slots with j mod 8 = 0 and 5, slots 6 and 7 of every eight stay empty.
struct RingShape {
  int slots;
  float radius;
  float rate;
  float outward;
  Spoke atSlot0;
  Spoke atSlot5;
};
struct RingPair {
  RingShape inner;
  RingShape outer;
};
// By difficulty (Easy, Normal, Hard, Super).
const RingPair kRings[4] = {
    {{48, 160.0f, 0.003f, 1.0f, {0, 0}, {0, 0}}, {80, 280.0f, -0.002f, -1.0f, {0, 0}, {0, 0}}},
    {{48, 160.0f, 0.004f, 1.0f, {0, 2}, {0, 0}}, {80, 280.0f, -0.0025f, -1.0f, {0, 0}, {0, 2}}},
    {{48, 180.0f, 0.0075f, 1.0f, {0, 3}, {-3, 0}}, {80, 320.0f, -0.005f, -1.0f, {-3, 0}, {0, 3}}},
    {{48, 175.0f, 0.005f, 1.0f, {0, 3}, {0, 0}}, {80, 300.0f, -0.003f, -1.0f, {0, 0}, {0, 3}}},
};

bool SuperDifficulty() { return PatternDifficulty() == DIFFICULTY_SUPER; }

bool UpdateBeam(Laser* laser, const Enemy* owner) {
  if (laser->age >= kBeamLife) return false;
  if (laser->code == kHeldBeam) {
    const double angle = static_cast<double>(laser->angle);
    laser->pos = {owner->pos.x + kHeldReach * static_cast<float>(std::cos(angle)),
                  owner->pos.y + kHeldReach * static_cast<float>(std::sin(angle))};
  }
  if (!LaserActive(laser)) return true;
  if (laser->age == LASER_WARNING_FRAMES) {
    if (laser->code == kHeldBeam) {
      PlaySe(SE_LASER);
    } else {
      PlaySeWithCooldown(SE_LASER, 1);
    }
  }
  PushBeamZones(laser, kBeamZones);
  if (LaserEvenFrame(laser)) SpawnLaserSpark(laser, kSparkVariant);
  return true;
}

// Calls visit(point, slot, turn) for every zone position of one ring, its
// radius scaled by `growth`; the ring's turn is recomputed from the age.
template <typename Visit>
void VisitRing(const Laser* laser, const RingShape& ring, float growth, Visit visit) {
  const float turn = static_cast<float>(laser->age) * (laser->code == kReversedRing ? -ring.rate : ring.rate);
  for (int j = 0; j < ring.slots; ++j) {
    const int residue = j % 8;
    if (residue >= 6) continue;
    const Spoke spoke = residue == 0 ? ring.atSlot0 : residue == 5 ? ring.atSlot5 : Spoke{0, 0};
    const double a = static_cast<double>(static_cast<float>(j) / static_cast<float>(ring.slots) * MATH_TWO_PI_F + turn);
    for (int k = spoke.from; k <= spoke.to; ++k) {
      const float r = (ring.radius + ring.outward * kSpokeStep * static_cast<float>(k)) * growth;
      const Point at = {laser->pos.x + r * static_cast<float>(std::cos(a)),
                        laser->pos.y + r * static_cast<float>(std::sin(a))};
      visit(at, j, turn);
    }
  }
}

template <typename Visit>
void VisitRings(const Laser* laser, float growth, Visit visit) {
  const RingPair& rings = kRings[PatternDifficulty()];
  VisitRing(laser, rings.inner, growth, visit);
  VisitRing(laser, rings.outer, growth, visit);
}

bool UpdateRings(Laser* laser) {
  if (laser->age >= kRingLife) return false;
  if (laser->age <= kRingGrowFrames || laser->age >= kRingFadeFrom) return true;
  const float radius = SuperDifficulty() ? 12.0f : 10.0f;
  VisitRings(laser, 1.0f, [laser, radius](const Point& at, int, float) { PushLaserZone(laser, at, radius, 1); });
  return true;
}

int RingFade(int age) {
  if (age < kRingFadeFrom) return std::min(static_cast<int>(static_cast<float>(age) / kRingGrowFrames * 255.0f), 255);
  return 255 - static_cast<int>(static_cast<float>(age - kRingFadeFrom) / kRingFadeFrames * 255.0f);
}

// Red bullets in the even groups of eight slots, black ones in the odd.
void DrawRings(const Laser* laser) {
  const float growth = laser->age < kRingGrowFrames ? static_cast<float>(laser->age) / kRingGrowFrames : 1.0f;
  const double scale = SuperDifficulty() ? 0.85 : 0.75;
  const int red = PictureAt(gBulletImages[BULLET_MEDIUM], 0);
  const int black = PictureAt(gBulletImages[BULLET_MEDIUM], 12);
  SetBlendMode(BLEND_ALPHA, RingFade(laser->age));
  VisitRings(laser, growth, [=](const Point& at, int slot, float turn) {
    int x = 0;
    int y = 0;
    FieldToScreen(&at, &x, &y, 1);
    DrawImageRotated(x, y, scale, static_cast<double>(turn), (slot / 8) % 2 == 0 ? red : black, 1, 0);
  });
}

}  // namespace

bool Stage4UpdateLaser(Laser* laser) {
  switch (laser->code) {
    case kFixedBeam:
    case kHeldBeam:
    case kRing:
    case kReversedRing: break;
    default: return true;
  }
  const Enemy* owner = FindEnemyById(laser->ownerId);
  if (owner == nullptr) return false;
  if (laser->code == kRing || laser->code == kReversedRing) return UpdateRings(laser);
  return UpdateBeam(laser, owner);
}

void Stage4DrawLaser(Laser* laser) {
  switch (laser->code) {
    case kFixedBeam:
    case kHeldBeam: DrawPlainBeam(laser, kPictureSet); break;
    case kRing:
    case kReversedRing: DrawRings(laser); break;
    default: return;
  }
  EndLaserDraw();
}

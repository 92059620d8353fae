// Stage 5's ordinary waves: fighters, gunners, the mid-boss's satellites,
// carriers with their satellites and heavy craft with side guns.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "stages/enemy_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/stage_common.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTrailKind = 100;

float SinOfTurn(int t, int period) {
  return static_cast<float>(std::sin(kTwoPi * static_cast<double>(t % period) / static_cast<double>(period)));
}

void Move(Enemy* e) {
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x += static_cast<float>(std::cos(heading)) * e->speed;
  e->pos.y += static_cast<float>(std::sin(heading)) * e->speed;
}

// The sway's amplitude is the record's spare value.
float Sway(const Enemy* e) { return SinOfTurn(e->age, 100) * e->auxValue; }

void Fire(int pattern, const Point& at, float angle, const Enemy* e, float speedParam = 0.0f) {
  Stage5FireBulletPattern(pattern, &at, angle, speedParam, e);
}

void FirePair(int pattern, const Enemy* e, float angle, float offset) {
  Fire(pattern, e->pos, angle + offset, e);
  Fire(pattern, e->pos, angle - offset, e);
}

void Trail(const Enemy* e) { SpawnBulletTrail(kTrailKind, &e->pos, AimAtHeroine(e), e); }

bool InsideBox(const Point& p) { return p.x > -240.0f && p.x < 240.0f && p.y > -290.0f && p.y < 290.0f; }

// ---- fighters and gunners that come in, wait and back away -------------------------

// Up to three shots in a state; frame 0 ends the list. The offset is the
// half angle of a gunner's pair (a fighter's trail has none).
struct Shot {
  int frame;
  float offset;
};
using ShotList = Shot[3];

const ShotList kFighterTrailsIn[DIFFICULTY_COUNT] = {{{60, 0}}, {{50, 0}}, {{40, 0}}, {{40, 0}, {70, 0}}};
const ShotList kFighterTrailsWaiting[DIFFICULTY_COUNT] = {
    {{100, 0}}, {{100, 0}}, {{100, 0}, {200, 0}}, {{70, 0}, {140, 0}}};
const ShotList kGunnerPairsIn[DIFFICULTY_COUNT] = {
    {{70, 0.75f}}, {{60, 0.75f}}, {{40, 0.55f}, {70, 0.95f}}, {{30, 0.5f}, {50, 0.75f}, {70, 1.0f}}};
const ShotList kGunnerPairsWaiting[DIFFICULTY_COUNT] = {
    {}, {{100, 0.75f}}, {{100, 0.75f}, {200, 0.75f}}, {{100, 0.75f}, {150, 0.75f}, {200, 0.75f}}};

const Shot* ShotAt(const ShotList& list, int frame) {
  for (const Shot& shot : list) {
    if (shot.frame != 0 && shot.frame == frame) return &shot;
  }
  return nullptr;
}

using ShotFunction = void (*)(const Enemy* e, const Shot& shot);

void TrailShot(const Enemy* e, const Shot&) { Trail(e); }
void PairShot(const Enemy* e, const Shot& shot) { FirePair(100, e, AimAtHeroine(e), shot.offset); }

// Slows in, waits, then backs away (its speed runs on below zero).
bool ComeWaitAndLeave(Enemy* e, const ShotList* in, const ShotList* waiting, ShotFunction shoot) {
  const int difficulty = StageDifficulty();
  if (e->state == 0) {
    e->speed *= 0.95f;
    Move(e);
    if (const Shot* shot = ShotAt(in[difficulty], e->stateFrame)) shoot(e, *shot);
    if (e->stateFrame >= 75) ChangeState(e, 100);
  } else if (e->state == 100) {
    if (const Shot* shot = ShotAt(waiting[difficulty], e->stateFrame)) shoot(e, *shot);
    if (e->stateFrame >= 300) {
      ChangeState(e, 200);
      e->speed = 3.0f;
    }
  } else {
    e->speed -= 0.1f;
    Move(e);
    if (e->stateFrame >= 150) return false;
  }
  e->pos.x += e->side == 1 ? Sway(e) : -Sway(e);
  return true;
}

// ---- orbiting fighters and gunners -------------------------------------------------

// The turn rate (spare value) eases off over the first 50 frames; the orbit
// centre is the pivot.
bool Orbit(Enemy* e) {
  if (e->stateFrame < 50) e->auxValue *= 0.95f;
  e->baseAngle += e->auxValue;
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x = e->pivot.x + static_cast<float>(std::cos(heading)) * e->speed;
  e->pos.y = e->pivot.y + static_cast<float>(std::sin(heading)) * e->speed;
  return e->stateFrame < 500;
}

// By difficulty (Easy .. Super): the orbiting fighter's trail period and the frame in it.
const int kOrbitTrailPeriod[DIFFICULTY_COUNT] = {80, 70, 60, 50};
const int kOrbitTrailFrame[DIFFICULTY_COUNT] = {0, 0, 20, 10};
// By difficulty: the orbiting gunner's pair period.
const int kOrbitPairPeriod[DIFFICULTY_COUNT] = {70, 60, 50, 40};

// ---- satellites --------------------------------------------------------------------

// Placed on a flattened orbit round the owner whose radius grows with the fade-in;
// on the lower half it is drawn in front of the owner. `turn` is the orbit step's amplitude.
void Circle(Enemy* e, const Enemy& owner, float turn) {
  const float step = turn * SinOfTurn(e->age, 300);
  e->baseAngle += owner.side != 0 ? step : -step;
  WrapAngle(&e->baseAngle);
  e->layer = e->baseAngle >= 0.0f ? 1 : 0;
  const double heading = static_cast<double>(e->baseAngle);
  const float radius = e->speed * e->alpha;
  e->pos.x = owner.pos.x + static_cast<float>(std::cos(heading)) * radius;
  e->pos.y = owner.pos.y + static_cast<float>(std::sin(heading)) * radius * 0.5f;
}

// By difficulty (Easy .. Super): the mid-boss satellite's pair period and half angle.
const int kSatellitePeriod[DIFFICULTY_COUNT] = {15, 10, 8, 6};
const float kSatelliteOffset[DIFFICULTY_COUNT] = {0.75f, 0.75f, 0.65f, 0.55f};

// By difficulty: the carrier satellite's window within each 300 frames and its period.
const int kCarrierSatelliteFrom[DIFFICULTY_COUNT] = {150, 150, 100, 50};
const int kCarrierSatelliteTo[DIFFICULTY_COUNT] = {200, 200, 250, 200};
const int kCarrierSatellitePeriod[DIFFICULTY_COUNT] = {8, 5, 5, 4};

bool CarrierSatelliteOrbits(Enemy* e) {
  const Enemy* owner = FindEnemyById(e->linkId);
  if (owner == nullptr) {
    ChangeState(e, 200);
    return true;
  }
  Circle(e, *owner, 0.1f);
  if (e->stateFrame >= 100) e->alpha = std::fmin(e->alpha + 0.02f, 1.0f);
  if (e->stateFrame == 150) e->hittable = 1;
  const int difficulty = StageDifficulty();
  const int phase = e->stateFrame % 300;
  if (e->hittable && phase >= kCarrierSatelliteFrom[difficulty] && phase <= kCarrierSatelliteTo[difficulty] &&
      e->stateFrame % kCarrierSatellitePeriod[difficulty] == 0) {
    Fire(350, e->pos, e->baseAngle, e);
  }
  return true;
}

// Bereft of its carrier it bursts, with a last ring of shots.
bool CarrierSatelliteBursts(Enemy* e) {
  if (e->stateFrame < 100) return true;
  Stage5Effect(EFFECT_RING_SMALL, e->pos);
  PlaySeWithCooldown(SE_S5_BOMB, 3);
  SpawnEffect(EFFECT_BLAST_5, 7, e->angle, &e->pos, 0, -1);
  PlaySe(SE_EXPLOSION);
  Fire(360, e->pos, e->baseAngle, e);
  return false;
}

// ---- side guns ---------------------------------------------------------------------

// By difficulty (Easy .. Super): the cycle of a side gun's burst.
const int kSideGunCycle[DIFFICULTY_COUNT] = {200, 180, 180, 160};

}  // namespace

bool UpdateStage5Fighter(Enemy* e) { return ComeWaitAndLeave(e, kFighterTrailsIn, kFighterTrailsWaiting, TrailShot); }

bool UpdateStage5Gunner(Enemy* e) { return ComeWaitAndLeave(e, kGunnerPairsIn, kGunnerPairsWaiting, PairShot); }

bool UpdateStage5OrbitingFighter(Enemy* e) {
  if (!Orbit(e)) return false;
  const int difficulty = StageDifficulty();
  if (InsideBox(e->pos) && e->stateFrame % kOrbitTrailPeriod[difficulty] == kOrbitTrailFrame[difficulty]) Trail(e);
  return true;
}

bool UpdateStage5OrbitingGunner(Enemy* e) {
  if (!Orbit(e)) return false;
  if (InsideBox(e->pos) && e->stateFrame % kOrbitPairPeriod[StageDifficulty()] == 0) {
    FirePair(100, e, AimAtHeroine(e), 0.75f);
  }
  return true;
}

// Fades in, then homes in ever faster (for 500 frames) and leaves the field.
bool UpdateStage5HomingFighter(Enemy* e) {
  if (e->state == 0) {
    e->alpha += 0.02f;
    if (e->alpha >= 1.0f) {
      e->alpha = 1.0f;
      e->hittable = 1;
      ChangeState(e, 100);
      e->speed = 0.0f;
      e->auxValue = 1.0f;
      e->baseAngle = AimAtHeroine(e);
    }
    return true;
  }
  if (e->state != 100) return true;
  if (e->speed < 1.0f) e->speed += 0.01f;
  if (e->stateFrame < 500) TurnAngleTowards(&e->baseAngle, AimAtHeroine(e), e->speed * 0.1f);
  Move(e);
  e->pos.x += Sway(e);
  if (!IsOnField(&e->pos, 0.0f)) return false;
  if (e->stateFrame > 70 && e->stateFrame % 70 == 50) Trail(e);
  return true;
}

// Circles its owner, the mid-boss, and spirals outward from frame 80.
bool UpdateStage5Satellite(Enemy* e) {
  if (e->state != 100) return true;
  const Enemy* owner = FindEnemyById(e->linkId);
  if (owner == nullptr) {
    ChangeState(e, 200);
    return true;
  }
  Circle(e, *owner, 0.05f);
  e->alpha = std::fmin(e->alpha + 0.02f, 1.0f);
  if (e->stateFrame == 50) e->hittable = 1;
  if (e->stateFrame >= 80) {
    e->speed += 1.0f;
    if (e->stateFrame >= 160 && !IsOnField(&e->pos, 0.0f)) return false;
  }
  if (e->stateFrame == 120) e->armoured = 0;
  const int difficulty = StageDifficulty();
  if (e->hittable && e->stateFrame % kSatellitePeriod[difficulty] == 0) {
    FirePair(150, e, e->baseAngle, kSatelliteOffset[difficulty]);
  }
  return true;
}

// Sinks in slowing down, sways, and from frame 600 climbs away; leaving
// above the field it sets its satellites to burst at once.
bool UpdateStage5Carrier(Enemy* e) {
  if (e->state != 0) return true;
  if (e->stateFrame < 600) {
    e->speed *= 0.95f;
    if (e->speed < 0.5f) e->speed = 0.5f;
  } else {
    e->speed -= 0.1f;
  }
  e->pos.y += e->speed;
  e->pos.x += SinOfTurn(e->age, 100) * e->auxValue;
  if (e->stateFrame == 200) e->armoured = 0;
  if (e->stateFrame < 600 || e->pos.y >= -400.0f) return true;
  for (Enemy& other : gEnemies) {
    if (other.linkId != e->id) continue;
    other.state = 200;
    other.stateFrame = 300;
  }
  return false;
}

bool UpdateStage5CarrierSatellite(Enemy* e) {
  if (e->state == 100) return CarrierSatelliteOrbits(e);
  if (e->state == 200) return CarrierSatelliteBursts(e);
  return true;
}

// Drifts in, fires its beam twice while slowly turning toward the heroine
// between the beams, and backs away.
bool UpdateStage5HeavyCraft(Enemy* e) {
  if (e->state == 0) {
    e->speed *= 0.95f;
    Move(e);
    if (e->stateFrame == 50) ChangeState(e, 100);
    return true;
  }
  if (e->state == 100) {
    const int frame = e->stateFrame;
    if (frame == 10 || frame == 310) {
      CurrentStageDefinition()->spawnLaser(400, e->pos, e->angle, e);
      Fire(400, e->pos, MATH_PI_F / 2.0f, e);
    }
    if (frame == 100) e->armoured = 0;
    if (frame >= 200 && frame <= 300) TurnAngleTowards(&e->angle, AimAtHeroine(e), 0.0025f);
    if (frame == 500) {
      ChangeState(e, 200);
      e->speed = 0.0f;
    }
    return true;
  }
  e->speed -= 0.1f;
  Move(e);
  return e->stateFrame != 75;
}

// A burst of seven aimed shots at the start of every cycle, each faster than the last.
bool UpdateStage5SideGun(Enemy* e) {
  const int difficulty = StageDifficulty();
  const int cycle = kSideGunCycle[difficulty];
  const int phase = e->stateFrame % cycle;
  if (e->stateFrame >= cycle && phase <= 30 && e->stateFrame % 5 == 0) {
    const float speedParam = difficulty >= DIFFICULTY_HARD ? static_cast<float>(phase) * 0.125f
                                                           : static_cast<float>(phase) / 10.0f;
    Fire(410, e->pos, AimAtHeroine(e), e, speedParam);
  }
  if (e->stateFrame == 200) e->hittable = 1;
  return true;
}

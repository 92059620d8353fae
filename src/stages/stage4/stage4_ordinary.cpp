// Stage 4's waves: the gunships that dive or cross and fire aimed pairs and
// arm missiles, the laser gunship, the swooping fighters, the carriers whose
// turret must fall first, the jets, the gunship that keeps its guns, the
// falling bombs and the darts the flying machine launches; and the drifters,
// which the stage builds but never sends.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

void Fire(int pattern, const Point& at, float angle, const Enemy* e, float param = 0.0f) {
  Stage4FireBulletPattern(pattern, &at, angle, param, e);
}

void FireLaser(int code, const Point& at, float angle, const Enemy* e) {
  if (!IsPlayableStageIndex(gStageIndex)) return;
  const LaserSpawnFunction spawn = CurrentStageDefinition()->spawnLaser;
  if (spawn != nullptr) spawn(code, at, angle, e);
}

Point Along(const Point& from, float angle, float distance) {
  const double a = static_cast<double>(angle);
  return {from.x + distance * static_cast<float>(std::cos(a)), from.y + distance * static_cast<float>(std::sin(a))};
}

// The local point turned by the angle and added to the origin.
Point Turned(const Point& origin, float angle, float lx, float ly) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  return {origin.x + lx * c - ly * s, origin.y + lx * s + ly * c};
}

// The sine of the fraction t / period of a full turn.
float SinOfTurn(int t, int period) {
  return static_cast<float>(std::sin(kTwoPi * static_cast<double>(t % period) / static_cast<double>(period)));
}

bool OffField(const Enemy* e, float margin) { return !IsOnField(&e->pos, margin); }

// ---- the diver family ------------------------------------------------------------------

// By code and difficulty: the aimed volley fires while f mod 200 <= window on
// multiples of `every`; the arm missiles fire when f mod missilePeriod is 50
// (period 0: only at frame 50), at the heading plus each offset in turn.
struct DiverFire {
  int window;
  int every;
  int missilePeriod;
  int missiles;
  float offsets[4];
};
constexpr DiverFire kNoMissiles = {40, 20, 0, 0, {}};
const DiverFire kDivingFire[DIFFICULTY_COUNT] = {
    {40, 20, 0, 2, {0.5f, -0.5f}},
    {60, 20, 100, 2, {0.5f, -0.5f}},
    {70, 15, 80, 2, {0.5f, -0.5f}},
    {80, 10, 100, 4, {0.45f, -0.45f, 0.95f, -0.95f}},
};
const DiverFire kStraightFire[DIFFICULTY_COUNT] = {
    {40, 20, 0, 2, {0.5f, -0.5f}},
    {60, 20, 100, 2, {0.5f, -0.5f}},
    {60, 15, 80, 2, {0.5f, -0.5f}},
    {60, 10, 100, 4, {0.45f, -0.45f, 0.95f, -0.95f}},
};
const DiverFire kCrosserFire[DIFFICULTY_COUNT] = {
    kNoMissiles,
    {60, 20, 120, 2, {0.5f, -0.5f}},
    {60, 15, 100, 2, {0.5f, -0.5f}},
    {60, 10, 100, 2, {0.45f, -0.45f}},
};

bool MissileFrame(const DiverFire& fire, int f) {
  if (fire.missiles == 0) return false;
  return fire.missilePeriod == 0 ? f == 50 : f % fire.missilePeriod == 50;
}

void FireAsDiver(const Enemy* e, const DiverFire table[DIFFICULTY_COUNT]) {
  const DiverFire& fire = table[StageDifficulty()];
  const int f = e->stateFrame;
  if (f % 200 <= fire.window && f % fire.every == 0) Fire(100, e->pos, AimAtHeroine(e), e);
  if (!MissileFrame(fire, f)) return;
  for (int k = 0; k < fire.missiles; ++k) Stage4SpawnMissile(100, e->pos, e->baseAngle + fire.offsets[k], e);
}

// It dives off turned toward the middle of the field, by a random amount.
void TurnIntoDive(Enemy* e) {
  e->speed *= 0.75f;
  const float turn = static_cast<float>(RandomInt(30)) / 30.0f * 0.5f;
  e->baseAngle = e->pos.x > 0.0f ? kHalfPi + turn : kHalfPi - turn;
}

void Descend(Enemy* e) {
  e->pos.y += e->speed;
  e->baseAngle = kHalfPi;
}

// ---- laser gunship -----------------------------------------------------------------------

// The beams fan out below the ship; Super adds a wider pair.
void OpenLasers(Enemy* e) {
  const Point p = e->pos;
  FireLaser(200, {p.x - 30.0f, p.y + 20.0f}, e->angle + 0.25f, e);
  FireLaser(200, {p.x + 30.0f, p.y + 20.0f}, e->angle - 0.25f, e);
  if (StageDifficulty() == DIFFICULTY_SUPER) {
    FireLaser(200, {p.x - 36.0f, p.y + 24.0f}, e->angle + 0.75f, e);
    FireLaser(200, {p.x + 36.0f, p.y + 24.0f}, e->angle - 0.75f, e);
  }
  e->armoured = 0;
}

// By difficulty (Easy .. Super): the sweep's cycle, the frames between its
// volleys and its last volley; volley k turns 0.5 rad further than k - 1.
struct Sweep {
  int cycle;
  int step;
  int lastVolley;
};
const Sweep kSweeps[DIFFICULTY_COUNT] = {{300, 2, 30}, {200, 2, 50}, {200, 1, 40}, {150, 1, 30}};

void SweepVolley(const Enemy* e) {
  const Sweep& sweep = kSweeps[StageDifficulty()];
  const int p = e->stateFrame % sweep.cycle;
  if (p % sweep.step != 0 || p / sweep.step > sweep.lastVolley) return;
  Fire(200, e->pos, 0.5f * static_cast<float>(p / sweep.step) - 0.75f, e);
}

// ---- carrier and turret --------------------------------------------------------------------

// The carrier becomes a target once its turret is wrecked, armoured at first.
void WatchTurret(Enemy* carrier) {
  if (carrier->hittable) {
    if (carrier->stateFrame == 50) carrier->armoured = 0;
    return;
  }
  const Enemy* turret = FindEnemyById(carrier->childIds[0]);
  if (turret == nullptr || turret->hittable) return;
  carrier->hittable = 1;
  carrier->stateFrame = 0;
  carrier->armoured = 1;
}

bool CarrierFiresNow(int f) {
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER: return f % 250 >= 50 && f % 4 == 0;
    case DIFFICULTY_HARD: return f % 250 >= 100 && f % 5 == 0;
    case DIFFICULTY_NORMAL: return f % 300 >= 150 && f % 5 == 0;
    default: return f % 300 >= 150 && f % 10 == 0;
  }
}

// Two streams from either side of the carrier, opening apart as the cycle runs.
void FireFromCarrier(const Enemy* e) {
  const int f = e->stateFrame;
  if (!CarrierFiresNow(f)) return;
  const float spread = static_cast<float>(f % 300 - 150) / 10.0f;
  float a = AimAtHeroine(e);
  Fire(500, Along(e->pos, a + kHalfPi, 20.0f), a + spread, e);
  a = AimAtHeroine(e);
  Fire(500, Along(e->pos, a - kHalfPi, 20.0f), a - spread, e);
}

// Eleven smoke puffs on a half ellipse 80 px out along the barrel, the outer
// ones over the turret.
void MuzzleSmoke(const Enemy* e) {
  const Point centre = Along(e->pos, e->angle, 80.0f);
  for (int i = -5; i <= 5; ++i) {
    const double t = 3.141592653589793 * static_cast<double>(i) / 7.0;
    const Point at = Turned(centre, e->angle, -30.0f * static_cast<float>(std::cos(t)),
                            40.0f * static_cast<float>(std::sin(t)));
    Stage4Effect(EFFECT_SMOKE_SMALL, at, std::abs(i) >= 4 ? 1 : 0);
  }
}

void LaunchBomber(const Enemy* e) {
  const Point muzzle = Along(e->pos, e->angle, 60.0f);
  PlaySe(SE_S4_BURST);
  Stage4SpawnMissile(500, muzzle, e->angle, e);
  MuzzleSmoke(e);
}

void AimTurret(Enemy* e) {
  const int f = e->stateFrame;
  if (f == 5) e->angle = e->pos.y > 0.0f ? -kHalfPi : kHalfPi;
  if (f % 200 <= 50) TurnAngleTowardsDiff(&e->angle, AimAtHeroine(e), 0.01f);
  if (f >= 200 && f % 200 == 60) LaunchBomber(e);
}

// A wreck smokes where it stands (x drawn first).
void SmokeAsWreck(const Enemy* e) {
  if (e->stateFrame % 10 != 0) return;
  const float dx = static_cast<float>(RandomInt(60) - 30);
  const float dy = static_cast<float>(RandomInt(60) - 30);
  Stage4Effect(EFFECT_SMOKE_SMALL, {e->pos.x + dx, e->pos.y + dy});
}

// ---- jet -----------------------------------------------------------------------------------

// By difficulty (Easy .. Super): in each fifty frames it fires up to frame
// `window`, on multiples of `every`, a fan of `volleys` at 0, +d, -d, +2d, -2d.
struct JetFire {
  int window;
  int every;
  int volleys;
  float step;
};
const JetFire kJetFire[DIFFICULTY_COUNT] = {{20, 5, 3, 0.95f}, {20, 10, 3, 0.5f}, {30, 6, 3, 0.5f}, {30, 6, 5, 0.4f}};

void FireFromJet(const Enemy* e) {
  const int f = e->stateFrame;
  if (f < 50 || f >= 400) return;
  const JetFire& fire = kJetFire[StageDifficulty()];
  const int p = f % 50;
  if (p > fire.window || f % fire.every != 0) return;
  const float param = static_cast<float>(p) / 5.0f;
  Fire(600, e->pos, e->angle, e, param);
  for (int k = 1; 2 * k < fire.volleys; ++k) {
    Fire(600, e->pos, e->angle + fire.step * static_cast<float>(k), e, param);
    Fire(600, e->pos, e->angle - fire.step * static_cast<float>(k), e, param);
  }
}

// Along the heading, with a surge back and forth every hundred frames.
void FlyJet(Enemy* e) {
  MoveAlongLeg(e);
  const float w = SinOfTurn(e->age, 100);
  const double h = static_cast<double>(e->baseAngle);
  e->pos.x += 2.0f * w * static_cast<float>(std::cos(h));
  e->pos.y += 2.0f * w * static_cast<float>(std::sin(h));
}

// ---- gunship and guns ------------------------------------------------------------------

constexpr int kMuzzles = 4;
const Point kGunshipMuzzles[kMuzzles] = {{52.0f, -70.0f}, {52.0f, 70.0f}, {-92.0f, -36.0f}, {-92.0f, 36.0f}};

Point Muzzle(const Enemy* e, int k) { return Turned(e->pos, e->angle, kGunshipMuzzles[k].x, kGunshipMuzzles[k].y); }

// The ship counts its living guns in subState; with none left it can be hit.
void CountGuns(Enemy* e) {
  if (e->subState == 0 && e->state != 200) {
    e->hittable = 1;
    e->state = 200;
  } else if (e->subState > 0) {
    e->hittable = 0;
  }
}

void FireFromGunship(const Enemy* e) {
  const int f = e->stateFrame;
  if (e->state == 100 && f % 200 >= 190 && f % 2 == 0) {
    const float a = AimAtHeroine(e);
    for (int k = 0; k < kMuzzles; ++k) Fire(650, Muzzle(e, k), a, e);
  } else if (e->state == 200 && f % 10 == 0) {
    const float phi = static_cast<float>(kTwoPi * static_cast<double>(e->age % 200) / 200.0);
    for (int k = 0; k < kMuzzles; ++k) Fire(650, Muzzle(e, k), k % 2 == 0 ? e->angle + phi : e->angle - phi, e);
  }
}

// By difficulty (Easy .. Super): a gun fires in the last ten frames of every
// hundred on multiples of this.
const int kGunEvery[DIFFICULTY_COUNT] = {5, 3, 2, 1};

// ---- dart ----------------------------------------------------------------------------------

// Off the far side it turns round and comes back over the field to attack
// (y drawn before the heading's spread).
void ReenterDart(Enemy* e) {
  const bool fromLeft = e->side == 0;
  e->pos.x = fromLeft ? -500.0f : 500.0f;
  e->pos.y = static_cast<float>(RandomInt(600) - 300);
  const float spread = static_cast<float>(RandomInt(20) - 10) / 10.0f * 0.1f;
  e->baseAngle = fromLeft ? spread : MATH_PI_F + spread;
  e->speed = 5.0f;
  e->hittable = 1;
  ChangeState(e, 100);
  e->layer = 1;
}

bool PassedOut(const Enemy* e) { return (e->side == 0 && e->pos.x < -500.0f) || (e->side == 1 && e->pos.x > 500.0f); }

bool LeftAfterAttack(const Enemy* e) {
  if ((e->side == 0 && e->pos.x > 500.0f) || (e->side == 1 && e->pos.x < -500.0f)) return true;
  return e->pos.y > 350.0f || e->pos.y < -350.0f;
}

bool AttackRun(Enemy* e) {
  if (e->age % 5 == 0) {
    const Point tail = Along(e->pos, e->baseAngle, -32.0f);
    SpawnEffect(EFFECT_SMOKE_SMALL, 7, e->angle, &tail, 0, 0);
  }
  if (e->stateFrame < 100) TurnAngleTowards(&e->baseAngle, AimAtHeroine(e), e->speed * 0.00075f);
  MoveAlongLeg(e);
  return !LeftAfterAttack(e);
}

// ---- drifters ------------------------------------------------------------------------------

// Slides `speed` px a frame one way for a hundred frames, rests, slides back
// and rests, on a 400-frame cycle from its base x.
float SlideOffset(int f, float speed) {
  const int p = f % 400;
  if (p < 100) return 0.0f;
  if (p < 200) return static_cast<float>(p - 100) * speed;
  if (p < 300) return 100.0f * speed;
  return 100.0f * speed - static_cast<float>(p - 300) * speed;
}

}  // namespace

// ---- behaviours ------------------------------------------------------------------------------

bool UpdateDivingGunship(Enemy* e) {
  const int f = e->stateFrame;
  if (f <= 50) Descend(e);
  if (f == 100) TurnIntoDive(e);
  if (f >= 100) {
    MoveAlongLeg(e);
    if (OffField(e, 0.0f)) return false;
  }
  FireAsDiver(e, kDivingFire);
  return true;
}

bool UpdateStraightDiver(Enemy* e) {
  Descend(e);
  if (e->pos.y > 350.0f) return false;
  FireAsDiver(e, kStraightFire);
  return true;
}

bool UpdateSideCrosser(Enemy* e) {
  MoveAlongLeg(e);
  FireAsDiver(e, kCrosserFire);
  return e->stateFrame < 100 || !OffField(e, 0.0f);
}

// The sweep runs before the state ends, so a sweep whose cycle is 200 fires
// its first volley once more on the last frame.
bool UpdateLaserGunship(Enemy* e) {
  switch (e->state) {
    case 100:
      e->pos.y += 2.0f;
      if (e->stateFrame >= 100) ChangeState(e, 200);
      return true;
    case 200:
      if (e->stateFrame == 1) OpenLasers(e);
      SweepVolley(e);
      if (e->stateFrame >= 200) ChangeState(e, 300);
      return true;
    case 300: e->pos.y += 1.5f; return e->pos.y <= 350.0f;
    default: return true;
  }
}

bool UpdateDrifter(Enemy* e) {
  e->pos.y += 0.4f;
  if (e->code == S4_DRIFTER_SLIDING) e->pos.x = e->pivot.x + SlideOffset(e->stateFrame, e->speed);
  if (e->code == S4_DRIFTER_SLIDING_BACK) e->pos.x = e->pivot.x - SlideOffset(e->stateFrame, e->speed);
  return e->pos.y <= 350.0f;
}

bool UpdateLateDrifter(Enemy* e) {
  const int f = e->stateFrame;
  if (f >= 500 && f <= 563) e->pos.x += e->side == 0 ? 1.0f : -1.0f;
  if (f == 600) e->hittable = 1;
  return e->pos.y <= 350.0f;
}

// It drops in, slows, stops and climbs away, drifting sideways all along.
bool UpdateSwooper(Enemy* e) {
  e->speed -= 0.05f;
  e->pos.x += e->auxValue;
  e->pos.y += e->speed;
  const int f = e->stateFrame;
  const int every = StageDifficulty() == DIFFICULTY_SUPER ? 40 : StageDifficulty() == DIFFICULTY_EASY ? 80 : 50;
  if (f > 0 && f % every == 0) Fire(400, e->pos, AimAtHeroine(e), e);
  if (f > 100 && e->pos.y < -350.0f) return false;
  e->side = e->pos.x <= gPlayer.x ? 1 : 0;
  return true;
}

// Frame 300 passes before it may leave, however far off the field it starts.
bool UpdateCarrier(Enemy* e) {
  e->pos.x += e->speed;
  WatchTurret(e);
  FireFromCarrier(e);
  if (e->stateFrame <= 300) return true;
  return std::fabs(e->pos.x - gCameraX) <= 350.0f && std::fabs(e->pos.y) <= 350.0f;
}

// The wreck stays on its carrier until the carrier leaves.
bool UpdateTurret(Enemy* e) {
  if (e->state == 100) {
    AimTurret(e);
  } else {
    SmokeAsWreck(e);
  }
  return true;
}

bool UpdateJet(Enemy* e) {
  TurnAngleTowardsDiff(&e->angle, AimAtHeroine(e), 0.015f);
  const int f = e->stateFrame;
  if (f <= 100) e->speed *= 0.95f;
  FireFromJet(e);
  if (f >= 400) e->speed -= 0.1f;
  if (f >= 500) return false;
  FlyJet(e);
  return true;
}

bool UpdateGunship(Enemy* e) {
  CountGuns(e);
  MoveAlongLeg(e);
  if (e->stateFrame >= 200 && OffField(e, 70.0f)) return false;
  FireFromGunship(e);
  return true;
}

bool UpdateGunshipGun(Enemy* e) {
  TurnAngleTowardsDiff(&e->angle, AimAtHeroine(e), 0.015f);
  const int f = e->stateFrame;
  if (f % 100 >= 90 && f % kGunEvery[StageDifficulty()] == 0) Fire(660, e->pos, e->angle, e);
  return true;
}

// The blast is an effect that harms the heroine; the bomb pays nothing for it.
bool UpdateFallingBomb(Enemy* e) {
  if (e->stateFrame <= 120 && e->age % 4 == 0) {
    const Point tail = {e->pos.x, e->pos.y - 48.0f};
    SpawnEffect(EFFECT_SMOKE_SMALL, 7, e->angle, &tail, 0, 1);
  }
  if (e->stateFrame > 100) e->speed *= 0.95f;
  MoveAlongLeg(e);
  if (e->stateFrame < 200) return true;
  PlaySe(SE_S4_BOMB);
  SpawnEffect(EFFECT_BOMBER, 7, e->angle, &e->pos, 0, -1);
  Stage4Effect(EFFECT_RING_LARGE, e->pos);
  Stage4Effect(EFFECT_LINEWORK, e->pos);
  StartScreenShake(10, 5);
  return false;
}

// Behind the field it cannot be hit; on its run over the field it homes in
// for a hundred frames and hurts the heroine on touch.
bool UpdateMidBossDart(Enemy* e) {
  if (e->state == 0) {
    MoveAlongLeg(e);
    if (PassedOut(e)) ReenterDart(e);
  } else if (e->state == 100 && !AttackRun(e)) {
    return false;
  }
  if (e->state >= 100) {
    const HitShape touch = {0.0f, 0.0f, 6.0f};
    SpawnHitZone(&e->pos, &touch, e->angle, &e->id, 1);
  }
  e->angle = e->baseAngle;
  return true;
}

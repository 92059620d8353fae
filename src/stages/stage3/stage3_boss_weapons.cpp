// What stage 3's boss sends onto the field: swords that spin up, fly at the
// heroine and stick in a wall, waking two invisible runners that fire along
// it; rabbit dolls that spiral in to the centre or appear and home in; cages
// that come down or in from a side on a tether and hold the Rbits they
// touch; and the fireballs and chairs of the lion's fight.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_parts.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

constexpr float kPi = MATH_PI_F;

// Sword states (the runners' states are the walls they run along).
constexpr int kSwordWaiting = 0;
constexpr int kSwordSpinning = 1;
constexpr int kSwordFlying = 10;
constexpr int kSwordStuck = 100;
constexpr int kSwordLeaving = 190;
constexpr int kRunUp = 100;
constexpr int kRunDown = 110;
constexpr int kRunLeft = 120;
constexpr int kRunRight = 130;
constexpr int kRunnerIdle = 0;

// Doll states.
constexpr int kDollAppearing = 0;
constexpr int kDollActive = 100;

// Cage states.
constexpr int kCageComing = 0;
constexpr int kCageHolding = 10;
constexpr int kCageLeaving = 90;
constexpr int kCageHoldFrames = 500;

constexpr float kWallX = 250.0f;
constexpr float kWallY = 300.0f;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

void Fire(int pattern, const Point& at, float angle, const Enemy* owner) {
  Stage3FireBulletPattern(pattern, &at, angle, 0.0f, owner);
}

void TurnedEffect(int type, const Point& at, float angle) { SpawnEffect(type, 7, angle, &at, 0, -1); }

void CircleZone(const Enemy* e, float radius, int value) {
  const HitShape circle = {0.0f, 0.0f, radius};
  SpawnHitZone(&e->pos, &circle, e->angle, &e->id, value);
}

// ---- swords ------------------------------------------------------------------------

// The runners set off from where the sword stuck, both facing into the field.
void WakeRunners(const Enemy* sword, int firstState, int secondState, float angle) {
  const int states[2] = {firstState, secondState};
  for (int k = 0; k < 2; ++k) {
    Enemy* runner = sword->childIds[k] != 0 ? FindEnemyById(sword->childIds[k]) : nullptr;
    if (runner == nullptr) continue;
    runner->pos = sword->pos;
    ChangeState(runner, states[k]);
    runner->angle = angle;
  }
}

// The first wall passed wins, tested right, left, bottom, top.
bool StickInWall(Enemy* sword) {
  Point& p = sword->pos;
  if (p.x > kWallX) {
    p.x = kWallX;
    WakeRunners(sword, kRunUp, kRunDown, -kPi);
  } else if (p.x < -kWallX) {
    p.x = -kWallX;
    WakeRunners(sword, kRunUp, kRunDown, 0.0f);
  } else if (p.y > kWallY) {
    p.y = kWallY;
    WakeRunners(sword, kRunLeft, kRunRight, -kPi / 2.0f);
  } else if (p.y < -kWallY) {
    p.y = -kWallY;
    WakeRunners(sword, kRunLeft, kRunRight, kPi / 2.0f);
  } else {
    return false;
  }
  ChangeState(sword, kSwordStuck);
  PlaySe(SE_STAGE_32);
  return true;
}

void SpinUp(Enemy* sword) {
  sword->scale += 0.02f;
  sword->angle += 0.25132743f;
  if (sword->stateFrame != 50) return;
  ChangeState(sword, kSwordFlying);
  sword->scale = 1.0f;
  sword->hittable = 1;
  sword->baseAngle = sword->angle = AngleToPlayer(&sword->pos);
  sword->speed = 15.0f;
  PlaySe(SE_STAGE_31);
  Fire(1100, sword->pos, sword->baseAngle, sword);
}

void FlyAtHeroine(Enemy* sword) {
  if (sword->stateFrame <= 10) sword->speed *= 0.95f;
  MoveAlongLeg(sword);
  TurnedEffect(EFFECT_SWORD_SLASH, sword->pos, sword->angle);
  StickInWall(sword);
}

void SwordZone(const Enemy* sword) {
  const HitShape blade = {20.0f, 5.0f, 0.0f};
  SpawnHitZone(&sword->pos, &blade, sword->angle, &sword->id, 1);
}

// ---- dolls -------------------------------------------------------------------------

void FireAimedDoll(const Enemy* doll) {
  Fire(doll->side == 0 ? 1200 : 1205, doll->pos, AngleToPlayer(&doll->pos), doll);
}

void ComeIntoSight(Enemy* doll) {
  if (doll->stateFrame == 1) {
    const Point at = doll->pos;
    for (int k = 0; k < 5; ++k) {
      const float x = at.x + Rf(40) - 20.0f;
      const float y = at.y + Rf(40) - 20.0f - 10.0f;
      const Point puff = {x, y};
      SpawnEffect(EFFECT_SMOKE, 7, 0.0f, &puff, -10 * k, -1);
    }
  }
  doll->alpha += 0.02f;
  if (doll->alpha < 1.0f) return;
  doll->alpha = 1.0f;
  ChangeState(doll, kDollActive);
  doll->hittable = 1;
  Fire(doll->side == 0 ? 1210 : 1215, doll->pos, 0.0f, doll);
}

// It gathers speed and homes in on the heroine for its first 500 frames.
bool HomeIn(Enemy* doll) {
  const int frame = doll->stateFrame;
  if (doll->speed < 1.0f) doll->speed += 0.01f;
  if (frame < 500) TurnAngleTowards(&doll->baseAngle, AngleToPlayer(&doll->pos), doll->speed * 0.1f);
  MoveAlongLeg(doll);
  if (frame >= 100 && frame <= 500 && frame % 100 == 0) FireAimedDoll(doll);
  return frame != 1000;
}

// ---- cages -------------------------------------------------------------------------

bool IsTopCage(const Enemy* cage) { return cage->code == S3_CAGE; }

// Down for a top cage; to the right from the left side (side 0), else to the left.
void MoveCage(Enemy* cage) {
  if (IsTopCage(cage)) {
    cage->pos.y += cage->speed;
  } else {
    cage->pos.x += cage->side == 0 ? cage->speed : -cage->speed;
  }
}

bool CageArrived(const Enemy* cage) {
  if (IsTopCage(cage)) return cage->pos.y >= 200.0f;
  return cage->side == 0 ? cage->pos.x >= 160.0f : cage->pos.x <= -160.0f;
}

// Eleven puffs round the bottom of a top cage or the leading side of a side cage.
void LandingDust(const Enemy* cage) {
  const Point p = cage->pos;
  for (int i = -5; i <= 5; ++i) {
    Point at;
    if (IsTopCage(cage)) {
      const double a = static_cast<double>(i) * 0.125 * 3.141592653589793 + 3.141592653589793 / 2.0;
      at = {p.x + 80.0f * static_cast<float>(std::cos(a)), p.y + 10.0f * static_cast<float>(std::sin(a)) + 75.0f};
    } else {
      const double a = static_cast<double>(i) * 0.125 * 3.141592653589793;
      const float dx = 10.0f * static_cast<float>(std::cos(a)) + 75.0f;
      at = {cage->side == 0 ? p.x + dx : p.x - dx, p.y + 80.0f * static_cast<float>(std::sin(a))};
    }
    Stage3Effect(EFFECT_SMOKE_SMALL, at, std::abs(i) >= 4 ? 1 : 0);
  }
}

void LandCage(Enemy* cage) {
  LandingDust(cage);
  StartScreenShake(20, 10);
  PlaySe(SE_S3_FOOTSTEP);
  ChangeState(cage, kCageHolding);
  cage->hittable = 1;
  const Point p = cage->pos;
  if (IsTopCage(cage)) {
    Fire(1350, {p.x, p.y + 84.0f}, kPi / 2.0f, cage);
  } else {
    Fire(1350, {cage->side == 0 ? p.x + 84.0f : p.x - 84.0f, p.y}, 0.0f, cage);
  }
}

void ComeDown(Enemy* cage) {
  cage->speed += 0.1f;
  MoveCage(cage);
  if (cage->stateFrame == 1 && IsPlayableStageIndex(gStageIndex) && CurrentStageDefinition()->spawnLaser != nullptr) {
    CurrentStageDefinition()->spawnLaser(1300, cage->pos, IsTopCage(cage) ? kPi / 2.0f : cage->angle, cage);
  }
  const HitShape reach = {0.0f, 0.0f, 60.0f};
  CaptureRbits(cage, &reach);
  if (CageArrived(cage)) LandCage(cage);
}

// The Rbits it holds fly back to their places.
void ReleaseRbits(const Enemy* cage) {
  for (RbitUnit& unit : gPlayer.units) {
    if (unit.state == RBIT_CAPTURED && unit.captorId == cage->id) unit.state = RBIT_FLYING;
  }
}

bool CageGone(const Enemy* cage) {
  if (IsTopCage(cage)) return cage->pos.y < -400.0f;
  return cage->side == 0 ? cage->pos.x <= -350.0f : cage->pos.x >= 350.0f;
}

// A top cage hurts by contact just ahead of its centre; a side cage does not.
void CageZone(const Enemy* cage) {
  if (!IsTopCage(cage)) return;
  const HitShape body = {80.0f, 50.0f, 0.0f};
  const Point at = {cage->pos.x + 20.0f * std::cos(cage->angle), cage->pos.y + 20.0f * std::sin(cage->angle)};
  SpawnHitZone(&at, &body, cage->angle, &cage->id, 5);
}

}  // namespace

// ---- spawns ------------------------------------------------------------------------

int SpawnCage() {
  Enemy cage = MakeEnemyRecord(NextEnemyId(), S3_ROW_CAGE, S3_CAGE, 1);
  cage.hittable = 0;
  return AppendEnemy(cage);
}

int SpawnSword() {
  Enemy sword = MakeEnemyRecord(NextEnemyId(), S3_ROW_SWORD, S3_SWORD, 1);
  Enemy runners[2];
  for (Enemy& runner : runners) {
    runner = MakeEnemyRecord(NextEnemyId(), S3_ROW_SWORD_RUNNER, S3_SWORD_RUNNER, 1);
    runner.scale = 0.0f;
    runner.hittable = 0;
    runner.partMode = PART_FREE;
    runner.parentId = sword.id;
  }
  sword.scale = 0.0f;
  sword.hittable = 0;
  sword.childIds[0] = runners[0].id;
  sword.childIds[1] = runners[1].id;
  const int index = AppendEnemy(sword);
  AppendEnemy(runners[0]);
  AppendEnemy(runners[1]);
  return index;
}

// ---- behaviours --------------------------------------------------------------------

// Its wait is preset by the boss, so the swords of an arc set off one by one.
bool UpdateSword(Enemy* sword) {
  const int frame = sword->stateFrame;
  switch (sword->state) {
    case kSwordWaiting:
      if (frame >= 200) ChangeState(sword, kSwordSpinning);
      break;
    case kSwordSpinning: SpinUp(sword); break;
    case kSwordFlying: FlyAtHeroine(sword); break;
    case kSwordStuck:
      if (frame == 300) {
        ChangeState(sword, kSwordLeaving);
        sword->speed = 2.0f;
      }
      break;
    case kSwordLeaving:
      MoveAlongLeg(sword);
      if (frame == 50) return false;
      break;
    default: break;
  }
  if (sword->state >= kSwordFlying) SwordZone(sword);
  return true;
}

bool UpdateSwordRunner(Enemy* runner) {
  Point& p = runner->pos;
  bool pastTheEnd = false;
  switch (runner->state) {
    case kRunUp:
      p.y -= 2.0f;
      pastTheEnd = p.y < -kWallY;
      break;
    case kRunDown:
      p.y += 2.0f;
      pastTheEnd = p.y > kWallY;
      break;
    case kRunLeft:
      p.x -= 2.0f;
      pastTheEnd = p.x < -kWallX;
      break;
    case kRunRight:
      p.x += 2.0f;
      pastTheEnd = p.x > kWallX;
      break;
    default: return true;
  }
  if (runner->stateFrame % 6 == 0) Fire(1105, p, runner->angle, runner);
  if (pastTheEnd) ChangeState(runner, kRunnerIdle);
  return true;
}

// It spirals in from a radius of 350, slowing its turn near the centre, and
// bursts at 70.
bool UpdateSpirallingDoll(Enemy* doll) {
  if (doll->state != kDollActive) return true;
  doll->speed -= 0.25f;
  doll->baseAngle += doll->auxValue;
  doll->pos = {doll->speed * std::cos(doll->baseAngle), doll->speed * std::sin(doll->baseAngle)};
  const int frame = doll->stateFrame;
  if (frame >= 100 && frame % 100 == 0) FireAimedDoll(doll);
  if (doll->speed <= 100.0f) doll->auxValue *= 0.95f;
  if (doll->speed <= 70.0f) {
    Stage3Effect(EFFECT_RING_SMALL, doll->pos);
    PlaySeWithCooldown(SE_S3_BOMB, 3);
    TurnedEffect(EFFECT_BLAST, doll->pos, doll->angle);
    PlaySe(SE_EXPLOSION);
    return false;
  }
  CircleZone(doll, 12.0f, 1);
  return true;
}

bool UpdateAppearingDoll(Enemy* doll) {
  bool stays = true;
  if (doll->state == kDollAppearing) {
    ComeIntoSight(doll);
  } else if (doll->state == kDollActive) {
    stays = HomeIn(doll);
  }
  if (stays) CircleZone(doll, 12.0f, 1);
  return stays;
}

bool UpdateCage(Enemy* cage) {
  switch (cage->state) {
    case kCageComing: ComeDown(cage); break;
    case kCageHolding:
      if (cage->stateFrame == kCageHoldFrames) {
        ReleaseRbits(cage);
        ChangeState(cage, kCageLeaving);
        cage->speed = 0.0f;
      }
      break;
    case kCageLeaving:
      cage->speed -= 0.1f;
      MoveCage(cage);
      if (CageGone(cage)) return false;
      break;
    default: break;
  }
  CageZone(cage);
  return true;
}

// It spins as it falls, dripping flames upward; on Super it bursts low on the field.
bool UpdateFireball(Enemy* fireball) {
  MoveAlongLeg(fireball);
  fireball->angle += 0.05f;
  WrapAngle(&fireball->angle);
  if (fireball->age % 4 == 0) {
    const float x = fireball->pos.x + Rf(30) - 15.0f;
    const float y = fireball->pos.y + Rf(30) - 15.0f;
    Stage3SpawnMissile(2000, {x, y}, -kPi / 2.0f, fireball);
  }
  if (StageDifficulty() == DIFFICULTY_SUPER) {
    if (fireball->pos.y > 300.0f) {
      TurnedEffect(EFFECT_BLAST_LARGE, fireball->pos, fireball->angle);
      PlaySe(SE_EXPLOSION);
      return false;
    }
  } else if (fireball->pos.y > 350.0f) {
    return false;
  }
  CircleZone(fireball, 20.0f, 5);
  return true;
}

// Thrown up with a negative speed, it tumbles and falls back out of the field.
bool UpdateChair(Enemy* chair) {
  chair->pos.x += chair->auxValue;
  chair->speed += 0.05f;
  chair->pos.y += chair->speed;
  chair->angle += 0.1f;
  WrapAngle(&chair->angle);
  if (chair->speed > 0.0f && chair->pos.y > 350.0f) return false;
  if (chair->stateFrame == 10) Fire(1600, chair->pos, chair->angle, chair);
  CircleZone(chair, 16.0f, 5);
  return true;
}

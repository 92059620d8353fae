// What stage 4's boss forms send onto the field: dice that fade in on an edge
// and drift across; big dice that bounce round the field and swallow the
// small dice's bullets; darts that zigzag out of the field and blow up
// there; the card of the last form's intro; roulettes that drop in, turn a
// laser wheel and throw balls; the balls that hop about; and the trumps that
// spin bullet spirals until the boss calls them back.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr float kTwoPi = MATH_TWO_PI_F;

// Most minions come in (state 0), act (100) and leave (200).
constexpr int kComingIn = 0;
constexpr int kActive = 100;
constexpr int kLeaving = 200;
constexpr int kTrumpWaiting = 200;
constexpr int kTrumpRecalled = 300;

constexpr float kBoxX = 250.0f;
constexpr float kBoxY = 300.0f;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

// A volley turned by a random angle of half a turn in 36 steps.
float RandomHalfTurn() { return Rf(36) / 36.0f * kPi; }

void Fire(int pattern, const Point& at, float angle, const Enemy* owner) {
  Stage4FireBulletPattern(pattern, &at, angle, 0.0f, owner);
}

void TurnedEffect(int type, const Point& at, float angle) { SpawnEffect(type, 7, angle, &at, 0, -1); }

void CircleZone(const Enemy* e, float radius, float angle, int value) {
  const HitShape circle = {0.0f, 0.0f, radius};
  SpawnHitZone(&e->pos, &circle, angle, &e->id, value);
}

void SpawnLaserAt(int code, const Enemy* owner, float angle) {
  if (!IsPlayableStageIndex(gStageIndex) || CurrentStageDefinition()->spawnLaser == nullptr) return;
  CurrentStageDefinition()->spawnLaser(code, owner->pos, angle, owner);
}

bool OutOfBox(const Point& p) { return p.x > kBoxX || p.x < -kBoxX || p.y > kBoxY || p.y < -kBoxY; }

// Strictly inside: a big dice on the box's edge is still coming in.
bool InBox(const Point& p) { return p.x > -kBoxX && p.x < kBoxX && p.y > -kBoxY && p.y < kBoxY; }

// The drawing angle turns slowly, kept within a turn around zero.
void Spin(Enemy* e, float step) {
  e->angle += step;
  if (e->angle > kPi) e->angle -= kTwoPi;
}

// ---- big dice ------------------------------------------------------------------------

void BigDiceTrail(const Enemy* dice) {
  const bool normalExtra = StageDifficulty() == DIFFICULTY_NORMAL && dice->age % 10 == 0;
  if (dice->age % 6 == 0 || normalExtra) TurnedEffect(EFFECT_DICE, dice->pos, dice->angle);
}

// The pulse of a fresh bounce dies away over 50 frames.
void Pulse(Enemy* dice) {
  const double phase = static_cast<double>(dice->age % 25) / 25.0 * 6.283185307179586;
  dice->scale = 1.0f + static_cast<float>(std::sin(phase)) * 0.2f * dice->auxValue;
  dice->auxValue = std::max(0.0f, dice->auxValue - 0.02f);
}

void Bounce(Enemy* dice) {
  dice->subState += 1;
  dice->armoured = 0;
  dice->auxValue = 1.0f;
  Fire(2050, dice->pos, RandomHalfTurn(), dice);
  PlaySe(SE_S4_BOING);
}

// Sideways first; a corner turns it both ways in one frame.
void BounceOffEdges(Enemy* dice) {
  if (dice->pos.x > kBoxX || dice->pos.x < -kBoxX) {
    dice->baseAngle = kPi - dice->baseAngle;
    WrapAngle(&dice->baseAngle);
    Bounce(dice);
  }
  if (dice->pos.y > kBoxY || dice->pos.y < -kBoxY) {
    dice->baseAngle = -dice->baseAngle;
    WrapAngle(&dice->baseAngle);
    Bounce(dice);
  }
}

// Only the small dice's bullets are swallowed; its own bounce volleys pass.
void EatDiceBullets(const Enemy* dice) {
  gEnemyBullets.RemoveIf([dice](const EnemyBullet& bullet) {
    if (bullet.patternId != 2000) return false;
    if (bullet.type < 0 || bullet.type >= BULLET_TYPE_COUNT) return false;
    const HitShape& shape = gBulletHitShapes[bullet.type];
    if (!HitTestShapes(&bullet.pos, &dice->pos, &shape, &dice->shape, bullet.displayAngle, 0.0f)) return false;
    SpawnDecorStar(&bullet.pos);
    return true;
  });
}

// ---- darts ---------------------------------------------------------------------------

// By difficulty (Easy .. Super).
struct DartRow {
  int firePeriod;
  float fireBelowSpeed;
  int turnPeriod;
  float speedAfterTurn;
  int ringFirst;  // the ring's k runs ringFirst .. -ringFirst - 1; none when 0
  float ringStep;
  float drag;
};
const DartRow kDartRows[DIFFICULTY_COUNT] = {
    {4, 4.0f, 50, 10.0f, 0, 0.0f, 0.95f},
    {3, 5.0f, 45, 12.0f, 0, 0.0f, 0.925f},
    {3, 5.0f, 40, 12.0f, -4, kPi / 4.0f, 0.925f},
    {2, 5.0f, 30, 20.0f, -3, kPi / 3.0f, 0.9f},
};

// The pair's two darts turn opposite ways, and each swaps its way every 50 frames.
void TurnDart(Enemy* dart, const DartRow& row) {
  const int half = (dart->stateFrame / 50) % 2;
  const bool turnsLeft = (dart->side == 1 && half == 0) || (dart->side == 0 && half == 1);
  dart->baseAngle += turnsLeft ? 0.75f : -0.75f;
  dart->angle = dart->baseAngle;
  dart->speed = row.speedAfterTurn;
  dart->subState += 1;
  for (int k = row.ringFirst; k < -row.ringFirst; ++k) {
    Fire(2100, dart->pos, dart->baseAngle + static_cast<float>(k) * row.ringStep, dart);
  }
}

void FlyDart(Enemy* dart) {
  const DartRow& row = kDartRows[StageDifficulty()];
  const int frame = dart->stateFrame;
  if (frame % row.firePeriod == 0 && dart->speed < row.fireBelowSpeed) {
    Fire(2100, dart->pos, dart->baseAngle, dart);
  }
  if (frame % row.turnPeriod == row.turnPeriod - 1) TurnDart(dart, row);
  TurnedEffect(EFFECT_DART, dart->pos, dart->angle);
  dart->speed *= row.drag;
  MoveAlongLeg(dart);
  if (OutOfBox(dart->pos)) ChangeState(dart, kLeaving);
}

// ---- roulettes -----------------------------------------------------------------------

void LandingDust(const Enemy* roulette) {
  for (int i = -5; i <= 5; ++i) {
    const double a = static_cast<double>(i) * 0.125 * 3.141592653589793 + 3.141592653589793 / 2.0;
    const Point at = {roulette->pos.x + 80.0f * static_cast<float>(std::cos(a)),
                      roulette->pos.y + 60.0f * static_cast<float>(std::sin(a)) + 30.0f};
    Stage4Effect(EFFECT_SMOKE_SMALL, at, std::abs(i) >= 4 ? 1 : 0);
  }
}

void DropRoulette(Enemy* roulette) {
  if (roulette->stateFrame > 10) roulette->speed += 0.05f;
  roulette->pos.y += roulette->speed;
  roulette->alpha = std::min(1.0f, roulette->alpha + 0.05f);
  if (roulette->stateFrame < 100) return;
  ChangeState(roulette, kActive);
  roulette->layer = 0;
  StartScreenShake(10, 10);
  PlaySe(SE_S4_BOING);
  LandingDust(roulette);
}

void ThrowBall() {
  Enemy* ball = SpawnStage4Enemy(S4_ROULETTE_BALL);
  if (ball == nullptr) return;
  ball->pos = {Rf(400) - 200.0f, -480.0f};
  ball->speed = 0.0f;
  ball->auxValue = 0.0f;
}

void TurnWheel(Enemy* roulette) {
  const int frame = roulette->stateFrame;
  if (frame == 1) {
    SpawnLaserAt(roulette->side == 0 ? 2300 : 2301, roulette, 0.0f);
    roulette->hittable = 1;
    roulette->armoured = 1;
  }
  if (frame == 250) roulette->armoured = 0;
  if (frame % 15 == 0) Stage4Effect(EFFECT_AURA_4, roulette->pos);
  CircleZone(roulette, 60.0f, 0.0f, 0);
  const int ballPeriod = StageDifficulty() == DIFFICULTY_SUPER ? 30 : 20;
  if (frame <= 480 && frame % ballPeriod == 0) ThrowBall();
  if (frame >= 500) {
    ChangeState(roulette, kLeaving);
    roulette->speed = 0.0f;
  }
}

// ---- trumps --------------------------------------------------------------------------

// By difficulty (Easy .. Super): frames between shots out and back, and the spiral's period.
const int kTrumpFirePeriod[DIFFICULTY_COUNT] = {5, 4, 3, 2};
const int kRecalledFirePeriod[DIFFICULTY_COUNT] = {5, 3, 3, 2};
const int kTrumpSpiralPeriod[DIFFICULTY_COUNT] = {60, 50, 40, 30};

// Side 0 turns its spiral one way, side 1 the other.
void FireSpiral(const Enemy* trump, int period) {
  const int frame = trump->stateFrame;
  if (frame % period != 0) return;
  const int spiral = kTrumpSpiralPeriod[StageDifficulty()];
  const float turn = static_cast<float>(frame % spiral) / static_cast<float>(spiral) * kTwoPi;
  Fire(2500, trump->pos, trump->side == 0 ? trump->angle - turn : trump->angle + turn, trump);
}

}  // namespace

bool UpdateDice(Enemy* dice) {
  dice->curveTime += 1;
  if (dice->state == kComingIn) {
    dice->alpha += 0.05f;
    if (dice->alpha < 1.0f) return true;
    ChangeState(dice, kActive);
    dice->alpha = 1.0f;
    dice->hittable = 1;
    dice->speed = 2.0f;
    Fire(2000, dice->pos, RandomHalfTurn(), dice);
    return true;
  }
  MoveAlongLeg(dice);
  Spin(dice, 0.015f);
  if (!IsOnField(&dice->pos, 0.0f)) return false;
  CircleZone(dice, 16.0f, dice->angle, 1);
  return true;
}

bool UpdateBigDice(Enemy* dice) {
  BigDiceTrail(dice);
  MoveAlongLeg(dice);
  Spin(dice, 0.005f);
  Pulse(dice);
  CircleZone(dice, 40.0f, dice->angle, 1);
  if (dice->state == kComingIn) {
    if (InBox(dice->pos)) ChangeState(dice, kActive);
  } else {
    BounceOffEdges(dice);
  }
  if (dice->age % 3 == 0) EatDiceBullets(dice);
  return true;
}

bool UpdateBossDart(Enemy* dart) {
  if (dart->state == kActive) {
    FlyDart(dart);
    return true;
  }
  if (dart->state != kLeaving || dart->stateFrame != 100) return true;
  Stage4Effect(EFFECT_RING_SMALL, dart->pos);
  PlaySeWithCooldown(SE_S4_BOMB, 3);
  Stage4Effect(EFFECT_BLAST_4, dart->pos);
  return false;
}

bool UpdateStage4Card(Enemy* card) {
  card->alpha = std::min(1.0f, card->alpha + 0.05f);
  card->speed *= 0.975f;
  card->pos.y += card->speed;
  if (card->age % 3 == 0) {
    const float x = card->pos.x - 18.0f + Rf(36);
    const float y = card->pos.y - 8.0f + Rf(48);
    TurnedEffect(EFFECT_FLAME_B, {x, y}, -kPi / 2.0f);
  }
  if (card->stateFrame == 170) SparkleBurst(card->pos, 8);
  return card->stateFrame < 200;
}

bool UpdateRoulette(Enemy* roulette) {
  switch (roulette->state) {
    case kComingIn: DropRoulette(roulette); break;
    case kActive: TurnWheel(roulette); break;
    case kLeaving:
      roulette->speed -= 0.05f;
      roulette->pos.y += roulette->speed;
      roulette->alpha -= 0.05f;
      return roulette->stateFrame < 50;
    default: break;
  }
  return true;
}

// `auxValue` is its sideways speed; it hops every 75 frames, the first time at once.
bool UpdateRouletteBall(Enemy* ball) {
  ball->speed += 0.15f;
  ball->pos.x += ball->auxValue;
  ball->pos.y += ball->speed;
  ball->curveTime += 1;
  if ((ball->pos.x > kBoxX && ball->auxValue > 0.0f) || (ball->pos.x < -kBoxX && ball->auxValue < 0.0f)) {
    ball->auxValue = -ball->auxValue;
  }
  if (ball->stateFrame % 75 == 0) {
    ball->speed = -3.0f;
    ball->auxValue = Rf(40) / 10.0f - 2.0f;
    Fire(2400, ball->pos, RandomHalfTurn(), ball);
  }
  return ball->pos.y < 360.0f;
}

bool UpdateTrump(Enemy* trump) {
  const int difficulty = StageDifficulty();
  switch (trump->state) {
    case kComingIn:
      trump->scale += 0.1f;
      if (trump->scale >= 1.0f) {
        trump->scale = 1.0f;
        trump->hittable = 1;
        ChangeState(trump, kActive);
      }
      break;
    case kActive:
      FireSpiral(trump, kTrumpFirePeriod[difficulty]);
      if (OutOfBox(trump->pos)) {
        ChangeState(trump, kTrumpWaiting);
        trump->speed = 0.0f;
      }
      break;
    case kTrumpRecalled:
      FireSpiral(trump, kRecalledFirePeriod[difficulty]);
      if (trump->stateFrame >= 40) {
        SpawnDecorStar(&trump->pos);
        return false;
      }
      break;
    default: break;
  }
  MoveAlongLeg(trump);
  return true;
}

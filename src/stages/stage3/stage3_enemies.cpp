// Stage 3's spawn and update entries, and the enemies that come down the
// field on their own: bats, clowns balancing on balls (and both falling when
// the other is shot), rocket balloons, swaying balloons and balloons with a
// gondola cannon.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage_common.h"
#include "weapons/missiles.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kClownBobCurve = 8;  // the clown bobs on its ball

int Append(int row, int code, int layer) { return AppendEnemy(MakeEnemyRecord(NextEnemyId(), row, code, layer)); }

void Fire(int pattern, const Point& at, float angle, const Enemy* e) {
  Stage3FireBulletPattern(pattern, &at, angle, 0.0f, e);
}

// Sine and cosine of the fraction t / period of a full turn.
float SinOfTurn(int t, int period) {
  return static_cast<float>(std::sin(kTwoPi * static_cast<double>(t % period) / static_cast<double>(period)));
}
float CosOfTurn(int t, int period) {
  return static_cast<float>(std::cos(kTwoPi * static_cast<double>(t % period) / static_cast<double>(period)));
}

// The ball comes first and carries the clown as its part, posed by curve 8.
int SpawnClownOnBall() {
  Enemy ball = MakeEnemyRecord(NextEnemyId(), S3_ROW_BALL, S3_BALL_WITH_CLOWN, 1);
  Enemy clown = MakeEnemyRecord(NextEnemyId(), S3_ROW_CLOWN, S3_CLOWN, 1);
  ball.pos = clown.pos = {-500.0f, -500.0f};
  ball.armoured = 1;
  ball.childIds[0] = clown.id;
  clown.partMode = kClownBobCurve;
  clown.parentId = ball.id;
  clown.pivot = {65.0f, 0.0f};
  const int index = AppendEnemy(ball);
  AppendEnemy(clown);
  return index;
}

// Rockets it holds by difficulty (Easy .. Super).
const int kBalloonRockets[DIFFICULTY_COUNT] = {1, 1, 2, 3};

int SpawnRocketBalloon() {
  const int index = Append(S3_ROW_ROCKET_BALLOON, S3_ROCKET_BALLOON, 1);
  gEnemies[static_cast<size_t>(index)].subState = kBalloonRockets[StageDifficulty()];
  return index;
}

// ---- bat ---------------------------------------------------------------------------

// By difficulty (Easy .. Super): the period, the two frames in it, and the
// random spread of each shot (0: none).
struct BatFire {
  int period;
  int first;
  int second;
  float firstSpread;
  float secondSpread;
};
const BatFire kBatFire[DIFFICULTY_COUNT] = {
    {80, 10, 50, 0.0f, 0.0f}, {60, 10, 40, 200.0f, 160.0f}, {50, 10, 35, 160.0f, 160.0f}, {50, 10, 35, 160.0f, 160.0f}};

float Spread(float divisor) {
  if (divisor == 0.0f) return 0.0f;
  return static_cast<float>(RandomInt(20)) / divisor;
}

void FireBat(const Enemy* e) {
  const BatFire& fire = kBatFire[StageDifficulty()];
  const int phase = e->stateFrame % fire.period;
  if (phase == fire.first) Fire(100, e->pos, e->baseAngle + Spread(fire.firstSpread), e);
  if (phase == fire.second) Fire(110, e->pos, e->baseAngle + MATH_PI_F / 4.0f + Spread(fire.secondSpread), e);
}

// ---- clown and ball ----------------------------------------------------------------

// By difficulty (Easy .. Super): the fan's half width in steps, and the step.
const int kFanSteps[DIFFICULTY_COUNT] = {3, 6, 9, 12};
const float kFanStep[DIFFICULTY_COUNT] = {0.025f, 0.025f, 0.03f, 0.075f};

// Every third direction of the fan is a knife.
void ThrowFan(const Enemy* e) {
  const int difficulty = StageDifficulty();
  const float aimed = AimAtHeroine(e);
  const int n = kFanSteps[difficulty];
  for (int i = -n; i <= n; ++i) {
    const float angle = aimed + static_cast<float>(i) * kFanStep[difficulty];
    if (i % 3 == 0) {
      Stage3SpawnMissile(200, e->pos, angle, e);
    } else {
      Fire(201, e->pos, angle, e);
    }
  }
  PlaySe(SE_STAGE_31);
}

// By difficulty (Easy .. Super): the large shot's period once the ball backs
// away (0: it does not fire); the small shot comes at half that period.
const int kBallPeriod[DIFFICULTY_COUNT] = {0, 100, 90, 80};

void FireFromBall(const Enemy* e) {
  const int period = kBallPeriod[StageDifficulty()];
  if (period == 0 || e->stateFrame < 500) return;
  if (e->stateFrame % period == 0) {
    Fire(215, e->pos, 0.0f, e);
  } else if (e->stateFrame % (period / 2) == 0) {
    Fire(216, e->pos, 0.0f, e);
  }
}

// ---- balloons ----------------------------------------------------------------------

// By difficulty (Easy .. Super): the last frame of each hundred on which a
// swaying balloon still fires (one shot every ten frames from frame 1).
const int kSwayingVolley[DIFFICULTY_COUNT] = {20, 30, 30, 40};

// By difficulty (Easy .. Super): the gondola cannon's period and the frame in it.
const int kCannonPeriod[DIFFICULTY_COUNT] = {120, 100, 100, 80};
const int kCannonFrame[DIFFICULTY_COUNT] = {50, 50, 30, 30};

Point Along(const Point& from, float angle, float distance) {
  const double a = static_cast<double>(angle);
  return {from.x + distance * static_cast<float>(std::cos(a)), from.y + distance * static_cast<float>(std::sin(a))};
}

// Eleven smoke puffs on a half ellipse 80 px out along the cannon, the outer
// ones over the balloon.
void MuzzleFlash(const Enemy* e) {
  const float c = static_cast<float>(std::cos(static_cast<double>(e->angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(e->angle)));
  const Point centre = Along(e->pos, e->angle, 80.0f);
  for (int i = -5; i <= 5; ++i) {
    const double a = static_cast<double>(i) / 7.0 * 3.141592653589793;
    const float px = -30.0f * static_cast<float>(std::cos(a));
    const float py = 40.0f * static_cast<float>(std::sin(a));
    const Point at = {centre.x + px * c - py * s, centre.y + px * s + py * c};
    Stage3Effect(EFFECT_SMOKE_SMALL, at, std::abs(i) >= 4 ? 1 : 0);
  }
}

void FireCannon(const Enemy* e) {
  MuzzleFlash(e);
  const Point muzzle = Along(e->pos, e->angle, 110.0f);
  Stage3SpawnMissile(300, muzzle, e->angle, e);
  Fire(380, e->pos, e->angle, e);
  Stage3Effect(EFFECT_RING, muzzle);
  PlaySeWithCooldown(SE_S3_BOMB2, 3);
}

}  // namespace

// ---- behaviours --------------------------------------------------------------------

bool UpdateBat(Enemy* e) {
  MoveAlongLeg(e);
  FireBat(e);
  FaceHeroine(e);
  if (e->pos.y >= 300.0f) return false;
  PlaySeWithCooldown(SE_S3_WINGS, 30);
  return true;
}

bool UpdateClown(Enemy* e) {
  if (e->parentId != 0 && FindEnemyById(e->parentId) == nullptr) return false;
  if (e->stateFrame > 100 && e->stateFrame % 100 == 90) ThrowFan(e);
  return true;
}

bool UpdateRollingBall(Enemy* e) {
  MoveAlongLeg(e);
  const int frame = e->stateFrame;
  if (frame >= 251 && frame <= 350) e->speed -= 0.02f;
  if (frame == 500) e->speed = -2.0f;
  if (frame == 800) return false;
  FireFromBall(e);
  return true;
}

bool UpdateFallingClown(Enemy* e) {
  e->angle += 0.1f;
  WrapAngle(&e->angle);
  e->speed += 0.1f;
  e->pos.y += e->speed;
  if (e->stateFrame % 5 == 0) {
    const float x = e->pos.x + static_cast<float>(RandomInt(48) - 24);
    const float y = e->pos.y + static_cast<float>(RandomInt(48) - 24);
    Stage3Effect(EFFECT_SMOKE_SMALL, {x, y});
  }
  return !(e->speed > 0.0f && e->pos.y >= 400.0f);
}

bool UpdateFallingBall(Enemy* e) {
  e->auxValue += 0.02f;
  e->pos.y += e->auxValue;
  return e->pos.y < 400.0f;
}

// Rockets drop one per hundred frames once the climb has slowed below 3.
bool UpdateRocketBalloon(Enemy* e) {
  e->pos.x += e->speed;
  e->pos.y += e->auxValue;
  e->auxValue -= 0.025f;
  if (e->subState > 0 && e->auxValue < 3.0f && e->stateFrame % 100 == 0) {
    Stage3SpawnMissile(310, {e->pos.x, e->pos.y + 32.0f}, MATH_PI_F / 2.0f, e);
    e->subState -= 1;
    PlaySeWithCooldown(SE_STAGE_39, 3);
  }
  return !(e->auxValue < 0.0f && e->pos.y < -350.0f);
}

// The sway's phase differs from balloon to balloon by its id.
bool UpdateSwayingBalloon(Enemy* e) {
  const int t = e->age + (e->id * 50) % 250;
  const float sway = 0.25f * SinOfTurn(t, 250);
  e->pos.x += e->side == 1 ? -sway : sway;
  e->speed -= 0.01f;
  e->pos.y += 0.25f * CosOfTurn(t, 500) + e->speed;
  e->pos.x += e->auxValue;
  if (e->age > 100 && e->pos.y < -350.0f) return false;
  Stage3SnapFacing7(e);
  const int frame = e->stateFrame;
  if (frame % 100 <= kSwayingVolley[StageDifficulty()] && frame % 10 == 1) {
    Fire(350, {e->pos.x, e->pos.y + 10.0f}, e->angle, e);
  }
  return true;
}

// It sinks in slowing down, aims for a hundred frames and holds straight down
// for the next, and from age 600 climbs away.
bool UpdateGondolaBalloon(Enemy* e) {
  const float sway = 0.5f * SinOfTurn(e->age, 250);
  e->pos.x += e->side == 1 ? -sway : sway;
  if ((e->stateFrame / 100) % 2 == 0) {
    Stage3SnapFacing3(e);
  } else {
    e->angle = MATH_PI_F / 2.0f;
    e->subState = 1;
  }
  if (e->age < 600) {
    e->speed *= 0.975f;
    e->pos.y += e->speed;
  } else {
    e->speed -= 0.1f;
    e->pos.y += e->speed;
    if (e->pos.y < -400.0f) return false;
  }
  if (e->age == 200) e->armoured = 0;
  const int difficulty = StageDifficulty();
  if (e->stateFrame % kCannonPeriod[difficulty] == kCannonFrame[difficulty]) FireCannon(e);
  return true;
}

// ---- table entries ------------------------------------------------------------------

int Stage3SpawnEnemy(int code) {
  switch (code) {
    case S3_BAT: return Append(S3_ROW_BAT, S3_BAT, 1);
    case S3_CLOWN: return SpawnClownOnBall();
    case S3_ROCKET_BALLOON: return SpawnRocketBalloon();
    case S3_SWAYING_BALLOON: return Append(S3_ROW_SWAYING_BALLOON, S3_SWAYING_BALLOON, 1);
    case S3_GONDOLA_BALLOON: return Append(S3_ROW_GONDOLA_BALLOON, S3_GONDOLA_BALLOON, 1);
    case S3_WHEEL: return SpawnFerrisWheel();
    case S3_TENT: return SpawnTent();
    case S3_PIGEON: return Append(S3_ROW_PIGEON, S3_PIGEON, 1);
    case S3_MID_BOSS: return SpawnStage3MidBoss();
    case S3_GLOVE: return SpawnGlove();
    case S3_CARD: return SpawnCard();
    case S3_HAT_PIGEON: return Append(S3_ROW_PIGEON, S3_HAT_PIGEON, 1);
    case S3_BOSS: return SpawnStage3Boss();
    case S3_SWORD: return SpawnSword();
    case S3_DOLL: return Append(S3_ROW_DOLL, S3_DOLL, 1);
    case S3_CAGE: return SpawnCage();
    case S3_FIREBALL: return Append(S3_ROW_FIREBALL, S3_FIREBALL, 1);
    case S3_CHAIR: return Append(S3_ROW_CHAIR, S3_CHAIR, 1);
    case S3_LION: return SpawnLion();
    default: return ENEMY_SPAWN_NONE;
  }
}

// Codes 205 and 300 are never updated as such: the timeline re-codes them
// before their first frame.
bool Stage3UpdateEnemy(Enemy* enemy) {
  switch (enemy->code) {
    case S3_BAT: return UpdateBat(enemy);
    case S3_CLOWN: return UpdateClown(enemy);
    case S3_ROLLING_BALL: return UpdateRollingBall(enemy);
    case S3_FALLING_CLOWN: return UpdateFallingClown(enemy);
    case S3_FALLING_BALL: return UpdateFallingBall(enemy);
    case S3_RISING_ROCKET_BALLOON: return UpdateRocketBalloon(enemy);
    case S3_SWAYING_BALLOON: return UpdateSwayingBalloon(enemy);
    case S3_GONDOLA_BALLOON: return UpdateGondolaBalloon(enemy);
    case S3_WHEEL: return UpdateWheelHub(enemy);
    case S3_SPOKE: return UpdateSpoke(enemy);
    case S3_GONDOLA: return UpdateGondola(enemy);
    case S3_TENT: return UpdateTent(enemy);
    case S3_TENT_PICTURE: return UpdateTentPicture(enemy);
    case S3_PIGEON: return UpdatePigeon(enemy);
    case S3_MID_BOSS: return UpdateMidBossHat(enemy);
    case S3_GLOVE: return UpdateGlove(enemy);
    case S3_CARD: return UpdateCard(enemy);
    case S3_HAT_PIGEON: return UpdateHatPigeon(enemy);
    case S3_BOSS:
    case S3_BOSS_FIRST:
    case S3_BOSS_THIRD: return UpdateStage3Boss(enemy);
    case S3_SWORD: return UpdateSword(enemy);
    case S3_SWORD_RUNNER: return UpdateSwordRunner(enemy);
    case S3_DOLL: return UpdateSpirallingDoll(enemy);
    case S3_APPEARING_DOLL: return UpdateAppearingDoll(enemy);
    case S3_CAGE:
    case S3_SIDE_CAGE: return UpdateCage(enemy);
    case S3_FIREBALL: return UpdateFireball(enemy);
    case S3_CHAIR: return UpdateChair(enemy);
    case S3_LION: return UpdateLion(enemy);
    case S3_LION_BODY: return UpdateLionBody(enemy);
    case S3_LION_UPPER: return UpdateLionUpper(enemy);
    default: return true;
  }
}

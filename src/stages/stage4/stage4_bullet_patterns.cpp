// Stage 4's bullet patterns: the generator's catalogue (pairs spawned side
// by side, mirrored streams, lines from two points, rings weighted by
// direction, a shot pushed under the others) and the mover's rules. The
// speed rule runs before the move.
#include <cmath>

#include "platform/kit.h"
#include "stages/stage4/stage4_weapons.h"
#include "weapons/bullet_volley.h"

namespace {

constexpr int kStage = 4;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// ---- per-difficulty parameters (Easy, Normal, Hard, Super) --------------------

// A pair side by side: spawned r across on either side of the angle.
struct Pair {
  float r;
  float speed;
};
const Pair kPairs100[4] = {{10.0f, 7.5f}, {10.0f, 10.0f}, {10.0f, 12.0f}, {10.0f, 15.0f}};
const Pair kPairs500[4] = {{5.0f, 4.0f}, {5.0f, 5.0f}, {5.0f, 6.0f}, {5.0f, 8.0f}};
const Pair kPairs660[4] = {{3.0f, 7.5f}, {5.0f, 7.5f}, {6.0f, 10.0f}, {8.0f, 12.0f}};

// 200: m mirrored pairs from 20 either side of the position.
struct MirrorPairs {
  int m;
  float speed;
};
const MirrorPairs kMirrors200[4] = {{1, 5.0f}, {1, 7.5f}, {2, 10.0f}, {3, 12.0f}};

// 400: lines of k along the angle; one line from the position when `across`
// is 0, else one from each point `across` to the side (the angle + pi/2
// side first, its steps d1, then the other, its steps d2).
struct SideLines {
  float across;
  int k;
  float s0;
  float d1;
  float d2;
};
const SideLines kLines400[4] = {{0.0f, 3, 6.0f, 0.25f, 0.0f},
                                {5.0f, 3, 6.0f, 0.5f, 0.55f},
                                {5.0f, 5, 6.0f, 0.5f, 0.5f},
                                {8.0f, 7, 8.0f, 0.5f, 0.5f}};

// Speeds added to the request's speed parameter.
const float kAdded600[4] = {3.0f, 4.0f, 5.0f, 6.0f};
const float kAdded810[4] = {8.0f, 12.0f, 15.0f, 20.0f};
const int kTypes810[4] = {BULLET_MEDIUM, BULLET_MEDIUM, BULLET_MEDIUM, BULLET_LARGE};

// 650: one at the angle, then a pair at +-delta (delta 0 for none).
struct Trident {
  float centreSpeed;
  float delta;
  float sideSpeed;
};
const Trident kTridents650[4] = {{5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {6.0f, 0.15f, 5.5f}, {7.5f, 0.25f, 7.0f}};

const RingParams kRings2000[4] = {{12, 8.0f}, {12, 8.0f}, {16, 8.0f}, {20, 8.0f}};
const RingParams kRings2050[4] = {{0, 0.0f}, {28, 10.0f}, {32, 15.0f}, {32, 15.0f}};
// 3500: n bullets at base speed a, faster across the angle: a*(1 + |sin t|).
const RingParams kWeighted3500[4] = {{32, 3.0f}, {40, 4.0f}, {48, 5.0f}, {48, 4.0f}};

// ---- the patterns -------------------------------------------------------------

// Spawns from now on `r` to the side of the angle (side +pi/2 or -pi/2).
void SpawnAcross(BulletVolley* v, float angle, float side, float r) {
  const double direction = static_cast<double>(angle + side);
  v->SpawnOffset(r * static_cast<float>(std::cos(direction)), r * static_cast<float>(std::sin(direction)));
}

void PushPairAcross(BulletVolley* v, float angle, const Pair& p) {
  for (float side : {kHalfPi, -kHalfPi}) {
    SpawnAcross(v, angle, side, p.r);
    v->Push(angle, p.speed);
  }
}

void Fire100(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_M, 100, q.position, q.owner, kStage);
  PushPairAcross(&v, q.angle, kPairs100[q.difficulty]);
}

// The spawn points stay 40 apart across the screen whatever the angle; the
// angle opens the two streams symmetrically about straight down.
void Fire200(const PatternRequest& q) {
  const MirrorPairs& p = kMirrors200[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_P, 200, q.position, q.owner, kStage);
  for (int k = 0; k < p.m; ++k) {
    const float spread = 0.075f * static_cast<float>(k);
    v.SpawnOffset(20.0f, 0.0f);
    v.Push(q.angle + kHalfPi + spread, p.speed);
    v.SpawnOffset(-20.0f, 0.0f);
    v.Push(kHalfPi - q.angle - spread, p.speed);
  }
}

void Fire400(const PatternRequest& q) {
  const SideLines& p = kLines400[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_B, 400, q.position, q.owner, kStage);
  if (p.across == 0.0f) {
    v.PushLine(q.angle, p.k, p.s0, p.d1);
    return;
  }
  SpawnAcross(&v, q.angle, kHalfPi, p.across);
  v.PushLine(q.angle, p.k, p.s0, p.d1);
  SpawnAcross(&v, q.angle, -kHalfPi, p.across);
  v.PushLine(q.angle, p.k, p.s0, p.d2);
}

void Fire500(const PatternRequest& q) {
  BulletVolley v(BULLET_MEDIUM, COLOR_R, 500, q.position, q.owner, kStage);
  PushPairAcross(&v, q.angle, kPairs500[q.difficulty]);
}

void Fire600(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_G, 600, q.position, q.owner, kStage);
  v.Push(q.angle, q.speedParam + kAdded600[q.difficulty]);
}

void Fire650(const PatternRequest& q) {
  const Trident& p = kTridents650[q.difficulty];
  BulletVolley v(BULLET_MEDIUM, COLOR_R, 650, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  v.Push(q.angle, p.centreSpeed);
  if (p.delta == 0.0f) return;
  v.Push(q.angle + p.delta, p.sideSpeed);
  v.Push(q.angle - p.delta, p.sideSpeed);
}

void Fire660(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 660, q.position, q.owner, kStage);
  PushPairAcross(&v, q.angle, kPairs660[q.difficulty]);
}

void Fire810(const PatternRequest& q) {
  BulletVolley v(kTypes810[q.difficulty], COLOR_P, 810, q.position, q.owner, kStage);
  v.SendToFront();
  v.Push(q.angle, q.speedParam + kAdded810[q.difficulty]);
}

void Fire840(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_P, 840, q.position, q.owner, kStage);
  v.Push(q.angle, q.speedParam + 5.0f);
}

void Fire2000(const PatternRequest& q) {
  const RingParams& p = kRings2000[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_B, 2000, q.position, q.owner, kStage);
  v.PushRing(q.angle, p.n, p.speed);
}

void Fire2050(const PatternRequest& q) {
  const RingParams& p = kRings2050[q.difficulty];
  BulletVolley v(BULLET_MEDIUM, COLOR_P, 2050, q.position, q.owner, kStage);
  if (p.n > 0) v.PushRing(q.angle, p.n, p.speed);
}

void Fire2100(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_B, 2100, q.position, q.owner, kStage);
  v.Push(q.angle, 0.0f);
}

void Fire2400(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_G, 2400, q.position, q.owner, kStage);
  v.PushRing(q.angle, 6, 4.0f);
}

void Fire2500(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 2500, q.position, q.owner, kStage);
  v.Push(q.angle, 2.0f);
}

void Fire3500(const PatternRequest& q) {
  const RingParams& p = kWeighted3500[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_G, 3500, q.position, q.owner, kStage);
  for (int i = -p.n / 2; i < p.n - p.n / 2; ++i) {
    const float t = static_cast<float>(i) * MATH_TWO_PI_F / static_cast<float>(p.n);
    v.Push(q.angle + t, p.speed * (1.0f + std::fabs(static_cast<float>(std::sin(static_cast<double>(t))))));
  }
}

const PatternEntry kPatterns[] = {
    {100, 100, Fire100},    {200, 200, Fire200},    {400, 400, Fire400},    {500, 500, Fire500},
    {600, 600, Fire600},    {650, 650, Fire650},    {660, 660, Fire660},    {810, 810, Fire810},
    {840, 840, Fire840},    {2000, 2000, Fire2000}, {2050, 2050, Fire2050}, {2100, 2100, Fire2100},
    {2400, 2400, Fire2400}, {2500, 2500, Fire2500}, {3500, 3500, Fire3500},
};

// ---- the mover's rules ----------------------------------------------------------

// Plain rules: a speed window (ages 0..lastAge), then the move and the cull.
const SpeedRule kRules[] = {
    {100, {29, 0.95f}},  {500, {29, 0.95f}}, {650, {29, 0.95f}}, {840, {29, 0.95f}}, {2400, {29, 0.95f}},
    {3500, {29, 0.95f}}, {200, {19, 0.95f}}, {400, {19, 0.95f}}, {600, {19, 0.95f}}, {660, {19, 0.95f}},
    {810, {29, 0.9f}},   {2000, {29, 0.9f}}, {2050, {29, 0.9f}}, {2500, NO_WINDOW},
};

// 2100 rests at its spawn point, turns by a random step at age 100 and from
// then on accelerates without a cap.
constexpr int kTurnAge = 100;
constexpr float kTurnRise = 0.05f;

bool MoveTurningAlmond(EnemyBullet* bullet) {
  if (bullet->age == kTurnAge) {
    bullet->moveAngle += static_cast<float>(RandomInt(20)) / 10.0f - 1.0f;
    bullet->displayAngle = bullet->moveAngle;
  }
  if (bullet->age >= kTurnAge) bullet->speed += kTurnRise;
  AdvanceBullet(bullet);
  return BulletOnField(bullet);
}

}  // namespace

void Stage4FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner) {
  FireFromCatalogue(kPatterns, patternId, position, angle, speedParam, owner);
}

bool Stage4MoveBullet(EnemyBullet* bullet) {
  if (bullet->patternId == 2100) return MoveTurningAlmond(bullet);
  if (const SpeedRule* rule = FindRule(kRules, bullet->patternId)) return MoveInWindow(bullet, rule->window);
  return true;  // no rule: the bullet stays where it is
}

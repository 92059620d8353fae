// Stage 2's bullet patterns: the generator's catalogue (almond fans, lines in
// four colours, rings, single bullets at a fixed or a requested speed) and
// the mover's rules. From stage 2 on a bullet's speed rule runs before its move.
#include "stages/stage2/stage2_weapons.h"
#include "weapons/bullet_volley.h"

namespace {

constexpr int kStage = 2;

constexpr int kLineColors[4] = {COLOR_R, COLOR_B, COLOR_G, COLOR_Y};

// ---- per-difficulty parameters (Easy, Normal, Hard, Super) --------------------

// 100: waves w of a fan at angle + delta*i, i = -m..m, at base + inc*w.
struct FanWaves {
  int waves;
  float base;
  float inc;
  float delta;
  int m;
};
const FanWaves kFans100[4] = {
    {1, 6.0f, 0.0f, 0.3f, 1}, {1, 8.0f, 0.0f, 0.35f, 1}, {3, 8.0f, 0.25f, 0.35f, 1}, {3, 9.0f, 0.35f, 0.3f, 2}};

const LineParams kLines200[4] = {{3, 6.0f, 0.15f}, {3, 6.0f, 0.2f}, {5, 7.0f, 0.25f}, {6, 7.0f, 0.25f}};
const LineParams kLines550[4] = {{0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}, {3, 2.0f, 0.15f}, {3, 3.0f, 0.15f}};

const RingParams kRings900[4] = {{12, 6.0f}, {16, 8.5f}, {24, 12.0f}, {36, 12.0f}};
const RingParams kRings2200[4] = {{0, 0.0f}, {20, 8.0f}, {32, 10.0f}, {40, 12.0f}};

// ---- the patterns -------------------------------------------------------------

void Fire100(const PatternRequest& q) {
  const FanWaves& p = kFans100[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_B, 100, q.position, q.owner, kStage);
  for (int w = 0; w < p.waves; ++w) {
    v.PushFan(q.angle, p.delta, -p.m, p.m, p.base + p.inc * static_cast<float>(w), false);
  }
}

void Fire200(const PatternRequest& q) {
  const LineParams& p = kLines200[q.difficulty];
  BulletVolley v(BULLET_SMALL, kLineColors[q.id - 200], 200, q.position, q.owner, kStage);
  v.PushLine(q.angle, p.k, p.s0, p.d);
}

void Fire550(const PatternRequest& q) {
  const LineParams& p = kLines550[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_B, 550, q.position, q.owner, kStage);
  v.PushLine(q.angle, p.k, p.s0, p.d);
}

void Fire900(const PatternRequest& q) {
  const RingParams& p = kRings900[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_R, 900, q.position, q.owner, kStage);
  v.PushRing(q.angle, p.n, p.speed);
}

void Fire1100(const PatternRequest& q) {
  BulletVolley v(BULLET_MEDIUM, COLOR_R, 1100, q.position, q.owner, kStage);
  v.Push(q.angle, 1.5f);
}

void Fire2000(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_G, 2000, q.position, q.owner, kStage);
  v.Push(q.angle, 0.0f);
}

void Fire2100(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_R, 2100, q.position, q.owner, kStage);
  v.Push(q.angle, q.speedParam);
}

void Fire2200(const PatternRequest& q) {
  const RingParams& p = kRings2200[q.difficulty];
  if (p.n == 0) return;
  BulletVolley v(BULLET_SMALL, COLOR_Y, 2200, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  v.PushRing(q.angle, p.n, p.speed);
}

void Fire3000(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 3000, q.position, q.owner, kStage);
  v.Push(q.angle, q.speedParam);
}

const PatternEntry kPatterns[] = {
    {100, 100, Fire100},    {200, 203, Fire200},    {550, 550, Fire550},
    {900, 900, Fire900},    {1100, 1100, Fire1100}, {2000, 2000, Fire2000},
    {2100, 2100, Fire2100}, {2200, 2200, Fire2200}, {3000, 3000, Fire3000},
};

// ---- the mover's rules ----------------------------------------------------------

// Speed windows by stored id; the stage's windows end before the named age
// (age < 20 is lastAge 19).
const SpeedRule kRules[] = {
    {100, {19, 0.95f}}, {200, {9, 0.95f}}, {900, {29, 0.95f}}, {550, NO_WINDOW},
    {1100, NO_WINDOW},  {2100, NO_WINDOW}, {2200, {19, 0.9f}}, {3000, {19, 0.95f}},
};

// 2000 waits at its spawn point for 101 updates, then speeds up to 2.0.
constexpr int kWaitLastAge = 100;
constexpr float kWaitAcceleration = 0.1f;
constexpr float kWaitTopSpeed = 2.0f;

bool MoveWaitingBullet(EnemyBullet* bullet) {
  if (bullet->age > kWaitLastAge) {
    if (bullet->speed < kWaitTopSpeed) bullet->speed += kWaitAcceleration;
    AdvanceBullet(bullet);
  }
  return BulletOnField(bullet);
}

}  // namespace

void Stage2FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner) {
  FireFromCatalogue(kPatterns, patternId, position, angle, speedParam, owner);
}

bool Stage2MoveBullet(EnemyBullet* bullet) {
  if (bullet->patternId == 2000) return MoveWaitingBullet(bullet);
  if (const SpeedRule* rule = FindRule(kRules, bullet->patternId)) return MoveInWindow(bullet, rule->window);
  return true;  // no rule: the bullet stays where it is
}

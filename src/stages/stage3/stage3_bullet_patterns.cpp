// Stage 3's bullet patterns: the generator's catalogue (almond crosses,
// rings and lines, ellipses that run on ahead, rings of random speeds that
// turn into stars, a shot that waits and then accelerates, one that flies
// back) and the mover's rules. The speed rule runs before the move, except
// for the spinning ellipse 1350.
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/stars.h"
#include "stages/stage3/stage3_weapons.h"
#include "weapons/bullet_volley.h"

namespace {

constexpr int kStage = 3;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

bool IsOdd(int i) { return i % 2 != 0; }

// ---- per-difficulty parameters (Easy, Normal, Hard, Super) --------------------

// 100/110: in each of four directions the centre, then `pairs` pairs at
// +-delta*j off the centre, each pair `step` slower than the one inside it.
struct Cluster {
  int pairs;
  float centreSpeed;
  float delta;
  float step;
};
const Cluster kClusters100[4] = {
    {0, 4.0f, 0.0f, 0.0f}, {0, 4.0f, 0.0f, 0.0f}, {1, 5.0f, 0.1f, 0.2f}, {2, 6.0f, 0.075f, 0.1f}};

const RingParams kRings215[4] = {{0, 0.0f}, {16, 1.0f}, {20, 1.2f}, {24, 1.25f}};
const RingParams kRings1100[4] = {{0, 0.0f}, {6, 4.0f}, {8, 4.0f}, {6, 4.0f}};
const RingParams kRings1210[4] = {{0, 0.0f}, {0, 0.0f}, {0, 0.0f}, {16, 5.0f}};
const RingParams kRings1600[4] = {{0, 0.0f}, {0, 0.0f}, {6, 6.0f}, {8, 5.0f}};

const LineParams kLines350[4] = {{5, 2.5f, 0.15f}, {5, 2.5f, 0.2f}, {6, 3.0f, 0.25f}, {8, 3.0f, 0.25f}};
const LineParams kLines550[4] = {{3, 4.0f, 0.2f}, {4, 5.0f, 0.25f}, {5, 6.0f, 0.25f}, {6, 6.0f, 0.3f}};
const LineParams kLines1200[4] = {{1, 2.0f, 0.0f}, {3, 2.0f, 0.1f}, {5, 2.0f, 0.1f}, {5, 2.0f, 0.15f}};

// 380: one or two offset elliptical rings (n 0 for none).
const OffsetEllipseParams kEllipses380[4][2] = {
    {{25.0f, 50.0f, 15.0f, 12}, {0.0f, 0.0f, 1.0f, 0}},
    {{25.0f, 50.0f, 15.0f, 16}, {0.0f, 0.0f, 1.0f, 0}},
    {{30.0f, 60.0f, 10.0f, 20}, {0.0f, 0.0f, 1.0f, 0}},
    {{30.0f, 60.0f, 10.0f, 20}, {25.0f, 50.0f, 12.0f, 12}},
};

// 390: a ring whose every bullet draws its own speed s + d*RandomInt(10).
struct RandomRing {
  int n;
  float s;
  float d;
};
const RandomRing kRings390[4] = {{8, 4.0f, 0.1f}, {10, 5.0f, 0.1f}, {12, 6.0f, 0.15f}, {16, 7.0f, 0.2f}};

// 555: a fan at angle + delta*i, i = -m..m.
const FanParams kFans555[4] = {{0.5f, 1, 5.0f}, {0.5f, 1, 5.0f}, {0.25f, 1, 6.0f}, {0.35f, 2, 6.0f}};

// 600: one or two rings coloured by the parity of their index (n 0 for none).
const RingParams kRings600[4][2] = {
    {{6, 4.0f}, {0, 0.0f}}, {{6, 4.5f}, {0, 0.0f}}, {{8, 5.0f}, {0, 0.0f}}, {{10, 4.0f}, {4, 8.0f}}};

// 650: a fan at angle + 0.2*i for 4 <= |i| <= m (m 0 fires nothing).
struct GapFan {
  int m;
  float speed;
};
const GapFan kFans650[4] = {{0, 0.0f}, {0, 0.0f}, {6, 4.0f}, {7, 6.0f}};

// ---- the patterns -------------------------------------------------------------

// A ring whose colour follows the parity of each bullet's index.
void PushParityRing(BulletVolley* v, float angle, const RingParams& ring, int oddColor, int evenColor) {
  for (int i = -ring.n / 2; i < ring.n - ring.n / 2; ++i) {
    v->SetColor(IsOdd(i) ? oddColor : evenColor);
    v->Push(RingStepAngle(angle, i, ring.n), ring.speed);
  }
}

void FireCross100(const PatternRequest& q) {
  const Cluster& p = kClusters100[q.difficulty];
  BulletVolley v(BULLET_ALMOND, q.id == 100 ? COLOR_P : COLOR_R, 100, q.position, q.owner, kStage);
  for (int k = -2; k <= 1; ++k) {
    const float direction = q.angle + static_cast<float>(k) * kHalfPi;
    v.Push(direction, p.centreSpeed);
    for (int j = 1; j <= p.pairs; ++j) {
      const float speed = p.centreSpeed - p.step * static_cast<float>(j);
      v.Push(direction + p.delta * static_cast<float>(j), speed);
      v.Push(direction - p.delta * static_cast<float>(j), speed);
    }
  }
}

void Fire201(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_Y, 201, q.position, q.owner, kStage);
  v.Push(q.angle, 7.0f);
}

void Fire215(const PatternRequest& q) {
  const RingParams& p = kRings215[q.difficulty];
  BulletVolley v(BULLET_SMALL, q.id == 215 ? COLOR_B : COLOR_Y, 215, q.position, q.owner, kStage);
  if (p.n > 0) v.PushRing(q.angle, p.n, p.speed);
}

void Fire350(const PatternRequest& q) {
  const LineParams& p = kLines350[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_Y, 350, q.position, q.owner, kStage);
  v.PushLine(q.angle, p.k, p.s0, p.d);
}

void Fire380(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_G, 380, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  for (const OffsetEllipseParams& e : kEllipses380[q.difficulty]) {
    if (e.n > 0) v.PushOffsetEllipticalRing(q.angle, e.a, e.b, e.d, e.n);
  }
}

// One random draw per bullet, after its angle and colour, in ring order.
void Fire390(const PatternRequest& q) {
  const RandomRing& p = kRings390[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_G, 390, q.position, q.owner, kStage);
  for (int i = -p.n / 2; i < p.n - p.n / 2; ++i) {
    const float angle = RingStepAngle(q.angle, i, p.n);
    v.SetColor(IsOdd(i) ? COLOR_Y : COLOR_G);
    const int r = RandomInt(10);
    v.Push(angle, p.s + p.d * static_cast<float>(r));
  }
}

void Fire550(const PatternRequest& q) {
  const LineParams& p = kLines550[q.difficulty];
  BulletVolley v(BULLET_MEDIUM, COLOR_R, 550, q.position, q.owner, kStage);
  v.PushLine(q.angle, p.k, p.s0, p.d);
}

void Fire555(const PatternRequest& q) {
  const FanParams& p = kFans555[q.difficulty];
  BulletVolley v(BULLET_MEDIUM, COLOR_B, 555, q.position, q.owner, kStage);
  v.PushFan(q.angle, p.delta, -p.m, p.m, p.speed, false);
}

void Fire600(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_B, 600, q.position, q.owner, kStage);
  for (const RingParams& ring : kRings600[q.difficulty]) PushParityRing(&v, q.angle, ring, COLOR_Y, COLOR_B);
}

void Fire650(const PatternRequest& q) {
  const GapFan& p = kFans650[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_B, 650, q.position, q.owner, kStage);
  for (int i = -p.m; i <= p.m; ++i) {
    if (std::abs(i) >= 4) v.Push(q.angle + 0.2f * static_cast<float>(i), p.speed);
  }
}

// The smaller bullet on Hard is the catalogue's own.
void Fire900(const PatternRequest& q) {
  const int type = q.difficulty == DIFFICULTY_HARD ? BULLET_SMALL : BULLET_MEDIUM;
  BulletVolley v(type, COLOR_R, 900, q.position, q.owner, kStage);
  v.Push(q.angle, 5.0f);
}

void Fire960(const PatternRequest& q) {
  const int type = q.difficulty == DIFFICULTY_EASY ? BULLET_SMALL : BULLET_MEDIUM;
  BulletVolley v(type, COLOR_B, 960, q.position, q.owner, kStage);
  v.PushRing(q.angle, 8, 5.0f);
}

void Fire970(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_Y, 970, q.position, q.owner, kStage);
  v.Push(q.angle, 0.0f);
}

void Fire1100(const PatternRequest& q) {
  const RingParams& p = kRings1100[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_R, 1100, q.position, q.owner, kStage);
  if (p.n > 0) v.PushRing(q.angle, p.n, p.speed);
}

void Fire1105(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_Y, 1105, q.position, q.owner, kStage);
  v.Push(q.angle, 5.0f);
}

void Fire1200(const PatternRequest& q) {
  const LineParams& p = kLines1200[q.difficulty];
  BulletVolley v(BULLET_SMALL, q.id == 1200 ? COLOR_R : COLOR_B, 1200, q.position, q.owner, kStage);
  v.PushLine(q.angle, p.k, p.s0, p.d);
}

void Fire1210(const PatternRequest& q) {
  const RingParams& p = kRings1210[q.difficulty];
  BulletVolley v(BULLET_SMALL, q.id == 1210 ? COLOR_R : COLOR_B, 1210, q.position, q.owner, kStage);
  if (p.n > 0) v.PushRing(q.angle, p.n, p.speed);
}

void Fire1300(const PatternRequest& q) {
  BulletVolley v(BULLET_MEDIUM, q.id == 1300 ? COLOR_R : COLOR_B, 1300, q.position, q.owner, kStage);
  v.Push(q.angle, q.speedParam);
}

// Hard: the field-axis ellipse with the base angle as its phase; Super: an
// ellipse turned by the base angle.
void Fire1350(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_B, 1350, q.position, q.owner, kStage);
  if (q.difficulty == DIFFICULTY_HARD) v.PushEllipticalRing(40.0f, 20.0f, 24, 0.15f, q.angle);
  if (q.difficulty == DIFFICULTY_SUPER) v.PushTurnedEllipticalRing(q.angle, 20.0f, 40.0f, 32, 0.2f);
}

void Fire1600(const PatternRequest& q) {
  const RingParams& p = kRings1600[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_P, 1600, q.position, q.owner, kStage);
  if (p.n > 0) v.PushRing(q.angle, p.n, p.speed);
}

const PatternEntry kPatterns[] = {
    {100, 100, FireCross100}, {110, 110, FireCross100}, {201, 201, Fire201},    {215, 216, Fire215},
    {350, 350, Fire350},      {380, 380, Fire380},      {390, 390, Fire390},    {550, 550, Fire550},
    {555, 555, Fire555},      {600, 600, Fire600},      {650, 650, Fire650},    {900, 900, Fire900},
    {960, 960, Fire960},      {970, 970, Fire970},      {1100, 1100, Fire1100}, {1105, 1105, Fire1105},
    {1200, 1200, Fire1200},   {1205, 1205, Fire1200},   {1210, 1210, Fire1210}, {1215, 1215, Fire1210},
    {1300, 1300, Fire1300},   {1305, 1305, Fire1300},   {1350, 1350, Fire1350}, {1600, 1600, Fire1600},
};

// ---- the mover's rules ----------------------------------------------------------

// Plain rules: a speed window (ages 0..lastAge), then the move and the cull.
const SpeedRule kRules[] = {
    {100, NO_WINDOW},    {215, NO_WINDOW},    {350, NO_WINDOW},    {1200, NO_WINDOW},
    {201, {19, 0.95f}},  {380, {19, 0.95f}},  {550, {19, 0.95f}},  {555, {19, 0.95f}},
    {600, {19, 0.95f}},  {650, {19, 0.95f}},  {900, {19, 0.95f}},  {960, {19, 0.95f}},
    {1100, {19, 0.95f}}, {1300, {19, 0.95f}}, {1210, {29, 0.95f}}, {1600, {19, 0.9f}},
};

// 390 slows on every update and becomes a star to pick up at age 30, wherever it is.
constexpr int kPickupStarAge = 30;

bool MoveStarRing(EnemyBullet* bullet) {
  bullet->speed *= 0.95f;
  AdvanceBullet(bullet);
  if (bullet->age == kPickupStarAge) {
    SpawnStar(&bullet->pos);
    return false;
  }
  return true;
}

// 970 rests until its difficulty's age, then accelerates without a cap.
struct Acceleration {
  int firstAge;
  float rise;
};
const Acceleration kWaits970[4] = {{80, 0.01f}, {50, 0.015f}, {30, 0.03f}, {10, 0.05f}};

bool MoveWaitingShot(EnemyBullet* bullet) {
  const Acceleration& p = kWaits970[PatternDifficulty()];
  if (bullet->age >= p.firstAge) bullet->speed += p.rise;
  AdvanceBullet(bullet);
  return BulletOnField(bullet);
}

// 1105 slows through zero and flies back, at a share of its speed that
// grows with the difficulty, until age 100.
const float kReturnShare1105[4] = {0.5f, 0.75f, 1.0f, 1.0f};
constexpr int kReturnLastAge = 100;

bool MoveReturningShot(EnemyBullet* bullet) {
  bullet->speed -= 0.1f;
  AdvanceBulletAt(bullet, bullet->speed * kReturnShare1105[PatternDifficulty()]);
  return bullet->age != kReturnLastAge;
}

// 1350 moves first, slows after age 10 and becomes a decorative star at age 80.
constexpr int kEllipseStarAge = 80;

bool MoveFadingEllipse(EnemyBullet* bullet) {
  AdvanceBullet(bullet);
  if (bullet->age > 10) bullet->speed *= 0.9f;
  if (bullet->age == kEllipseStarAge) {
    SpawnDecorStar(&bullet->pos);
    return false;
  }
  return true;
}

const MoverRule kSpecialRules[] = {
    {390, MoveStarRing},
    {970, MoveWaitingShot},
    {1105, MoveReturningShot},
    {1350, MoveFadingEllipse},
};

}  // namespace

void Stage3FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner) {
  FireFromCatalogue(kPatterns, patternId, position, angle, speedParam, owner);
}

bool Stage3MoveBullet(EnemyBullet* bullet) {
  if (const MoverRule* rule = FindRule(kSpecialRules, bullet->patternId)) return rule->move(bullet);
  if (const SpeedRule* rule = FindRule(kRules, bullet->patternId)) return MoveInWindow(bullet, rule->window);
  return true;  // no rule: the bullet stays where it is
}

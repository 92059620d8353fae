// Stage 5's bullet patterns: the generator's catalogue (bars that stop and
// aim at the heroine, arcs and crosses spawned away from the shooter, rings
// whose halves bend against each other, large shots pushed under the rest,
// a rain of almonds from above the field) and the mover's rules. The speed
// rule runs before the move.
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/field.h"
#include "stages/stage5/stage5_weapons.h"
#include "weapons/bullet_volley.h"

namespace {

constexpr int kStage = 5;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

bool IsOdd(int i) { return i % 2 != 0; }

// Families of four ids that differ only in colour, by the last digit.
constexpr int kLightColors[4] = {COLOR_Y, COLOR_G, COLOR_B, COLOR_R};  // 2200, 2210
constexpr int kRingColors[4] = {COLOR_B, COLOR_R, COLOR_Y, COLOR_G};   // 2300, 2350, 3000, 3100

// ---- per-difficulty parameters (Easy, Normal, Hard, Super) --------------------

// Shots of one type at one speed (speed 0 with `none` for no shot).
struct Shot {
  bool none;
  int type;
  float speed;
};
const Shot kShots350[4] = {
    {false, BULLET_BAR, 6.0f}, {false, BULLET_BAR, 6.0f}, {false, BULLET_BAR, 7.5f}, {false, BULLET_BAR, 9.0f}};
const Shot kShots700[4] = {{false, BULLET_SMALL, 4.0f},
                           {false, BULLET_SMALL, 5.0f},
                           {false, BULLET_MEDIUM, 7.5f},
                           {false, BULLET_MEDIUM, 9.0f}};
const Shot kShots2350[4] = {
    {true, BULLET_LARGE, 0.0f}, {true, BULLET_LARGE, 0.0f}, {true, BULLET_LARGE, 0.0f}, {false, BULLET_LARGE, 16.0f}};
const Shot kShots2450[4] = {
    {true, BULLET_LARGE, 0.0f}, {true, BULLET_LARGE, 0.0f}, {true, BULLET_LARGE, 0.0f}, {false, BULLET_LARGE, 8.0f}};

// Rings of n of one type at one speed (n 0 fires nothing).
struct Ring {
  int n;
  int type;
  float speed;
};
const Ring kRings360[4] = {
    {0, BULLET_SMALL, 0.0f}, {12, BULLET_SMALL, 4.0f}, {16, BULLET_SMALL, 5.0f}, {20, BULLET_SMALL, 7.5f}};
const Ring kRings400[4] = {
    {0, BULLET_SMALL, 0.0f}, {0, BULLET_SMALL, 0.0f}, {32, BULLET_SMALL, 5.0f}, {40, BULLET_SMALL, 6.0f}};
const Ring kRings600[4] = {
    {0, BULLET_SMALL, 0.0f}, {20, BULLET_SMALL, 8.0f}, {18, BULLET_MEDIUM, 5.0f}, {20, BULLET_MEDIUM, 4.0f}};
const Ring kRings2300[4] = {
    {24, BULLET_ALMOND, 6.0f}, {40, BULLET_ALMOND, 8.0f}, {48, BULLET_ALMOND, 10.0f}, {60, BULLET_ALMOND, 12.0f}};
const Ring kRings2400[4] = {
    {10, BULLET_SMALL, 6.0f}, {16, BULLET_SMALL, 5.0f}, {20, BULLET_MEDIUM, 6.0f}, {16, BULLET_MEDIUM, 5.0f}};
const Ring kRings3000[4] = {
    {8, BULLET_ALMOND, 1.5f}, {6, BULLET_ALMOND, 1.0f}, {8, BULLET_ALMOND, 2.0f}, {6, BULLET_ALMOND, 2.0f}};

// Types of the colour families that wait at rest (the Super one is bigger).
const int kTypes2200[4] = {BULLET_SMALL, BULLET_SMALL, BULLET_SMALL, BULLET_MEDIUM};
const int kTypes2210[4] = {BULLET_MEDIUM, BULLET_MEDIUM, BULLET_MEDIUM, BULLET_LARGE};

// 410: bullets i = first..last spawned on an arc a along, 15 across the
// angle, at the speed parameter plus c.
struct SpawnArc {
  int first;
  int last;
  float a;
  float c;
};
const SpawnArc kArcs410[4] = {{-2, 1, 5.0f, 3.0f}, {-2, 1, 7.5f, 4.0f}, {-3, 2, 7.5f, 6.0f}, {-3, 2, 10.0f, 6.0f}};

// 710: a fan at angle + delta*i, i = -m..m.
const FanParams kFans710[4] = {{0.0f, 0, 5.0f}, {0.45f, 1, 5.0f}, {0.55f, 1, 6.5f}, {0.75f, 2, 7.5f}};

// 720: up to three bars along the angle, pushed in this order (count 0 for none).
struct Bars {
  int count;
  float speeds[3];
};
const Bars kBars720[4] = {{0, {}}, {0, {}}, {1, {9.0f}}, {3, {10.0f, 9.5f, 9.0f}}};

// 730: one or two offset elliptical rings (n 0 for none).
const OffsetEllipseParams kEllipses730[4][2] = {
    {{0.0f, 0.0f, 1.0f, 0}, {0.0f, 0.0f, 1.0f, 0}},
    {{0.0f, 0.0f, 1.0f, 0}, {0.0f, 0.0f, 1.0f, 0}},
    {{30.0f, 60.0f, 10.0f, 20}, {0.0f, 0.0f, 1.0f, 0}},
    {{30.0f, 60.0f, 10.0f, 20}, {25.0f, 50.0f, 12.0f, 12}},
};

// ---- the patterns -------------------------------------------------------------

// The last digit of a family's id.
int Variant(const PatternRequest& q, int firstId) { return q.id - firstId; }

void PushShot(BulletVolley* v, float angle, const Shot& shot) {
  if (shot.none) return;
  v->SetType(shot.type);
  v->Push(angle, shot.speed);
}

void PushTypedRing(BulletVolley* v, float angle, const Ring& ring) {
  if (ring.n == 0) return;
  v->SetType(ring.type);
  v->PushRing(angle, ring.n, ring.speed);
}

// A ring whose even steps are stored as one id and odd steps as the other,
// so its halves bend against each other.
void PushAlternatingRing(BulletVolley* v, float angle, int n, float speed, int evenId, int oddId) {
  for (int i = -n / 2; i < n - n / 2; ++i) {
    v->SetStoredId(IsOdd(i) ? oddId : evenId);
    v->Push(RingStepAngle(angle, i, n), speed);
  }
}

void Fire100(const PatternRequest& q) {
  BulletVolley v(BULLET_BAR, COLOR_P, 100, q.position, q.owner, kStage);
  v.Push(q.angle, 6.0f);
}

void Fire150(const PatternRequest& q) {
  BulletVolley v(BULLET_BAR, COLOR_P, 150, q.position, q.owner, kStage);
  v.Push(q.angle, 9.0f);
}

void Fire350(const PatternRequest& q) {
  BulletVolley v(BULLET_BAR, COLOR_R, 350, q.position, q.owner, kStage);
  PushShot(&v, q.angle, kShots350[q.difficulty]);
}

void Fire360(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_Y, 360, q.position, q.owner, kStage);
  PushTypedRing(&v, q.angle, kRings360[q.difficulty]);
}

void Fire400(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_Y, 400, q.position, q.owner, kStage);
  PushTypedRing(&v, q.angle, kRings400[q.difficulty]);
}

void Fire410(const PatternRequest& q) {
  const SpawnArc& p = kArcs410[q.difficulty];
  const float c = static_cast<float>(std::cos(static_cast<double>(q.angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(q.angle)));
  BulletVolley v(BULLET_SMALL, COLOR_B, 410, q.position, q.owner, kStage);
  for (int i = p.first; i <= p.last; ++i) {
    const double phase = static_cast<double>(0.5f * static_cast<float>(i));
    const float along = p.a * static_cast<float>(std::cos(phase));
    const float across = 15.0f * static_cast<float>(std::sin(phase));
    v.SpawnOffset(c * along - s * across, s * along + c * across);
    v.Push(q.angle + 0.05f * MATH_PI_F * static_cast<float>(i), q.speedParam + p.c);
  }
}

void Fire600(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 600, q.position, q.owner, kStage);
  PushTypedRing(&v, q.angle, kRings600[q.difficulty]);
}

void Fire700(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_B, 700, q.position, q.owner, kStage);
  v.SendToFront();
  PushShot(&v, q.angle, kShots700[q.difficulty]);
}

void Fire710(const PatternRequest& q) {
  const FanParams& p = kFans710[q.difficulty];
  BulletVolley v(BULLET_LARGE, COLOR_B, 710, q.position, q.owner, kStage);
  v.SendToFront();
  v.PushFan(q.angle, p.delta, -p.m, p.m, p.speed, false);
}

void Fire720(const PatternRequest& q) {
  const Bars& p = kBars720[q.difficulty];
  BulletVolley v(BULLET_BAR, COLOR_P, 720, q.position, q.owner, kStage);
  v.SendToFront();
  for (int i = 0; i < p.count; ++i) v.Push(q.angle, p.speeds[i]);
}

void Fire730(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 730, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  for (const OffsetEllipseParams& e : kEllipses730[q.difficulty]) {
    if (e.n > 0) v.PushOffsetEllipticalRing(q.angle, e.a, e.b, e.d, e.n);
  }
}

void Fire920(const PatternRequest& q) {
  BulletVolley v(BULLET_MEDIUM, COLOR_P, 920, q.position, q.owner, kStage);
  v.PushRing(q.angle, 8, 5.0f);
}

// Four bullets, each spawned 50 out along its own direction.
void FireCross990(const PatternRequest& q) {
  BulletVolley v(q.id == 990 ? BULLET_LARGE : BULLET_MEDIUM, COLOR_R, 990, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  for (int k = -2; k <= 1; ++k) {
    const float direction = q.angle + static_cast<float>(k) * kHalfPi;
    const double d = static_cast<double>(direction);
    v.SpawnOffset(50.0f * static_cast<float>(std::cos(d)), 50.0f * static_cast<float>(std::sin(d)));
    v.Push(direction, 7.5f);
  }
}

// The rain ignores the position and the angle: five draws, in this order,
// for its colour, its x above the field, its slant, its turn and its speed.
void FireRain1300(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_R, 1300, q.position, q.owner, kStage);
  v.SetColor(RandomInt(100) % 5);
  v.SpawnAt({static_cast<float>(RandomInt(540) - 270), -350.0f});
  const float slant = static_cast<float>(RandomInt(30) - 15) / 15.0f * 0.25f;
  v.FixDisplayAngle(-static_cast<float>(RandomInt(100)) / 100.0f * MATH_TWO_PI_F);
  const float speed = 1.0f + 0.25f * static_cast<float>(RandomInt(10));
  v.Push(kHalfPi + slant, speed);
}

void Fire2200(const PatternRequest& q) {
  BulletVolley v(kTypes2200[q.difficulty], kLightColors[Variant(q, 2200)], 2200, q.position, q.owner, kStage);
  v.Push(q.angle, 0.0f);
}

void Fire2210(const PatternRequest& q) {
  BulletVolley v(kTypes2210[q.difficulty], kLightColors[Variant(q, 2210)], 2210, q.position, q.owner, kStage);
  v.Push(q.angle, 0.0f);
}

void Fire2300(const PatternRequest& q) {
  const Ring& p = kRings2300[q.difficulty];
  BulletVolley v(p.type, kRingColors[Variant(q, 2300)], 2300, q.position, q.owner, kStage);
  PushAlternatingRing(&v, q.angle, p.n, p.speed, 2300, 2301);
}

void Fire2350(const PatternRequest& q) {
  BulletVolley v(BULLET_LARGE, kRingColors[Variant(q, 2350)], 2350, q.position, q.owner, kStage);
  v.SendToFront();
  PushShot(&v, q.angle, kShots2350[q.difficulty]);
}

void Fire2400(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_Y, 2400, q.position, q.owner, kStage);
  PushTypedRing(&v, q.angle, kRings2400[q.difficulty]);
}

void Fire2410(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 2410, q.position, q.owner, kStage);
  v.Push(q.angle, 4.0f);
}

void Fire2450(const PatternRequest& q) {
  BulletVolley v(BULLET_LARGE, COLOR_Y, 2450, q.position, q.owner, kStage);
  v.SendToFront();
  PushShot(&v, q.angle, kShots2450[q.difficulty]);
}

// Normal: forty almonds in four colours, counted from the angle on; Hard and
// Super: green rings that bend like 2300's.
void Fire2500(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_G, 2500, q.position, q.owner, kStage);
  if (q.difficulty == DIFFICULTY_NORMAL) {
    for (int u = 0; u < 40; ++u) {
      v.SetColor(kRingColors[u % 4]);
      v.SetStoredId(IsOdd(u) ? 2501 : 2500);
      v.Push(q.angle + static_cast<float>(u) * MATH_TWO_PI_F / 40.0f, 8.0f);
    }
  } else if (q.difficulty == DIFFICULTY_HARD) {
    PushAlternatingRing(&v, q.angle, 48, 10.0f, 2300, 2301);
  } else if (q.difficulty == DIFFICULTY_SUPER) {
    PushAlternatingRing(&v, q.angle, 60, 12.0f, 2300, 2301);
  }
}

void Fire2800(const PatternRequest& q) {
  BulletVolley v(BULLET_ALMOND, COLOR_R, 2800, q.position, q.owner, kStage);
  v.PushRing(q.angle, 6, 7.5f);
}

// Faster on Easy than on Normal, as the catalogue has it.
void Fire3000(const PatternRequest& q) {
  const Ring& p = kRings3000[q.difficulty];
  BulletVolley v(p.type, kRingColors[Variant(q, 3000)], 3000, q.position, q.owner, kStage);
  v.PushRing(q.angle, p.n, p.speed);
}

void Fire3100(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, kRingColors[Variant(q, 3100)], 3100, q.position, q.owner, kStage);
  v.Push(q.angle, 15.0f);
}

// The whole family shows blue; the last digit picks nothing.
void Fire4000(const PatternRequest& q) {
  BulletVolley v(BULLET_BAR_CYCLE, COLOR_B, 4000, q.position, q.owner, kStage);
  v.Push(q.angle, 15.0f);
}

const PatternEntry kPatterns[] = {
    {100, 100, Fire100},      {150, 150, Fire150},      {350, 350, Fire350},        {360, 360, Fire360},
    {400, 400, Fire400},      {410, 410, Fire410},      {600, 600, Fire600},        {700, 700, Fire700},
    {710, 710, Fire710},      {720, 720, Fire720},      {730, 730, Fire730},        {920, 920, Fire920},
    {990, 990, FireCross990}, {995, 995, FireCross990}, {1300, 1300, FireRain1300}, {2200, 2203, Fire2200},
    {2210, 2213, Fire2210},   {2300, 2303, Fire2300},   {2350, 2353, Fire2350},     {2400, 2400, Fire2400},
    {2410, 2410, Fire2410},   {2450, 2450, Fire2450},   {2500, 2500, Fire2500},     {2800, 2800, Fire2800},
    {3000, 3003, Fire3000},   {3100, 3103, Fire3100},   {4000, 4003, Fire4000},
};

// ---- the mover's rules ----------------------------------------------------------

// Plain rules: a speed window (ages 0..lastAge), then the move and the cull.
const SpeedRule kRules[] = {
    {150, {39, 0.95f}},  {350, {19, 0.95f}}, {360, {19, 0.95f}}, {410, {19, 0.95f}}, {700, {19, 0.95f}},
    {710, {19, 0.95f}},  {720, {19, 0.95f}}, {730, {19, 0.95f}}, {920, {19, 0.95f}}, {990, {29, 0.95f}},
    {2450, {29, 0.95f}}, {400, NO_WINDOW},   {3000, NO_WINDOW},  {2350, {19, 0.9f}}, {2400, {19, 0.9f}},
    {2410, {19, 0.9f}},  {2800, {19, 0.9f}}, {3100, {19, 0.9f}},
};

bool MoveAndCull(EnemyBullet* bullet) {
  AdvanceBullet(bullet);
  return BulletOnField(bullet);
}

// 100: a bar that slows to rest by age 40, waits as a small bullet, and at
// age 60 is a bar again, fired at the heroine at the difficulty's speed.
constexpr int kBarRestAge = 40;
constexpr int kBarAimAge = 60;
const float kBarAimSpeeds[4] = {5.0f, 6.0f, 7.0f, 8.0f};

bool MoveAimingBar(EnemyBullet* bullet) {
  if (bullet->age < kBarRestAge) {
    bullet->speed -= 0.15f;
  } else if (bullet->age <= kBarAimAge) {
    bullet->type = BULLET_SMALL;
    bullet->speed = 0.0f;
  }
  if (bullet->age == kBarAimAge) {
    bullet->type = BULLET_BAR;
    bullet->moveAngle = AngleToPlayer(&bullet->pos);
    bullet->displayAngle = bullet->moveAngle;
    bullet->speed = kBarAimSpeeds[PatternDifficulty()];
  }
  return MoveAndCull(bullet);
}

// 600 on Hard and Super also falls, faster with age, once it has passed the cull.
bool MoveFallingRing(EnemyBullet* bullet) {
  ApplySpeedWindow(bullet, {19, 0.95f});
  if (!MoveAndCull(bullet)) return false;
  if (PatternDifficulty() >= DIFFICULTY_HARD) bullet->pos.y += static_cast<float>(bullet->age) / 50.0f;
  return true;
}

// 1300 spins as it falls; it starts above the field, so the cull waits until age 50.
constexpr int kRainCullAge = 50;

bool MoveRain(EnemyBullet* bullet) {
  bullet->displayAngle += bullet->speed / 100.0f;
  AdvanceBullet(bullet);
  return bullet->age < kRainCullAge || BulletOnField(bullet);
}

// 2200 and 2210 wait at rest, then accelerate; Normal (and Easy for 2200)
// hold the speed under a cap, 0 meaning none.
struct Launch {
  int aimAge;   // the age at which it turns to the heroine (-1 never)
  int riseAge;  // the first age of the acceleration
  float rise;
  float caps[4];
};
const Launch kLaunch2200 = {-1, 101, 0.01f, {4.0f, 6.0f, 0.0f, 0.0f}};
const Launch kLaunch2210 = {50, 51, 0.015f, {0.0f, 8.0f, 0.0f, 0.0f}};

bool MoveLaunch(EnemyBullet* bullet, const Launch& p) {
  if (bullet->age == p.aimAge) bullet->moveAngle = AngleToPlayer(&bullet->pos);
  if (bullet->age >= p.riseAge) {
    bullet->speed += p.rise;
    const float cap = p.caps[PatternDifficulty()];
    if (cap > 0.0f && bullet->speed > cap) bullet->speed = cap;
  }
  return MoveAndCull(bullet);
}

bool MoveLaunch2200(EnemyBullet* bullet) { return MoveLaunch(bullet, kLaunch2200); }
bool MoveLaunch2210(EnemyBullet* bullet) { return MoveLaunch(bullet, kLaunch2210); }

// 2300/2301 and 2500/2501: slowed at first, then they accelerate and bend,
// less and less, one id one way and its partner the other.
struct Bend {
  int storedId;
  float sign;
  float rise;
  int bendEndAge;  // the bend stops at this age
  float bendScale;
};
const Bend kBends[] = {
    {2300, 1.0f, 0.025f, 150, 0.025f},
    {2301, -1.0f, 0.025f, 150, 0.025f},
    {2500, 1.0f, 0.01f, 300, 0.01f},
    {2501, -1.0f, 0.01f, 300, 0.01f},
};
constexpr int kBendStartAge = 51;

bool MoveBending(EnemyBullet* bullet, const Bend& p) {
  ApplySpeedWindow(bullet, {19, 0.9f});
  if (bullet->age >= kBendStartAge) {
    bullet->speed += p.rise;
    if (bullet->age < p.bendEndAge) {
      bullet->moveAngle += p.sign * static_cast<float>(p.bendEndAge - bullet->age) / 100.0f * p.bendScale;
      bullet->displayAngle = bullet->moveAngle;
    }
  }
  return MoveAndCull(bullet);
}

const Bend* BendFor(int storedId) {
  for (const Bend& bend : kBends) {
    if (bend.storedId == storedId) return &bend;
  }
  return nullptr;
}

// 4000: slowed for 100 updates, turned by a random step at age 200, then
// accelerated without a cap; the picture always shows the direction of flight.
constexpr int kCycleTurnAge = 200;

bool MoveCyclingBar(EnemyBullet* bullet) {
  ApplySpeedWindow(bullet, {99, 0.9f});
  if (bullet->age > kCycleTurnAge) bullet->speed += 0.1f;
  if (bullet->age == kCycleTurnAge) bullet->moveAngle += static_cast<float>(RandomInt(30) - 15) / 15.0f * 0.5f;
  bullet->displayAngle = bullet->moveAngle;
  return MoveAndCull(bullet);
}

const MoverRule kSpecialRules[] = {
    {100, MoveAimingBar},   {600, MoveFallingRing}, {1300, MoveRain},
    {2200, MoveLaunch2200}, {2210, MoveLaunch2210}, {4000, MoveCyclingBar},
};

}  // namespace

void Stage5FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner) {
  FireFromCatalogue(kPatterns, patternId, position, angle, speedParam, owner);
}

bool Stage5MoveBullet(EnemyBullet* bullet) {
  if (const MoverRule* rule = FindRule(kSpecialRules, bullet->patternId)) return rule->move(bullet);
  if (const Bend* bend = BendFor(bullet->patternId)) return MoveBending(bullet, *bend);
  if (const SpeedRule* rule = FindRule(kRules, bullet->patternId)) {
    ApplySpeedWindow(bullet, rule->window);
    return MoveAndCull(bullet);
  }
  return true;  // no rule: the bullet stays where it is
}

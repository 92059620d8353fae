// Stage 1's bullet patterns: the generator's catalogue (chickens' fans, the
// big chicken's almond sprays, the train's lines and rings, the signals'
// crosses, the boss's spiral arms, the chicks' shots, the giant chick's
// landing ellipse, the blocks' and discs' scatter) and the mover's rules.
// Stage 1 moves a bullet before its speed rule.
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/stars.h"
#include "stages/stage1/stage1_weapons.h"
#include "weapons/bullet_volley.h"

namespace {

constexpr int kStage = 1;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// Families of four ids that differ only in colour, by the last digit.
constexpr int kChickColors[4] = {COLOR_Y, COLOR_G, COLOR_B, COLOR_P};

// ---- per-difficulty parameters (Easy, Normal, Hard, Super) --------------------

// 100: a fan with the centre left out, i = +-1 .. +-m.
struct CentrelessFan {
  int m;
  float delta;
  float speed;
};
const CentrelessFan kFan100[4] = {{2, 0.95f, 2.5f}, {2, 0.75f, 2.5f}, {3, 0.65f, 3.0f}, {5, 0.4f, 3.5f}};

// 200: seven almonds at angle + 0.05 i, slower away from the centre: s - c|i|.
struct Spray {
  float s;
  float c;
};
const Spray kSpray200[4] = {{6.0f, 0.3f}, {7.0f, 0.35f}, {8.0f, 0.5f}, {8.0f, 0.5f}};

// 400: a geometric line, then a ring with a gap of i = -gap..gap (none when ringN is 0).
struct LineAndRing {
  int k;
  float s0;
  float r;
  int ringN;
  float ringSpeed;
  int gap;
};
const LineAndRing kLineRing400[4] = {{5, 3.0f, 0.975f, 0, 0.0f, 0},
                                     {6, 3.0f, 0.975f, 24, 2.0f, 2},
                                     {7, 3.5f, 0.95f, 24, 2.0f, 1},
                                     {11, 3.5f, 0.975f, 32, 2.5f, 1}};

// 410: geometric lines, one per offset from the base angle.
struct GeometricLines {
  int k;
  float s0;
  float r;
  int lines;
  float offsets[2];
};
const GeometricLines kLines410[4] = {{5, 2.0f, 0.975f, 1, {0.0f, 0.0f}},
                                     {5, 2.5f, 0.95f, 1, {0.0f, 0.0f}},
                                     {7, 2.5f, 0.95f, 1, {0.0f, 0.0f}},
                                     {6, 2.5f, 0.95f, 2, {0.05f, -0.05f}}};

// 500: waves w = 0.. of four bullets (back, left, ahead, right) at base + inc*w.
struct CrossWaves {
  int type;
  int waves;
  float base;
  float inc;
};
const CrossWaves kWaves500[4] = {{BULLET_SMALL, 5, 6.0f, 0.3f},
                                 {BULLET_SMALL, 5, 7.5f, 0.35f},
                                 {BULLET_MEDIUM, 5, 9.0f, 0.4f},
                                 {BULLET_MEDIUM, 8, 10.0f, 0.4f}};

// 1000 and 1001: N steps round the circle in groups of G; pattern 1000 fires
// the group positions g = first..last at base + step*g, 1001 its own range
// at base + step*(mirror - g), so the arms lean the other way.
struct SpiralArms {
  int n;
  int groupSize;
  float base;
  float step;
  int first1000;
  int last1000;
  int first1001;
  int last1001;
  int mirror1001;
};
const SpiralArms kArms1000[4] = {{80, 8, 6.0f, 0.5f, 0, 2, 5, 7, 7},
                                 {70, 7, 6.0f, 0.5f, 0, 2, 4, 6, 6},
                                 {70, 7, 7.5f, 0.5f, 0, 3, 3, 6, 6},
                                 {72, 6, 6.0f, 1.0f, 0, 3, 2, 5, 5}};

// Elliptical rings: n bullets, scale k (n 0 fires nothing).
struct Ellipse {
  int n;
  float k;
};
const Ellipse kEllipse2500[4] = {{0, 0.0f}, {32, 0.5f}, {40, 0.75f}, {48, 1.0f}};
const Ellipse kEllipse3000[4] = {{16, 0.25f}, {16, 0.25f}, {16, 0.25f}, {16, 0.25f}};
const Ellipse kEllipse3200[4] = {{8, 0.2f}, {10, 0.2f}, {12, 0.25f}, {12, 0.3f}};

// 3100: bullets to both sides, offsets from the base angle.
struct SideShots {
  int count;
  float offsets[6];
};
const SideShots kSides3100[4] = {
    {2, {kHalfPi, -kHalfPi}},
    {2, {kHalfPi, -kHalfPi}},
    {4, {kHalfPi + 0.1f, kHalfPi - 0.1f, -kHalfPi + 0.1f, -kHalfPi - 0.1f}},
    {6, {kHalfPi + 0.1f, kHalfPi - 0.1f, kHalfPi, -kHalfPi + 0.1f, -kHalfPi - 0.1f, -kHalfPi}},
};

// ---- the patterns -------------------------------------------------------------

void Fire100(const PatternRequest& q) {
  const CentrelessFan& p = kFan100[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_B, 100, q.position, q.owner, kStage);
  v.PushFan(q.angle, p.delta, -p.m, p.m, p.speed, true);
}

void Fire200(const PatternRequest& q) {
  const Spray& p = kSpray200[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_R, 200, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  for (int i = -3; i <= 3; ++i) {
    v.Push(q.angle + 0.05f * static_cast<float>(i), p.s - p.c * static_cast<float>(std::abs(i)));
  }
}

void Fire400(const PatternRequest& q) {
  const LineAndRing& p = kLineRing400[q.difficulty];
  BulletVolley v(BULLET_MEDIUM, COLOR_B, 400, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  v.PushGeometric(q.angle, p.k, p.s0, p.r);
  if (p.ringN > 0) v.PushRing(q.angle, p.ringN, p.ringSpeed, -p.gap, p.gap);
}

void Fire410(const PatternRequest& q) {
  const GeometricLines& p = kLines410[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_B, 410, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  for (int line = 0; line < p.lines; ++line) v.PushGeometric(q.angle + p.offsets[line], p.k, p.s0, p.r);
}

void Fire500(const PatternRequest& q) {
  const CrossWaves& p = kWaves500[q.difficulty];
  BulletVolley v(p.type, COLOR_R, 500, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  const float directions[4] = {q.angle - MATH_PI_F, q.angle - kHalfPi, q.angle, q.angle + kHalfPi};
  for (int w = 0; w < p.waves; ++w) {
    const float speed = p.base + p.inc * static_cast<float>(w);
    for (float direction : directions) v.Push(direction, speed);
  }
}

void Fire510(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, COLOR_R, 500, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  v.PushRing(q.angle, 36, 7.5f);
}

void FireSpiralArms(const PatternRequest& q) {
  const SpiralArms& p = kArms1000[q.difficulty];
  const bool leanBack = q.id == 1001;
  const int first = leanBack ? p.first1001 : p.first1000;
  const int last = leanBack ? p.last1001 : p.last1000;
  BulletVolley v(BULLET_ALMOND, COLOR_R, 1000, q.position, q.owner, kStage);
  for (int u = 0; u < p.n; ++u) {
    const int g = u % p.groupSize;
    if (g < first || g > last) continue;
    const int rise = leanBack ? p.mirror1001 - g : g;
    v.Push(q.angle + static_cast<float>(u) * MATH_TWO_PI_F / static_cast<float>(p.n),
           p.base + p.step * static_cast<float>(rise));
  }
}

void Fire2200(const PatternRequest& q) {
  BulletVolley v(BULLET_SMALL, kChickColors[q.id - 2200], 2200, q.position, q.owner, kStage);
  v.Push(q.angle, 5.0f);
}

void Fire2500(const PatternRequest& q) {
  const Ellipse& p = kEllipse2500[q.difficulty];
  BulletVolley v(BULLET_ALMOND, COLOR_R, 2500, q.position, q.owner, kStage);
  v.PushEllipticalRing(30.0f, 20.0f, p.n, p.k, 0.0f);
}

void Fire3000(const PatternRequest& q) {
  const Ellipse& p = kEllipse3000[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_Y, 3000, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  v.PushEllipticalRing(30.0f, 10.0f, p.n, p.k, 0.0f);
}

void Fire3100(const PatternRequest& q) {
  const SideShots& p = kSides3100[q.difficulty];
  BulletVolley v(BULLET_SMALL, COLOR_B, 3100, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  for (int i = 0; i < p.count; ++i) v.Push(q.angle + p.offsets[i], 7.5f);
}

// One random phase per call, drawn before any bullet whatever the difficulty.
void Fire3200(const PatternRequest& q) {
  const float phase = 0.025f * static_cast<float>(RandomInt(10));
  const Ellipse& p = kEllipse3200[q.difficulty];
  BulletVolley v(BULLET_SMALL, kChickColors[q.id - 3200], 3200, q.position, q.owner, kStage);
  v.FixDisplayAngle(q.angle);
  v.PushEllipticalRing(30.0f, 10.0f, p.n, p.k, phase);
}

const PatternEntry kPatterns[] = {
    {100, 100, Fire100},    {200, 200, Fire200},    {400, 400, Fire400},          {410, 410, Fire410},
    {500, 500, Fire500},    {510, 510, Fire510},    {1000, 1001, FireSpiralArms}, {2200, 2203, Fire2200},
    {2500, 2500, Fire2500}, {3000, 3000, Fire3000}, {3100, 3100, Fire3100},       {3200, 3203, Fire3200},
};

// ---- the mover's rules ----------------------------------------------------------

constexpr int kEveryDifficulty = 0xF;
constexpr int Only(int difficulty) { return 1 << difficulty; }

// A rule: one or two speed windows (the second applied after the first and
// the floor), a floor the speed is raised to, and the age at which the
// bullet becomes a decorative star (-1 never).
struct MotionRule {
  int storedId;
  int difficulties;  // bit per difficulty
  SpeedWindow first;
  float floor;
  SpeedWindow second;
  int starAge;
};
const MotionRule kRules[] = {
    {100, kEveryDifficulty, NO_WINDOW, 0.0f, NO_WINDOW, -1},
    {400, kEveryDifficulty, NO_WINDOW, 0.0f, NO_WINDOW, -1},
    {410, kEveryDifficulty, NO_WINDOW, 0.0f, NO_WINDOW, -1},
    {200, kEveryDifficulty, {20, 0.95f}, 0.0f, NO_WINDOW, -1},
    {500, kEveryDifficulty, {20, 0.95f}, 0.0f, NO_WINDOW, -1},
    {1000, kEveryDifficulty, {30, 0.95f}, 0.0f, NO_WINDOW, -1},
    {2200, kEveryDifficulty, {30, 0.975f}, 0.0f, NO_WINDOW, -1},
    {2500, Only(DIFFICULTY_SUPER), {100, 0.95f}, 0.5f, {20, 0.9f}, -1},
    {2500, Only(DIFFICULTY_HARD), {150, 0.975f}, 0.0f, {20, 0.9f}, 200},
    {2500, Only(DIFFICULTY_NORMAL), {100, 0.925f}, 0.0f, NO_WINDOW, 150},
    {2500, Only(DIFFICULTY_EASY), NO_WINDOW, 0.0f, {20, 0.9f}, -1},
    {3000, Only(DIFFICULTY_EASY), {100, 0.925f}, 0.0f, NO_WINDOW, 100},
    {3000, kEveryDifficulty & ~Only(DIFFICULTY_EASY), {20, 0.9f}, 0.0f, NO_WINDOW, -1},
    {3100, kEveryDifficulty, {30, 0.95f}, 0.0f, NO_WINDOW, -1},
    {3200, kEveryDifficulty, {20, 0.95f}, 0.0f, NO_WINDOW, -1},
};

const MotionRule* RuleFor(int storedId, int difficulty) {
  for (const MotionRule& rule : kRules) {
    if (rule.storedId == storedId && (rule.difficulties & Only(difficulty)) != 0) return &rule;
  }
  return nullptr;
}

}  // namespace

void Stage1FireBulletPattern(int patternId, const Point* position, float angle, const Enemy* owner) {
  FireFromCatalogue(kPatterns, patternId, position, angle, 0.0f, owner);
}

bool Stage1MoveBullet(EnemyBullet* bullet) {
  const MotionRule* rule = RuleFor(bullet->patternId, PatternDifficulty());
  if (rule == nullptr) return true;  // no rule: the bullet stays where it is
  AdvanceBullet(bullet);
  ApplySpeedWindow(bullet, rule->first);
  if (bullet->speed < rule->floor) bullet->speed = rule->floor;
  ApplySpeedWindow(bullet, rule->second);
  if (bullet->age == rule->starAge) {
    SpawnDecorStar(&bullet->pos);
    return false;
  }
  return BulletOnField(bullet);
}

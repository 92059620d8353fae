// What every stage's pattern generator and bullet mover share: one bullet
// template filled per request and copied into the pool once per bullet, the
// shapes the catalogues are written in (lines, fans, rings, elliptical
// rings), and the steps the movers are built from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/maths.h"
#include "play/enemy_bullets.h"
#include "play/run_state.h"

struct Enemy;

// A window of frames in which a bullet's speed is multiplied by a factor:
// ages 0 to lastAge (inclusive). lastAge below 0 means no window.
struct SpeedWindow {
  int lastAge;
  float factor;
};
constexpr SpeedWindow NO_WINDOW = {-1, 1.0f};

// The move angle of step i of a ring of n: angle + i*2pi/n.
float RingStepAngle(float angle, int i, int n);

// One request's bullets: the template and how its display angle is chosen.
class BulletVolley {
 public:
  // Type, colour, the stored pattern id, position and origin, owner id and
  // the stage's behaviour index; every other field zero.
  BulletVolley(int type, int color, int storedId, const Point* position, const Enemy* owner, int stage);

  // Every bullet pushed from now on shows this angle instead of its move angle.
  void FixDisplayAngle(float angle);
  void SetColor(int color) { bullet_.color = color; }
  void SetType(int type) { bullet_.type = type; }
  void SetStoredId(int storedId) { bullet_.patternId = storedId; }
  // Every bullet pushed from now on goes to the front of the pool, one by
  // one, so it is drawn under the others (the last pushed ends up first).
  void SendToFront() { toFront_ = true; }
  // Every bullet pushed from now on spawns (pos and origin) at the request's
  // position plus this offset.
  void SpawnOffset(float dx, float dy);
  // Every bullet pushed from now on spawns at this point.
  void SpawnAt(Point at);

  // One bullet to the back of the pool.
  void Push(float moveAngle, float speed);
  // k bullets along the angle at s0, s0 + d, ... (slowest first).
  void PushLine(float angle, int k, float s0, float d);
  // k bullets along the angle at s0*r, s0*r^2, ... s0*r^k.
  void PushGeometric(float angle, int k, float s0, float r);
  // Bullets at angle + delta*i for i = first..last, i = 0 left out when skipCentre.
  void PushFan(float angle, float delta, int first, int last, float speed, bool skipCentre);
  // n bullets at angle + i*2pi/n for i = -n/2 .. n/2-1, leaving out
  // gapFirst..gapLast (pass gapFirst > gapLast for a full ring).
  void PushRing(float angle, int n, float speed, int gapFirst = 1, int gapLast = 0);
  // n bullets whose velocities k*(a cos t, b sin t), t = i*2pi/n + phase,
  // lie on an ellipse in field axes (the base angle plays no part).
  void PushEllipticalRing(float a, float b, int n, float k, float phase);
  // n bullets whose velocities are the vectors (a cos t + 60, b sin t),
  // t = i*2pi/n, turned by the angle and divided by d: an ellipse whose
  // centre runs on along the angle while it grows.
  void PushOffsetEllipticalRing(float angle, float a, float b, float d, int n);
  // n bullets whose velocities are k*(a cos t, b sin t) turned by the angle.
  void PushTurnedEllipticalRing(float angle, float a, float b, int n, float k);

 private:
  // Velocities k*(a cos t + ahead, b sin t)/d turned by the angle.
  void PushTurnedEllipse(float angle, float a, float b, float ahead, int n, float k, float d);

  EnemyBullet bullet_;
  Point base_;
  bool displayFixed_ = false;
  bool toFront_ = false;
};

// What a generator is asked for: the pattern id, where, the base angle, the
// speed parameter (0 for stage 1, which takes none) and the shooter. The
// generators branch on the run's difficulty (gRun.difficulty).
struct PatternRequest {
  int id;
  const Point* position;
  float angle;
  float speedParam;
  const Enemy* owner;
};

// A row of a stage's catalogue: the pattern ids first..last and the
// function that fires them.
struct PatternEntry {
  int firstId;
  int lastId;
  void (*fire)(const PatternRequest& request);
};

// Fires the request through the first row whose ids hold its id; an id no
// row holds fires nothing.
template <size_t N>
void FireFromCatalogue(const PatternEntry (&catalogue)[N], int id, const Point* position, float angle, float speedParam,
                       const Enemy* owner) {
  const PatternRequest request = {id, position, angle, speedParam, owner};
  for (const PatternEntry& entry : catalogue) {
    if (request.id >= entry.firstId && request.id <= entry.lastId) {
      entry.fire(request);
      return;
    }
  }
}

// Catalogue shapes several stages write their parameters in, one row per
// difficulty: rings of n at one speed (n 0 fires nothing), lines of k at
// s0, s0 + d, ..., fans at angle + delta*i for i = -m..m, and offset
// elliptical rings (n 0 for none).
struct RingParams {
  int n;
  float speed;
};
struct LineParams {
  int k;
  float s0;
  float d;
};
struct FanParams {
  float delta;
  int m;
  float speed;
};
struct OffsetEllipseParams {
  float a;
  float b;
  float d;
  int n;
};

// A mover's rules by stored id: a speed window, or a move of its own.
struct SpeedRule {
  int storedId;
  SpeedWindow window;
};
struct MoverRule {
  int storedId;
  bool (*move)(EnemyBullet* bullet);
};

// The first rule for the stored id, or null.
template <typename Rule, size_t N>
const Rule* FindRule(const Rule (&rules)[N], int storedId) {
  for (const Rule& rule : rules) {
    if (rule.storedId == storedId) return &rule;
  }
  return nullptr;
}

// x += cos(move angle)*speed, y += sin(move angle)*speed.
void AdvanceBullet(EnemyBullet* bullet);
// The same step at a speed other than the bullet's own.
void AdvanceBulletAt(EnemyBullet* bullet, float speed);
// Multiplies the speed while the bullet's age lies in the window.
void ApplySpeedWindow(EnemyBullet* bullet, const SpeedWindow& window);
// The bullet stays while it lies on the field (margin 0).
bool BulletOnField(const EnemyBullet* bullet);
// The windowed step: the speed window, one step along the move angle, and
// the bullet stays while it lies on the field.
bool MoveInWindow(EnemyBullet* bullet, const SpeedWindow& window);

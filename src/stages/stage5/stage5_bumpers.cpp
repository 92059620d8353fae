// Stage 5's bumpers, rocks that bounce off the walls and off each other, and
// the four-piece ship that climbs up from below the field and can only be
// taken apart from the back.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "stages/enemy_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/stage_common.h"
#include "weapons/missiles.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// A bumper that has just bounced sits in this state until its next tenth frame.
constexpr int kBumperBounced = 99;
constexpr float kBumperWall = 250.0f;
constexpr HitShape kBumperTouch = {0.0f, 0.0f, 30.0f};

// A head that outstayed its time flies off in this state.
constexpr int kShipHeadFlyingOff = 900;

float SinOfTurn(int t, int period) {
  return static_cast<float>(std::sin(kTwoPi * static_cast<double>(t % period) / static_cast<double>(period)));
}

void Fire(int pattern, const Point& at, float angle, const Enemy* e) {
  Stage5FireBulletPattern(pattern, &at, angle, 0.0f, e);
}

// A shootable flame dropped within `reachX` either side and `depth` below
// `below` px under the piece (x drawn first).
void DropFlame(const Enemy* e, int reachX, int depth, float below) {
  const float x = e->pos.x + static_cast<float>(RandomInt(2 * reachX) - reachX);
  const float y = e->pos.y + static_cast<float>(RandomInt(depth)) + below;
  Stage5SpawnMissile(700, {x, y}, kHalfPi, e);
}

bool IsBumper(const Enemy& e) { return e.type == S5_ROW_BUMPER; }
bool CanBounce(const Enemy& e) { return IsBumper(e) && e.state != kBumperBounced; }

float Wrapped(float angle) {
  WrapAngle(&angle);
  return angle;
}

void Bounce(Enemy* a, Enemy* b) {
  a->baseAngle = Wrapped(a->baseAngle);
  b->baseAngle = Wrapped(b->baseAngle);
  // Head-on, each throws off a ring of shots.
  if (std::fabs(Wrapped(b->baseAngle - a->baseAngle)) > 1.25f) {
    Fire(600, a->pos, a->angle, a);
    Fire(600, b->pos, b->angle, b);
  }
  float velocityA[2] = {a->baseAngle, a->speed};
  float velocityB[2] = {b->baseAngle, b->speed};
  ExchangeVelocities(&a->pos, &b->pos, velocityA, velocityB, 1.0f, 1.0f, 1.25f);
  a->baseAngle = velocityA[0];
  a->speed = velocityA[1];
  b->baseAngle = velocityB[0];
  b->speed = velocityB[1];
  // Set just touching, about their midpoint.
  const Point middle = {(a->pos.x + b->pos.x) / 2.0f, (a->pos.y + b->pos.y) / 2.0f};
  const double apart = std::atan2(static_cast<double>(a->pos.y - b->pos.y), static_cast<double>(a->pos.x - b->pos.x));
  const float half = (a->shape.radius + b->shape.radius) / 2.0f;
  const float dx = half * static_cast<float>(std::cos(apart));
  const float dy = half * static_cast<float>(std::sin(apart));
  a->pos = {middle.x + dx, middle.y + dy};
  b->pos = {middle.x - dx, middle.y - dy};
  a->state = kBumperBounced;
  b->state = kBumperBounced;
  PlaySeWithCooldown(SE_S5_ROCK, 30);
}

// ---- the ship ----------------------------------------------------------------------

// Where the head stops climbing: 100 px lower for every piece lost.
float ClimbLine(const Enemy* head) { return -100.0f * static_cast<float>(head->subState) - 100.0f; }

bool InWindow(int frame, int from, int to) { return frame >= from && frame <= to; }

// Aimed from below the head's nose.
void FireFromNose(Enemy* e, int pattern) {
  const Point nose = {e->pos.x, e->pos.y + 65.0f};
  Fire(pattern, nose, AngleToPlayer(&nose), e);
}

bool ShipHeadClimbs(Enemy* e) {
  if (e->speed < 1.0f) e->speed += 0.025f;
  if (e->pos.y > ClimbLine(e) || e->speed < 0.0f) e->pos.y -= e->speed;
  e->pos.y += 0.5f * SinOfTurn(e->age, 300);
  const int frame = e->stateFrame;
  if (StageDifficulty() == DIFFICULTY_SUPER && e->pos.y < 0.0f && frame >= 300 && InWindow(frame % 200, 100, 150) &&
      frame % 5 == 0) {
    FireFromNose(e, 710);
  }
  if (frame >= 3300) ChangeState(e, kShipHeadFlyingOff);
  return true;
}

// By difficulty (Easy .. Super): the leaving head's aimed volley, its window
// in each 200 frames and period; its slow spiral (Hard, Super); the drop
// straight down from below it and the segments' (0: none).
const int kNoseVolleyFrom[DIFFICULTY_COUNT] = {100, 100, 50, 100};
const int kNoseVolleyPeriod[DIFFICULTY_COUNT] = {4, 5, 5, 5};
const bool kNoseSpiral[DIFFICULTY_COUNT] = {false, false, true, true};
const int kDropPeriod[DIFFICULTY_COUNT] = {0, 0, 100, 70};

bool DropsNow(int frame) {
  const int period = kDropPeriod[StageDifficulty()];
  return period != 0 && frame % period == 0;
}

bool ShipHeadLeaves(Enemy* e) {
  if (e->speed < 0.5f) e->speed += 0.02f;
  if (e->pos.y < -300.0f) e->speed += 0.02f;
  e->pos.y -= e->speed;
  const int frame = e->stateFrame;
  if (frame == 240) {
    PlaySe(SE_S5_SHIP);
    e->hittable = 1;
  }
  if (frame >= 240 && frame % 2 == 0) DropFlame(e, 40, 100, 220.0f);
  const int difficulty = StageDifficulty();
  if (frame >= 300 && InWindow(frame % 200, kNoseVolleyFrom[difficulty], 150) &&
      frame % kNoseVolleyPeriod[difficulty] == 0) {
    FireFromNose(e, 710);
  }
  if (kNoseSpiral[difficulty] && frame >= 300 && frame % 10 == 0) {
    Fire(720, {e->pos.x, e->pos.y + 65.0f}, MATH_TWO_PI_F * static_cast<float>(frame % 300) / 300.0f, e);
  }
  if (frame >= 240 && DropsNow(frame)) Fire(730, {e->pos.x, e->pos.y + 100.0f}, kHalfPi, e);
  return e->pos.y > -550.0f;
}

// Its own timer ran out: it flies off upward.
bool ShipHeadFliesOff(Enemy* e) {
  if (e->speed < 5.0f) e->speed += 0.02f;
  e->pos.y -= e->speed;
  return e->pos.y > -950.0f;
}

// Hangs below its leader: 200 px below the head, 115 below a segment. False
// when the leader or the head is gone.
bool FollowLeader(Enemy* e, const Enemy** head) {
  const Enemy* leader = FindEnemyById(e->linkId);
  *head = FindType138EnemyByKey(e->groupKey);
  if (leader == nullptr || *head == nullptr) return false;
  const float gap = leader->type == S5_ROW_SHIP_HEAD ? 200.0f : 115.0f;
  e->pos.x = leader->pos.x + 2.0f * SinOfTurn(e->age, 200);
  e->pos.y = leader->pos.y + gap + SinOfTurn(e->age, 150);
  return true;
}

// By difficulty (Easy .. Super): the segments' sideways volleys, the phase
// window (of 15 phases of 20 frames), their period and the spread of the rows.
const int kVolleyLastPhase[DIFFICULTY_COUNT] = {8, 10, 10, 10};
const int kVolleyPeriod[DIFFICULTY_COUNT] = {8, 10, 8, 8};
const float kVolleySpread[DIFFICULTY_COUNT] = {8.0f, 10.0f, 15.0f, 15.0f};

void FireSideways(const Enemy* e) {
  const int difficulty = StageDifficulty();
  const int phase = (e->age / 20) % 15;
  if (!InWindow(phase, 5, kVolleyLastPhase[difficulty]) || e->stateFrame % kVolleyPeriod[difficulty] != 0) return;
  const float spread = kVolleySpread[difficulty];
  for (float dy : {0.0f, spread, -spread}) {
    const Point at = {e->pos.x, e->pos.y + dy};
    Fire(700, at, MATH_PI_F, e);
    Fire(700, at, 0.0f, e);
  }
}

// Burning once the piece behind it is gone; it can be hit 200 frames later.
void SegmentBurns(Enemy* e) {
  const int frame = e->stateFrame;
  if (frame == 200) {
    e->hittable = 1;
    PlaySe(SE_S5_SHIP);
  }
  if (frame >= 200 && frame % 2 == 0) DropFlame(e, 40, 100, 140.0f);
  if (frame >= 240 && DropsNow(frame)) Fire(730, {e->pos.x, e->pos.y + 80.0f}, kHalfPi, e);
}

// A shot piece falls, turning and smoking, until it is off the field.
bool FallAsWreck(Enemy* e) {
  e->angle += 0.01f;
  e->speed += 0.1f;
  e->pos.y += e->speed;
  if (e->pos.y >= 400.0f) return false;
  if (e->stateFrame % 5 == 0) {
    const float x = e->pos.x + static_cast<float>(RandomInt(120) - 60);
    const float y = e->pos.y + static_cast<float>(RandomInt(80) - 40) + 30.0f;
    Stage5Effect(EFFECT_SMOKE_MEDIUM, {x, y});
  }
  return true;
}

}  // namespace

bool UpdateStage5Bumper(Enemy* e) {
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x += static_cast<float>(std::cos(heading)) * e->speed;
  e->pos.y += static_cast<float>(std::sin(heading)) * e->speed;
  e->angle += e->side != 0 ? 0.002f : -0.002f;
  if (e->angle > MATH_PI_F) e->angle -= MATH_TWO_PI_F;
  if (e->angle < -MATH_PI_F) e->angle += MATH_TWO_PI_F;
  if (e->pos.x > kBumperWall || e->pos.x < -kBumperWall) {
    e->baseAngle = -MATH_PI_F - e->baseAngle;
    e->pos.x = e->pos.x > 0.0f ? kBumperWall : -kBumperWall;
  }
  if (e->pos.y > 350.0f) return false;
  if (e->stateFrame == 200) e->armoured = 0;
  // A bounced bumper is re-armed on its next tenth frame; like every change
  // of state that restarts its frames, so a bounce before frame 200 also
  // puts off the end of its armour. One already armed keeps counting.
  if (e->stateFrame % 10 == 0 && e->state != 0) ChangeState(e, 0);
  SpawnHitZone(&e->pos, &kBumperTouch, e->angle, &e->id, 1);
  return true;
}

void Stage5CollideBumpers() {
  for (size_t i = 0; i < gEnemies.size(); ++i) {
    Enemy& a = gEnemies[i];
    if (!CanBounce(a)) continue;
    for (size_t j = i + 1; j < gEnemies.size(); ++j) {
      Enemy& b = gEnemies[j];
      if (!CanBounce(b)) continue;
      if (!HitTestShapes(&a.pos, &b.pos, &a.shape, &b.shape, 0.0f, 0.0f)) continue;
      Bounce(&a, &b);
    }
  }
}

bool UpdateStage5ShipHead(Enemy* e) {
  switch (e->state) {
    case 100: return ShipHeadClimbs(e);
    case 200: return ShipHeadLeaves(e);
    case kShipHeadFlyingOff: return ShipHeadFliesOff(e);
    default: return true;
  }
}

bool UpdateStage5ShipSegment(Enemy* e) {
  if (e->state == S5_SHIP_WRECK) return FallAsWreck(e);
  if (e->state != 100 && e->state != 200) return true;
  const Enemy* head = nullptr;
  if (!FollowLeader(e, &head)) return false;
  if (head->speed > 0.0f) FireSideways(e);
  if (e->state == 200) SegmentBurns(e);
  return true;
}

bool UpdateStage5ShipTail(Enemy* e) {
  if (e->state == S5_SHIP_WRECK) return FallAsWreck(e);
  if (e->state != 100) return true;
  const Enemy* head = nullptr;
  if (!FollowLeader(e, &head)) return false;
  if (e->stateFrame == 600) e->hittable = 1;
  if (e->stateFrame % 2 == 0) DropFlame(e, 60, 120, 120.0f);
  if (DropsNow(e->stateFrame)) Fire(730, {e->pos.x, e->pos.y + 80.0f}, kHalfPi, e);
  return true;
}

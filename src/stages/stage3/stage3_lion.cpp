// The lion the boss rides in its last form: an invisible record that walks
// in with heavy steps, roars down fireballs, walks a little and sweeps the
// floor with two lasers that throw up chairs. Its body picture sits on it;
// its upper part, 115 px ahead, is the target whose hits go to the boss.
// When the boss dies the lion turns away and fades.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr double kTwoPi = 6.283185307179586;

constexpr int kWalkingIn = 0;
constexpr int kRoaring = 100;
constexpr int kWalkToLasers = 110;
constexpr int kLasers = 200;
constexpr int kLasersOtherWay = 205;  // drawn at random; acts as 200
constexpr int kWalkToRoar = 210;
constexpr int kFading = 900;

constexpr float kUpperReach = 115.0f;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

// A step every 25 frames: the lion bobs and the field shakes on the beat.
void Step(Enemy* lion, int beat) {
  const int frame = lion->stateFrame;
  lion->pos.y += 4.0f * static_cast<float>(std::cos(kTwoPi * static_cast<double>(frame % 25) / 25.0));
  if (frame % 25 == beat) {
    StartScreenShake(5, 5);
    PlaySe(SE_S3_FOOTSTEP);
  }
}

Enemy* UpperPart(const Enemy* lion) { return lion->childIds[1] != 0 ? FindEnemyById(lion->childIds[1]) : nullptr; }

// By difficulty (Easy .. Super): frames between fireballs and their speed spread.
const int kFireballPeriod[DIFFICULTY_COUNT] = {12, 10, 8, 6};
const int kFireballSpread[DIFFICULTY_COUNT] = {15, 15, 20, 25};

void CallDownFireball() {
  Enemy* fireball = SpawnStage3Enemy(S3_FIREBALL);
  const float x = Rf(480) - 240.0f;
  const float speed = Rf(kFireballSpread[StageDifficulty()]) / 5.0f + 3.0f;
  if (fireball == nullptr) return;
  fireball->pos = {x, -350.0f};
  fireball->baseAngle = fireball->angle = kPi / 2.0f;
  fireball->speed = speed;
}

void Roar(Enemy* lion) {
  const int frame = lion->stateFrame;
  if (frame == 10) PlaySe(SE_S3_ROAR);
  const int period = kFireballPeriod[StageDifficulty()];
  if (frame >= 50 && frame <= 250 && (frame - 50) % period == 0) CallDownFireball();
  if (frame == 300) ChangeState(lion, kWalkToLasers);
}

// A short walk toward the centre side, kept within the ring.
void Walk(Enemy* lion) {
  const int frame = lion->stateFrame;
  if (frame == 1) {
    float dx = Rf(120) + 30.0f;
    if (lion->pos.x > 0.0f) dx = -dx;
    dx = std::clamp(lion->pos.x + dx, -180.0f, 180.0f) - lion->pos.x;
    lion->speed = dx / 200.0f;
  }
  lion->pos.x += lion->speed;
  Step(lion, 0);
  if (frame == 200) ChangeState(lion, lion->state == kWalkToLasers ? kLasers : kRoaring);
}

// Two beams from its mouths, swept toward the far side.
void SweepLasers(Enemy* lion) {
  const int frame = lion->stateFrame;
  if (frame == 1 && RandomInt(100) > 50) lion->state = kLasersOtherWay;
  if (frame == 10 && IsPlayableStageIndex(gStageIndex) && CurrentStageDefinition()->spawnLaser != nullptr) {
    const bool right = lion->pos.x > 0.0f;
    const int code = right ? 2000 : 2005;
    const float angle = right ? kPi / 2.0f - 0.5f : kPi / 2.0f + 0.5f;
    const Point first = {lion->pos.x - 70.0f, lion->pos.y - 110.0f};
    const Point second = {lion->pos.x + 24.0f, lion->pos.y - 134.0f};
    CurrentStageDefinition()->spawnLaser(code, first, angle, lion);
    CurrentStageDefinition()->spawnLaser(code, second, angle, lion);
  }
  if (frame == 250) ChangeState(lion, kWalkToRoar);
}

// It turns away, drifting and smoking, and is gone once it has faded.
bool FadeAway(Enemy* lion) {
  lion->angle += kPi / 800.0f;
  lion->pos.y += std::cos(lion->angle + kPi / 2.0f);
  lion->pos.x += std::sin(lion->angle + kPi / 2.0f);
  lion->alpha -= 0.005f;
  if (lion->alpha < 0.0f) return false;
  const int frame = lion->stateFrame;
  if (frame == 10) Stage3Effect(EFFECT_LINEWORK_FAST, lion->pos);
  if (frame % 5 == 0) {
    const float dx = Rf(400) - 200.0f;
    const float dy = Rf(150) - 75.0f;
    const float c = std::cos(lion->angle);
    const float s = std::sin(lion->angle);
    Stage3Effect(EFFECT_SMOKE, {lion->pos.x + dx * c - dy * s, lion->pos.y + dx * s + dy * c});
  }
  return true;
}

}  // namespace

int SpawnLion() {
  Enemy lion = MakeEnemyRecord(NextEnemyId(), S3_ROW_LION, S3_LION, 0);
  Enemy body = MakeEnemyRecord(NextEnemyId(), S3_ROW_LION_BODY, S3_LION_BODY, 0);
  Enemy upper = MakeEnemyRecord(NextEnemyId(), S3_ROW_LION_UPPER, S3_LION_UPPER, 1);
  lion.angle = body.angle = upper.angle = -kPi / 2.0f;
  lion.hittable = body.hittable = upper.hittable = 0;
  lion.childIds[0] = body.id;
  lion.childIds[1] = upper.id;
  body.parentId = upper.parentId = lion.id;
  upper.bossPart = 1;
  upper.mount = {kUpperReach, 0.0f};
  const int index = AppendEnemy(lion);
  AppendEnemy(body);
  AppendEnemy(upper);
  return index;
}

bool UpdateLion(Enemy* lion) {
  switch (lion->state) {
    case kWalkingIn:
      lion->pos.x -= 1.5f;
      Step(lion, 24);
      if (lion->stateFrame == 300) {
        ChangeState(lion, kRoaring);
        if (Enemy* upper = UpperPart(lion)) upper->hittable = 1;
      }
      break;
    case kRoaring: Roar(lion); break;
    case kWalkToLasers:
    case kWalkToRoar: Walk(lion); break;
    case kLasers:
    case kLasersOtherWay: SweepLasers(lion); break;
    case kFading: return FadeAway(lion);
    default: break;
  }
  return true;
}

bool UpdateLionBody(Enemy* body) {
  const Enemy* lion = FindEnemyById(body->parentId);
  if (lion == nullptr) return false;
  body->alpha = lion->alpha;
  return true;
}

// The upper part shakes while the lion roars and fades with it.
bool UpdateLionUpper(Enemy* upper) {
  const Enemy* lion = FindEnemyById(upper->parentId);
  if (lion == nullptr) return false;
  const int frame = lion->stateFrame;
  if (lion->state == kRoaring && frame >= 50 && frame <= 250 && frame % 2 == 0) {
    const float x = kUpperReach + Rf(10) - 5.0f;
    const float y = Rf(10) - 5.0f;
    upper->mount = {x, y};
  } else {
    upper->mount = {kUpperReach, 0.0f};
  }
  if (lion->state == kFading) upper->alpha = std::max(upper->alpha - 0.005f, 0.0f);
  return true;
}

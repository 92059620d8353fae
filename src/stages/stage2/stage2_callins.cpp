// The records stage 2's boss calls in: thorns that rise from the bottom,
// firing sideways and leaving vines; spinning flowers that bounce between
// the walls; large flowers that lower a laser; and petals that drift, curve
// and fire widening fans.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "stages/enemy_state.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"

namespace {

// Updates the records stage 2's boss calls in; each update returns false when its record should be
// removed. A thorn waits 100 frames and then climbs. While climbing it fires sideways twice per
// period and leaves a vine every 8 frames; each vine lasts while a record with its linkId can
// still be found. A spinning flower moves along baseAngle, reflects off x ±250, and fires short
// bursts around its turning display angle. A large flower grows, lowers a laser and fires a ring
// once, then shrinks away. A petal slows, then speeds up, curves and fires widening fans.
double Wave(int frame) { return std::sin(6.283185307179586 * static_cast<double>(frame % 100) / 100.0); }

// By difficulty (Easy .. Super): the sideways shots' period and the two frames in it.
struct SideFire {
  int period;
  int left;
  int right;
};
// For Easy {10, 1, 6}, the left shot comes at frame 1 and the right at frame 6 of every 10, so the
// sides alternate every 5 frames.
const SideFire kSideFire[4] = {{10, 1, 6}, {8, 1, 5}, {6, 1, 4}, {6, 1, 4}};

void FireSideways(const Enemy* e) {
  const SideFire& fire = kSideFire[StageDifficulty()];
  const int phase = e->stateFrame % fire.period;
  if (phase == fire.left) Stage2FireBulletPattern(2000, &e->pos, e->angle - MATH_PI_F / 2.0f, 0.0f, e);
  if (phase == fire.right) Stage2FireBulletPattern(2000, &e->pos, e->angle + MATH_PI_F / 2.0f, 0.0f, e);
}

// A weaving climb (2000) or a curl to the thorn's side (2009).
void Climb(Enemy* e) {
  float heading = 0.0f;
  if (e->code == S2_THORN) {
    // A plain thorn's heading is rebuilt each frame as straight up ±0.5 along a 100-frame sine, so
    // it weaves without drifting.
    heading = static_cast<float>(0.5 * Wave(e->stateFrame)) - MATH_PI_F / 2.0f;
  } else {
    // The turn ranges from -0.025 to 0.045 and averages 0.01. Because it is added to the stored
    // baseAngle each frame, a curling thorn keeps bending toward its side.
    const float turn = static_cast<float>(0.035 * Wave(e->stateFrame) + 0.01);
    heading = e->side == 0 ? e->baseAngle + turn : e->baseAngle - turn;
  }
  e->baseAngle = e->angle = heading;
  Advance(e, 4.0f, heading);
}

bool ClimbIsOver(const Enemy* e) {
  // The end is only tested on every eighth frame. Vines come at phase 1, so the test and a vine
  // never fall on the same frame.
  if (e->stateFrame % 8 != 0) return false;
  if (e->code == S2_THORN) return e->stateFrame > 10 && e->pos.y < -260.0f;
  return !IsOnField(&e->pos, -50.0f);
}

void LeaveVine(const Enemy* thorn) {
  const Point at = thorn->pos;
  const float angle = thorn->angle;
  const int id = thorn->id;
  Enemy* vine = SpawnStage2Enemy(S2_VINE);
  if (vine == nullptr) return;
  vine->pos = at;
  vine->baseAngle = vine->angle = angle;
  vine->linkId = id;
}

// By difficulty (Easy .. Super): spin per frame, burst period and length, directions, speed.
struct FlowerBurst {
  float turn;
  int period;
  int length;
  int directions;
  float speed;
};
const FlowerBurst kFlowerBurst[4] = {
    {0.01f, 60, 10, 5, 2.0f}, {0.0125f, 60, 10, 6, 2.5f}, {0.015f, 50, 10, 6, 3.0f}, {0.015f, 50, 16, 6, 4.0f}};

void BounceOffWall(Enemy* e) {
  if (e->pos.x <= 250.0f && e->pos.x >= -250.0f) return;
  // Reflecting θ to -π-θ flips the x direction and keeps the y direction; for example, heading 0
  // (rightward) becomes -π.
  e->pos.x = e->pos.x > 250.0f ? 250.0f : -250.0f;
  e->baseAngle = -MATH_PI_F - e->baseAngle;
}

// By difficulty (Easy .. Super): the last fan frame after 200 and the base speed and step.
struct PetalFans {
  int length;
  float speed;
  float step;
};
const PetalFans kPetalFans[4] = {{10, 0.5f, 0.25f}, {10, 1.0f, 0.5f}, {18, 2.0f, 0.5f}, {24, 3.0f, 0.5f}};

// A laser straight down from the flower, through the current stage's laser table.
void LowerLaser(const Enemy* e) {
  // The laser goes through the current stage's table, so nothing fires outside a playable stage or
  // when that stage has no laser function.
  if (!IsPlayableStageIndex(gStageIndex)) return;
  const LaserSpawnFunction spawn = CurrentStageDefinition()->spawnLaser;
  if (spawn != nullptr) spawn(S2_LARGE_FLOWER, e->pos, MATH_PI_F / 2.0f, e);
}

}  // namespace

void CallThornFromBelow(float x) {
  if (Enemy* thorn = SpawnStage2Enemy(S2_THORN)) {
    thorn->pos = {x, 300.0f};
    thorn->baseAngle = thorn->angle = -MATH_PI_F / 2.0f;
  }
  // The smoke is made even if the thorn could not spawn. Each of the five puffs gets a 10-frame
  // later offset, and the puffs sit 10 units higher on average than the thorn.
  for (int k = 0; k < 5; ++k) {
    const float dx = static_cast<float>(RandomInt(40) - 20);
    const float dy = static_cast<float>(RandomInt(40) - 20 - 10);
    const Point at = {x + dx, 300.0f + dy};
    SpawnEffect(EFFECT_SMOKE, 7, 0.0f, &at, -10 * k, -1);
  }
  const Point sign = {x, 276.0f};
  SpawnEffect(EFFECT_CAUTION_SHORT, 7, 0.0f, &sign, 0, -1);
}

bool UpdateThorn(Enemy* e) {
  if (e->state == 0) {
    // The thorn cannot be hit during the 100-frame wait, and it does not move.
    if (e->stateFrame >= 100) {
      ChangeState(e, 1);
      e->hittable = 1;
    }
    return true;
  }
  // Any state after the climb leaves nothing behind. The record is kept while stateFrame is below
  // 200.
  if (e->state != 1) return e->stateFrame < 200;
  FireSideways(e);
  Climb(e);
  const bool vineNow = e->stateFrame % 8 == 1;
  if (ClimbIsOver(e)) ChangeState(e, 2);
  if (vineNow) LeaveVine(e);
  return true;
}

bool UpdateVine(Enemy* e) {
  // The vine lives exactly as long as the thorn that left it; when the thorn is gone, it ends with
  // a small ring.
  if (FindEnemyById(e->linkId) != nullptr) return true;
  SpawnEffect(EFFECT_RING_SMALL, 7, 0.0f, &e->pos, 0, -1);
  return false;
}

bool UpdateSpinningFlower(Enemy* e) {
  const FlowerBurst& burst = kFlowerBurst[StageDifficulty()];
  Advance(e, e->speed, e->baseAngle);
  BounceOffWall(e);
  if (e->pos.y > 350.0f) return false;
  e->angle += e->side == 1 ? burst.turn : -burst.turn;
  if (e->angle > MATH_PI_F) e->angle -= MATH_TWO_PI_F;
  if (e->angle < -MATH_PI_F) e->angle += MATH_TWO_PI_F;
  const int sf = e->stateFrame;
  // Bursts fire on even frames whose phase is at most length. For Easy that is phases 0, 2 … 10 of
  // every 60, so 6 bursts of 5 bullets, each passed speed 2.0.
  if (sf % burst.period > burst.length || sf % 2 != 0) return true;
  for (int k = 0; k < burst.directions; ++k) {
    const float angle = e->angle + static_cast<float>(k) * MATH_TWO_PI_F / static_cast<float>(burst.directions);
    Stage2FireBulletPattern(S2_SPINNING_FLOWER, &e->pos, angle, burst.speed, e);
  }
  return true;
}

bool UpdateLargeFlower(Enemy* e) {
  const int sf = e->stateFrame;
  if (e->state == 0) {
    Advance(e, e->speed, e->baseAngle);
    // The scale grows 0.01 per frame while the flower moves out, reaching full size at frame 100.
    e->scale = static_cast<float>(sf) / 100.0f;
    if (sf == 100) {
      e->scale = 1.0f;
      ChangeState(e, 1);
      e->hittable = 1;
    }
    return true;
  }
  if (e->state == 1) {
    if (sf == 10) {
      LowerLaser(e);
      // Pattern 2200 has no ring on Easy, so there only the laser comes.
      Stage2FireBulletPattern(S2_LARGE_FLOWER, &e->pos, 0.0f, 0.0f, e);
    }
    if (sf == 200) {
      e->hittable = 0;
      e->state = 2;
    }
    return true;
  }
  // Once it is past state 1, the flower shrinks from 1.0 and is removed after about 40 updates.
  e->scale -= 0.025f;
  return e->scale > 0.0f;
}

bool UpdatePetal(Enemy* e) {
  const int s = e->stateFrame;
  // From speed 6, 31 frames of ×0.9 leave about 0.23, so the petal almost stops.
  if (s <= 30) e->speed *= 0.9f;
  if (s >= 200) {
    e->hittable = 1;
    if (e->speed < 5.0f) e->speed += 0.1f;
    // The curve lasts from frame 200 to 300. auxValue (±1) sets its direction, and the curve
    // tightens as the speed climbs toward 5.
    if (s <= 300) e->angle += e->auxValue * e->speed * 0.005f;
    e->baseAngle = e->angle;
  }
  Advance(e, e->speed, e->baseAngle);
  const PetalFans& fans = kPetalFans[StageDifficulty()];
  // k = 0, 2 … length, giving a mirrored pair at ±0.25k. For Easy the speeds run 0.5, 1.0 … 3.0,
  // and at k = 0 the two bullets coincide.
  if (s >= 200 && s <= 200 + fans.length && s % 2 == 0) {
    const int k = s - 200;
    const float speed = fans.speed + fans.step * static_cast<float>(k);
    Stage2FireBulletPattern(S2_PETAL, &e->pos, e->angle + 0.25f * static_cast<float>(k), speed, e);
    Stage2FireBulletPattern(S2_PETAL, &e->pos, e->angle - 0.25f * static_cast<float>(k), speed, e);
  }
  // Contact damage starts only after the slowdown.
  if (s > 30) Stage2ContactZone(e, 30.0f);
  return IsOnField(&e->pos, 0.0f);
}

// The small steps that the behaviours of every stage share: aiming and
// facing, legs toward a point and effect bursts.
#pragma once

#include "app/maths.h"
#include "play/enemies.h"
#include "play/run_state.h"

// The direction from the enemy to the heroine.
float AimAtHeroine(const Enemy* e);
// angle -pi / pi when the heroine is more than 100 px to the right / left, else 0.
void FaceHeroine(Enemy* e);
// A leg to `target` over `frames`: speed and heading toward it (set on the leg's first frame).
void SetLegTarget(Enemy* e, Point target, int frames);
// One step of the current leg.
void MoveAlongLeg(Enemy* e);
// n sparkles flying out of the point.
void SparkleBurst(const Point& at, int n);
// `count` explosions of `type` within `reach` of the point either way, the
// k-th starting `delay` * k frames late (x offset drawn first).
void ExplosionBurst(const Point& at, int type, int count, int reach, int delay);
// A small smoke puff (effect layer as given).
void SmokePuff(const Point& at, int layer);

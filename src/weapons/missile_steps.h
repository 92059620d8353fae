// The steps the stages' missile behaviours share: the advance along the move
// angle, the off-field test, the common drawing rule and the common death.
#pragma once

#include "weapons/missiles.h"

// x += cos(move angle) * speed, y += sin(move angle) * speed.
void AdvanceMissile(Missile* missile);
// The missile stays while it lies on the field (margin 0, camera-relative x).
bool MissileOnField(const Missile* missile);
// One picture of the type's vector at the missile's screen point, turned by `angle`.
void DrawMissilePicture(const Missile* missile, int picture, double scale, double angle);
// The type's two-frame animation ((age / 4) mod 2) at scale 1 and the display angle.
void DrawTwoFrameMissile(const Missile* missile);
// A small ring and the destroy sound at the missile, then the reward; true.
bool DestroyMissileWithRing(Missile* missile, int playerIndex);
// Only the reward (a type of another stage); true.
bool DestroyMissileQuietly(Missile* missile, int playerIndex);

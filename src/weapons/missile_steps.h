// The steps the stages' missile behaviours share: the advance along the move
// angle, the off-field test, the turn toward the heroine, the smoke trail,
// the flames of stages 3 and 5, the common drawing rule and the common death.
#pragma once

#include "weapons/missiles.h"

// x += cos(move angle) * speed, y += sin(move angle) * speed.
void AdvanceMissile(Missile* missile);
// The missile stays while it lies on the field (margin 0, camera-relative x).
bool MissileOnField(const Missile* missile);
// Even frames are two on, two off: (age / 2) mod 2 = 0.
bool MissileEvenFrame(const Missile* missile);
// The move angle turns toward the heroine by at most `step`; the display angle follows it.
void TurnMissileTowardPlayer(Missile* missile, float step);
// A puff of `type` `distance` px behind the missile, turned like it.
void PuffSmoke(const Missile* missile, int type, float distance);
// An effect of `type` at the missile, turned by `angle` (variant 7, at once, layer 0).
void SpawnMissileEffect(const Missile* missile, int type, float angle);

// The flame: fades and swells while it drifts, turns harmless at phase frames
// 5 and goes out once faded.
Missile MakeFlame(int32_t type, int32_t patternId, Point position, float angle, const Enemy* owner);
bool MoveFlame(Missile* missile);
// Additive and reddening as it fades, from the effect pictures of the flame effect.
void DrawFlame(const Missile* missile);
// One picture of the type's vector at the missile's screen point, turned by `angle`.
void DrawMissilePicture(const Missile* missile, int picture, double scale, double angle);
// One picture of any missile vector at a field point.
void DrawMissilePictureAt(int vector, int picture, const Point& at, double scale, double angle);
// The type's two-frame animation ((age / 4) mod 2) at scale 1 and the display angle.
void DrawTwoFrameMissile(const Missile* missile);
// The bomb missiles' blast: the small ring, the bomb sound at most once in 3
// frames, then the blast effect turned like the missile.
void BlowUpMissile(const Missile* missile, int bombSound, int blastType);
// A small ring and the destroy sound at the missile, then the reward; true.
bool DestroyMissileWithRing(Missile* missile, int playerIndex);
// Only the reward (a type of another stage); true.
bool DestroyMissileQuietly(Missile* missile, int playerIndex);

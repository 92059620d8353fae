// The steps the stages' lasers share: the owner lookup, the beam's points and
// hit zones, the muzzle sparks, and the two-picture muzzle and beam drawing.
#pragma once

#include "play/enemies.h"
#include "weapons/lasers.h"

// A beam's harm: zones of radius 10 every 20 px from the origin.
constexpr float LASER_ZONE_SPACING = 20.0f;
constexpr float LASER_ZONE_RADIUS = 10.0f;

// A beam that follows its owner: false once the owner is gone or the beam
// has reached its life, else the beam moves onto its owner.
bool FollowOwner(Laser* laser, int life);
// The point at distance d along the beam.
Point BeamPoint(const Laser* laser, float distance);
// True once the warning is over.
bool LaserActive(const Laser* laser);
// Two frames on, two off: (age / 2) mod 2 = 0.
bool LaserEvenFrame(const Laser* laser);
// True for a point beyond x +-limitX or y +-limitY (field coordinates).
bool BeyondBounds(const Point& p, float limitX, float limitY);
// One hit zone of the laser's owner at the point, turned by the laser's angle.
void PushLaserZone(const Laser* laser, const Point& at, float radius, int value);
// `count` zones at d = 0, 20, ... along the beam.
void PushBeamZones(const Laser* laser, int count);
// One glow flying out of the muzzle in a random direction (variant as given).
void SpawnLaserSpark(const Laser* laser, int variant);

// The muzzle glow of an active beam (vector `set`): pictures 4 and 3, larger on odd frames.
void DrawLaserMuzzle(const Laser* laser, int set);
// The same glow at a chosen size: the halo at 1.75 times `scale` under the core.
void DrawLaserMuzzleSized(const Laser* laser, int set, double scale);
// One beam piece at a field point: the warning line (fading in over the
// warning) or the active beam (thicker on odd frames), turned by the angle.
void DrawBeamPiece(const Laser* laser, int set, const Point& at);
// The warning line's piece, fading in over the warning.
void DrawWarningPiece(const Laser* laser, int set, const Point& at, double angle);
// A burning piece: the underlay (alpha blend) and the core (additive) at the given width and strengths.
void DrawBurningPiece(int set, const Point& at, double width, double angle, int alphaValue, int addValue);
// 1.0 on even frames, 1.5 on odd ones.
double BurningWidth(const Laser* laser);
// The plain beam: the muzzle once burning, then 33 pieces at d = 32, 48, ..., 544.
void DrawPlainBeam(const Laser* laser, int set);
// The pictures of vector `set` at the screen point of a field point.
void DrawLaserPicture(int set, int picture, const Point& at, double scale, double angle);
// Every laser draw ends with plain drawing.
void EndLaserDraw();

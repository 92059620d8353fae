// Stage 3's weapons, the steps its record holds (stage3_definition.cpp)
// and its enemies fire: its missiles, its lasers, its bullet pattern
// generator and its bullet mover.
#pragma once

#include <cstdint>

#include "app/maths.h"

struct Enemy;
struct Missile;
struct Laser;
struct EnemyBullet;

// Missiles (stage3_missiles.cpp).
void Stage3SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);
bool Stage3UpdateMissile(Missile* missile);
void Stage3DrawMissile(Missile* missile);
bool Stage3DestroyMissile(Missile* missile, int playerIndex);

// Lasers (stage3_lasers.cpp): the sweeping beams 2000 and 2005 and the tether 1300.
bool Stage3UpdateLaser(Laser* laser);
void Stage3DrawLaser(Laser* laser);

// Bullets (stage3_bullet_patterns.cpp): the generator pushes the bullets of a
// pattern into gEnemyBullets (an id the stage does not know pushes nothing;
// the position is copied, only the owner's id is read); the mover moves a
// bullet by its stored pattern id, false removing it.
void Stage3FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
bool Stage3MoveBullet(EnemyBullet* bullet);

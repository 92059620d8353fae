// Stage 4's weapons, the steps its record holds (stage4_definition.cpp)
// and its enemies fire: its missiles, its lasers, its bullet pattern
// generator and its bullet mover.
#pragma once

#include <cstdint>

#include "app/maths.h"

struct Enemy;
struct Missile;
struct Laser;
struct EnemyBullet;

// Missiles (stage4_missiles.cpp).
void Stage4SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);
bool Stage4UpdateMissile(Missile* missile);
void Stage4DrawMissile(Missile* missile);
bool Stage4DestroyMissile(Missile* missile, int playerIndex);

// Lasers (stage4_lasers.cpp): the beams 200 and 3000 and the rings of zones 2300 and 2301.
bool Stage4UpdateLaser(Laser* laser);
void Stage4DrawLaser(Laser* laser);

// Bullets (stage4_bullet_patterns.cpp): the generator pushes the bullets of a
// pattern into gEnemyBullets (an id the stage does not know pushes nothing;
// the position is copied, only the owner's id is read); the mover moves a
// bullet by its stored pattern id, false removing it.
void Stage4FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
bool Stage4MoveBullet(EnemyBullet* bullet);

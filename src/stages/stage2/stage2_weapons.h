// Stage 2's weapons, the steps its record holds (stage2_definition.cpp)
// and its enemies fire: its missiles, its lasers, its bullet pattern
// generator and its bullet mover.
#pragma once

#include <cstdint>

#include "app/maths.h"

struct Enemy;
struct Missile;
struct Laser;
struct EnemyBullet;

// Missiles (stage2_missiles.cpp).
void Stage2SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);
bool Stage2UpdateMissile(Missile* missile);
void Stage2DrawMissile(Missile* missile);
bool Stage2DestroyMissile(Missile* missile, int playerIndex);

// Lasers (stage2_lasers.cpp): the owner-following beam 2200.
bool Stage2UpdateLaser(Laser* laser);
void Stage2DrawLaser(Laser* laser);

// Bullets (stage2_bullet_patterns.cpp): the generator pushes the bullets of a
// pattern into gEnemyBullets (an id the stage does not know pushes nothing;
// the position is copied, only the owner's id is read); the mover moves a
// bullet by its stored pattern id, false removing it.
void Stage2FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
bool Stage2MoveBullet(EnemyBullet* bullet);

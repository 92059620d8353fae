// Stage 1's weapons, the steps its record holds (stage1_definition.cpp)
// and its enemies fire: its missiles, its bullet pattern
// generator and its bullet mover.
#pragma once

#include <cstdint>

#include "app/maths.h"

struct Enemy;
struct Missile;
struct EnemyBullet;

// Missiles (stage1_missiles.cpp).
void Stage1SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);
bool Stage1UpdateMissile(Missile* missile);
void Stage1DrawMissile(Missile* missile);
bool Stage1DestroyMissile(Missile* missile, int playerIndex);

// Bullets (stage1_bullet_patterns.cpp): the generator pushes the bullets of a
// pattern into gEnemyBullets (an id the stage does not know pushes nothing;
// the position is copied, only the owner's id is read); the mover moves a
// bullet by its stored pattern id, false removing it.
void Stage1FireBulletPattern(int patternId, const Point* position, float angle, const Enemy* owner);
bool Stage1MoveBullet(EnemyBullet* bullet);

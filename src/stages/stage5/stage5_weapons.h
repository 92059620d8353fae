// Stage 5's weapons, the steps its record holds (stage5_definition.cpp)
// and its enemies fire: its missiles, its lasers, its bullet pattern
// generator and its bullet mover.
#pragma once

#include <cstdint>

#include "app/maths.h"

struct Enemy;
struct Missile;
struct Laser;
struct EnemyBullet;

// Missiles (stage5_missiles.cpp).
void Stage5SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner);
bool Stage5UpdateMissile(Missile* missile);
void Stage5DrawMissile(Missile* missile);
bool Stage5DestroyMissile(Missile* missile, int playerIndex);

// Lasers (stage5_lasers.cpp): the growing beams 2000 and 400, the flash 2800 and the swinging
// beams 2300 to 2303 and 2400 to 2403.
bool Stage5UpdateLaser(Laser* laser);
void Stage5DrawLaser(Laser* laser);

// Bullets (stage5_bullet_patterns.cpp): the generator pushes the bullets of a
// pattern into gEnemyBullets (an id the stage does not know pushes nothing;
// the position is copied, only the owner's id is read); the mover moves a
// bullet by its stored pattern id, false removing it.
void Stage5FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
bool Stage5MoveBullet(EnemyBullet* bullet);

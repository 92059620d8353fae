// The enemy type table: one row per kind of enemy, shared by every stage.
// A row sets a new enemy's hit points, hit shape and gauge, and decides what a
// kill pays: burst stars, circle stars, score and the link damage to a boss.
#pragma once

#include <cstdint>

#include "app/maths.h"
#include "play/enemies.h"

struct EnemyType {
  int32_t hp;
  int32_t score;
  int32_t burstRings;
  int32_t circleStars;
  HitShape shape;
  uint8_t gauge;
};

extern const EnemyType gEnemyTypes[ENEMY_TYPE_COUNT];

// The row of a type, or an all-zero row for a type outside the table.
const EnemyType& EnemyTypeRow(int type);

// The enemy type table: one row per kind of enemy, numbered across every
// stage; each stage's record holds its own rows (play/stage_definition.h). A
// row sets a new enemy's hit points, hit shape and gauge, and decides what a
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

// The row of a type, found through the stage registry, or an all-zero row
// for a type no stage holds.
const EnemyType& EnemyTypeRow(int type);

// One past the highest type row any stage holds: the number of enemy
// picture sets.
int EnemyTypeCount();

// The table read by row number: gEnemyTypes[type] is EnemyTypeRow(type).
struct EnemyTypeTable {
  const EnemyType& operator[](int type) const { return EnemyTypeRow(type); }
};
inline constexpr EnemyTypeTable gEnemyTypes{};

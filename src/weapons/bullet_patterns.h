// The bullet pattern generators and movers of the stages: each stage's
// generator turns a pattern request (a pattern id, a position, a base angle,
// from stage 2 on a speed parameter) into enemy bullets chosen by the
// difficulty, and its mover drives every bullet whose behaviour index names
// that stage, by the pattern id stored in the bullet.
#pragma once

#include "app/maths.h"

struct Enemy;
struct EnemyBullet;

// Generators: push the bullets of the pattern into gEnemyBullets; an id the
// stage does not know pushes nothing. The position is copied; only the
// owner's id is read.
void Stage1FireBulletPattern(int patternId, const Point* position, float angle, const Enemy* owner);
void Stage2FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
void Stage3FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
void Stage4FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);
void Stage5FireBulletPattern(int patternId, const Point* position, float angle, float speedParam, const Enemy* owner);

// One mover per stage: moves the bullet by its stored pattern id; false removes it.
bool Stage1MoveBullet(EnemyBullet* bullet);
bool Stage2MoveBullet(EnemyBullet* bullet);
bool Stage3MoveBullet(EnemyBullet* bullet);
bool Stage4MoveBullet(EnemyBullet* bullet);
bool Stage5MoveBullet(EnemyBullet* bullet);

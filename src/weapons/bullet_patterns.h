// The bullet pattern generators and movers of the stages: each stage's
// generator turns a pattern request into enemy bullets, and its mover drives
// every bullet whose behaviour index names that stage.
#pragma once

struct EnemyBullet;

// One mover per stage: moves the bullet by its stored pattern id; false removes it.
bool Stage1MoveBullet(EnemyBullet* bullet);
bool Stage2MoveBullet(EnemyBullet* bullet);
bool Stage3MoveBullet(EnemyBullet* bullet);
bool Stage4MoveBullet(EnemyBullet* bullet);
bool Stage5MoveBullet(EnemyBullet* bullet);

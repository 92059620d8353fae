// A copy of everything on the play field, so a benchmark can start each
// iteration from the same field: restored outside the timed part.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stars.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

struct FieldSnapshot {
  Player player;
  std::vector<Enemy> enemies;
  Pool<EnemyBullet> bullets;
  Pool<PlayerShot> shots;
  Pool<HitZone> zones;
  Pool<Star> stars;
  Pool<Effect> effects;
  Pool<ScorePopup> popups;
  Pool<Balloon> balloons;
  std::list<Missile> missiles;
  std::list<Laser> lasers;
  std::list<BulletTrail> trails;
  int stageFrame = 0;
  int section = 0;
  int sectionFrame = 0;
  int enemyIdCounter = 0;
  uint8_t bossLink = 0;
  float linkFactor = 0;
  uint8_t chainTimerRunning = 0;
  ScreenShake shake = {};
};

FieldSnapshot TakeFieldSnapshot();
void RestoreFieldSnapshot(const FieldSnapshot& s);

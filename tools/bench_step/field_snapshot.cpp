#include "field_snapshot.h"

#include "play/run_state.h"
#include "stages/timeline.h"

FieldSnapshot TakeFieldSnapshot() {
  FieldSnapshot s;
  s.player = gPlayer;
  s.enemies.assign(gEnemies.begin(), gEnemies.end());
  s.bullets = gEnemyBullets;
  s.shots = gPlayerShots;
  s.zones = gHitZones;
  s.stars = gStars;
  s.effects = gEffects;
  s.popups = gScorePopups;
  s.balloons = gBalloons;
  s.missiles = gMissiles;
  s.lasers = gLasers;
  s.trails = gBulletTrails;
  s.stageFrame = gStageFrame;
  s.section = gStageSection;
  s.sectionFrame = gSectionFrame;
  s.enemyIdCounter = gEnemyIdCounter;
  s.bossLink = gBossLinkActive;
  s.linkFactor = gLinkDamageFactor;
  s.chainTimerRunning = gChainTimerRunning;
  s.shake = gScreenShake;
  return s;
}

void RestoreFieldSnapshot(const FieldSnapshot& s) {
  gPlayer = s.player;
  gEnemies.clear();
  for (const Enemy& enemy : s.enemies) gEnemies.push_back(enemy);
  gEnemyBullets = s.bullets;
  gPlayerShots = s.shots;
  gHitZones = s.zones;
  gStars = s.stars;
  gEffects = s.effects;
  gScorePopups = s.popups;
  gBalloons = s.balloons;
  gMissiles = s.missiles;
  gLasers = s.lasers;
  gBulletTrails = s.trails;
  gStageFrame = s.stageFrame;
  gStageSection = s.section;
  gSectionFrame = s.sectionFrame;
  gEnemyIdCounter = s.enemyIdCounter;
  gBossLinkActive = s.bossLink;
  gLinkDamageFactor = s.linkFactor;
  gChainTimerRunning = s.chainTimerRunning;
  gScreenShake = s.shake;
}

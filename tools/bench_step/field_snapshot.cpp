/*
 * Copies every play-field global into a FieldSnapshot and writes it back, so a benchmark can
 * return the field to one state before each timed step. The two functions mirror each other member
 * by member, stage counters and screen shake included; a member read by one but not assigned by
 * the other would let state leak from one iteration into the next.
 */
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
  s.stageFrame = gStage.stageFrame;
  s.section = gStage.stageSection;
  s.sectionFrame = gStage.sectionFrame;
  s.enemyIdCounter = gStage.enemyIdCounter;
  s.bossLink = gStage.bossLinkActive;
  s.linkFactor = gStage.linkDamageFactor;
  s.chainTimerRunning = gStage.chainTimerRunning;
  s.shake = gScreenShake;
  return s;
}

void RestoreFieldSnapshot(const FieldSnapshot& s) {
  gPlayer = s.player;
  // Cleared and refilled, so the enemy list holds exactly the snapshot's entries and none spawned
  // by the step just run.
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
  gStage.stageFrame = s.stageFrame;
  gStage.stageSection = s.section;
  gStage.sectionFrame = s.sectionFrame;
  gStage.enemyIdCounter = s.enemyIdCounter;
  gStage.bossLinkActive = s.bossLink;
  gStage.linkDamageFactor = s.linkFactor;
  gStage.chainTimerRunning = s.chainTimerRunning;
  gScreenShake = s.shake;
}

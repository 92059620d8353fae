/*
 * Builds the per-step run-state hash. HashRunState feeds one RunHasher six parts in a fixed order:
 * the run counters and switches, the heroine, the enemies, the pools, the scene state, and the
 * generator snapshot, then returns its value. The generator part reads gStepEndRandom, which
 * NoteGameStepRandomState fills at the end of every RunGameStep, so draws made while drawing
 * between steps stay out of the hash. Spent shakes, flashes and finished conversations add only
 * their flag, so their left-over values cannot make two equal runs differ.
 */
#include "ingame/run_hash.h"

#include "ingame/pool_hash.h"
#include "platform/random_state.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"

namespace {

// The generator as the last game step left it. The frame's drawing goes on
// drawing from it (the auras) except while the pause menu is open, so the
// frame that opens the menu leaves it one draw behind a replay, which never
// pauses, until the frame that closes the menu; the steps see the same
// numbers either way.
RandomState gStepEndRandom = {};

void HashUnit(RunHasher* h, const RbitUnit& unit) {
  h->Add(unit.state);
  h->Add(unit.active);
  h->Add(unit.x);
  h->Add(unit.y);
  h->Add(unit.aimAngle);
  h->Add(unit.captorId);
}

// The position, state and timers of the heroine, including every trail entry, whether or not
// trailIndex has reached it yet.
void HashPlayerPosition(RunHasher* h, const Player& p) {
  h->Add(p.index);
  h->Add(p.frame);
  h->Add(p.lives);
  h->Add(p.x);
  h->Add(p.y);
  h->Add(p.prevX);
  h->Add(p.prevY);
  for (const TrailEntry& entry : p.trail) {
    h->Add(entry.x);
    h->Add(entry.y);
  }
  h->Add(p.trailIndex);
  h->Add(p.state);
  h->Add(p.changeMode);
  h->Add(p.style);
  h->Add(p.autoSlow);
  h->Add(p.slowBlend);
  h->Add(p.slowCounter);
  h->Add(p.fireTimer);
  h->Add(p.moving);
  h->Add(p.readyGlow);
  h->Add(p.auraAlpha);
  h->Add(p.invincibility);
}

void HashPlayerScoring(RunHasher* h, const Player& p) {
  h->Add(p.stageScore);
  h->Add(p.totalScore);
  h->Add(p.chain);
  h->Add(p.maxChain);
  h->Add(p.chainTimer);
  h->Add(p.pickupHeat);
  h->Add(p.burstStars);
  h->Add(p.bigStars);
  h->Add(p.smallStars);
  h->Add(p.bonusScore);
  h->Add(p.extendIndex);
  h->Add(p.bossesWithoutHyper);
  h->Add(p.hyperCount);
  h->Add(p.misses);
  h->Add(p.hyperBreaks);
}

void HashPlayerFormation(RunHasher* h, const Player& p) {
  // Every formation id is added, then the formation's centre, angle and radius, then every unit
  // through HashUnit.
  for (int32_t id : p.formationIds) h->Add(id);
  h->Add(p.currentFormation);
  h->Add(p.slot);
  h->Add(p.starsSinceRbitGain);
  h->Add(p.rbitCount);
  h->Add(p.formationCentreX);
  h->Add(p.formationCentreY);
  h->Add(p.formationAngle);
  h->Add(p.formationRadius);
  for (const RbitUnit& unit : p.units) HashUnit(h, unit);
  h->Add(p.hyperGauge);
  h->Add(p.hyper);
  h->Add(p.hyperRadius);
}

// Every identity, motion, health and link field of one enemy, and every entry of childIds, in a
// fixed order.
void HashEnemy(RunHasher* h, const Enemy& e) {
  h->Add(e.id);
  h->Add(e.groupKey);
  h->Add(e.type);
  h->Add(e.layer);
  h->Add(e.age);
  h->Add(e.code);
  h->Add(e.stateFrame);
  h->Add(e.state);
  h->Add(e.subState);
  h->Add(e.side);
  h->Add(e.pos);
  h->Add(e.hp);
  h->Add(e.maxHp);
  h->Add(e.bossPart);
  h->Add(e.gauge);
  h->Add(e.gaugeAlways);
  h->Add(e.gaugePlace);
  h->Add(e.angle);
  h->Add(e.baseAngle);
  h->Add(e.scale);
  h->Add(e.alpha);
  h->Add(e.speed);
  h->Add(e.auxValue);
  h->Add(e.shape);
  h->Add(e.hittable);
  h->Add(e.hitFlash);
  h->Add(e.armoured);
  h->Add(e.partMode);
  h->Add(e.curveTime);
  h->Add(e.parentId);
  for (int32_t child : e.childIds) h->Add(child);
  h->Add(e.pivot);
  h->Add(e.mount);
  h->Add(e.linkId);
}

// Narrows a container size to 32 bits so counts hash at the same width on 32-bit and 64-bit
// builds.
uint32_t Size(size_t count) { return static_cast<uint32_t>(count); }

}  // namespace

void HashRunCounters(RunHasher* h) {
  h->Add(gStageIndex);
  h->Add(gStageFrame);
  h->Add(gStageSection);
  h->Add(gSectionFrame);
  h->Add(gEndReason);
  h->Add(gCameraX);
  // The ten switches are copied into one byte array so that each is hashed as a single byte, in
  // this listed order.
  const uint8_t switches[] = {gPlayerMoveEnabled, gCombatEnabled,  gPlayerHittable, gPauseEnabled,     gFireEnabled,
                              gChainTimerRunning, gBossFormBroken, gBossKilled,     gBossClearRequest, gBossLinkActive};
  for (uint8_t value : switches) h->Add(value);
  h->Add(gChainInterval);
  h->Add(gLinkDamageLevel);
  h->Add(gLinkDamageFactor);
  h->Add(gEnemyIdCounter);
  h->Add(gEnemyIdCounterB);
  h->Add(gScreenShake.active);
  h->Add(gScreenShake.factor);
  h->Add(gScreenShake.holdFrames);
  h->Add(gScreenShake.offsetX);
  h->Add(gScreenShake.offsetY);
  // A shake or flash sets every value when it starts: the rest of a spent
  // one is read by nothing.
  if (gScreenShake.active) h->Add(gScreenShake.amplitude);
  h->Add(gScreenFlash.active);
  if (gScreenFlash.active) {
    h->Add(gScreenFlash.fade);
    h->Add(gScreenFlash.strength);
    h->Add(gScreenFlash.holdFrames);
    h->Add(gScreenFlash.blendMode);
  }
  // Every entry of the link damage factor table is added, not only the one the current level
  // selects.
  for (float factor : gLinkDamageFactors) h->Add(factor);
  h->Add(gRunGameMode);
  h->Add(gDifficulty);
}

// Called as the last step of RunGameStep. It copies the live generator into gStepEndRandom, which
// HashRandomState reads.
void NoteGameStepRandomState() { CopyRandomState(&gStepEndRandom); }

void HashRandomState(RunHasher* h) {
  for (uint32_t word : gStepEndRandom.words) h->Add(word);
  h->Add(gStepEndRandom.index);
}

void HashSceneState(RunHasher* h) {
  // A finished conversation leaves its record as it was; the next one starts it anew.
  h->Add(gConversationActive);
  if (gConversationActive) {
    h->Add(gConversation.state);
    h->Add(gConversation.stateFrames);
    h->Add(gConversation.actionIndex);
    h->Add(gConversation.fade);
    h->Add(gConversation.currentLine);
    // The cursor is widened to 64 bits so it hashes at the same width whatever its declared type.
    h->Add(static_cast<uint64_t>(gConversation.cursor));
  }
  h->Add(gCutinRunning);
  for (uint8_t active : gCutinActive) h->Add(active);
  // The stage's own callback adds its background cues; with no stage definition, nothing is added.
  if (const StageDefinition* stage = CurrentStageDefinition()) stage->hashBackgroundCues(h);
}

void HashPlayerState(RunHasher* h) {
  HashPlayerPosition(h, gPlayer);
  HashPlayerScoring(h, gPlayer);
  HashPlayerFormation(h, gPlayer);
}

void HashEnemyState(RunHasher* h) {
  // The count goes first so that an enemy added or removed shifts the hash even if the remaining
  // records match.
  h->Add(Size(gEnemies.size()));
  for (const Enemy& e : gEnemies) HashEnemy(h, e);
}

void HashPoolState(RunHasher* h) {
  // The seven play pools' counts come first, as a quick summary; HashPlayPoolContents then adds
  // each count again before its records.
  h->Add(Size(gPlayerShots.Count()));
  h->Add(Size(gEnemyBullets.Count()));
  h->Add(Size(gHitZones.Count()));
  h->Add(Size(gStars.Count()));
  h->Add(Size(gEffects.Count()));
  h->Add(Size(gScorePopups.Count()));
  h->Add(Size(gBalloons.Count()));
  HashPlayPoolContents(h);
  HashWeaponPoolContents(h);
  HashWordLetters(h);
}

// The part order is fixed; changing it changes every value the replay tests compare.
uint64_t HashRunState() {
  RunHasher hasher;
  HashRunCounters(&hasher);
  HashPlayerState(&hasher);
  HashEnemyState(&hasher);
  HashPoolState(&hasher);
  HashSceneState(&hasher);
  HashRandomState(&hasher);
  return hasher.Value();
}

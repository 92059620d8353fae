/*
 * Helpers that every stage's timeline calls, all working on the shared globals gStage, gPlayer,
 * gBgm and the field's object pools. Section changes restart the section's frame counter, and
 * conversations are gated by the stage's end reason and the skip setting. ClearField takes flag
 * bits and cancels bullets and hit zones into stars of one kind. CheckBossDefeat reads the boss
 * flags, pays the bonus and shows the words. EmptyFieldObjects drops the pools outright, with no
 * stars or rewards.
 */
#include "stages/timeline.h"

#include "app/run_settings.h"
#include "app/sound.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/shots.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/words.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

// The counter restarts with every call, even when the section number does not change, so each
// section times its events from frame 0.
void SetStageSection(int section) {
  gStage.stageSection = section;
  gStage.sectionFrame = 0;
}

void ResetLinkDamage() {
  gStage.linkDamageLevel = 0;
  // The level and the factor are set together so that the factor always matches table entry 0 for
  // level 0.
  gStage.linkDamageFactor = gLinkDamageFactors[0];
}

void StartStoryConversation(const wchar_t* scriptName) {
  // Both conditions must hold, so the conversation never starts once the stage has an end reason.
  if (gStage.endReason == END_NONE && gRunSettings.skipDialogue == 0) StartConversation(scriptName);
}

int FieldClearStarKind() {
  // The conditional operator binds more loosely than ||, so either hyper or the final formation
  // gives the big star.
  return gPlayer.hyper || gPlayer.currentFormation == FORMATION_FINAL ? STAR_BIG : STAR_SMALL;
}

void DestroyAllButBoss() {
  // The for header has no increment; i moves on only past a boss record or through the index the
  // erase step sets.
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* e = &gEnemies[i];
    if (e->id == ENEMY_ID_BOSS) {
      ++i;
      continue;
    }
    CallStageDestroy(e, DESTROY_KILLED);
    // Erased whatever the destroy function answered; a front insertion
    // during the call may have moved the record, so it is found again.
    const int at = gEnemies.IndexOf(e, i);
    if (at >= 0) EraseEnemyAt(at);
    // After the erase, i points at the record that slid into the freed slot. When the record is
    // gone, i stays where it is, and whatever now sits at i is taken next.
    if (at >= 0) i = at;
  }
}

void ClearField(int flags) {
  if (flags & CLEAR_ENEMIES) DestroyAllButBoss();
  // The star kind is read once, after the enemies are destroyed, so cancelled bullets and hit
  // zones both turn into the same kind.
  const int kind = FieldClearStarKind();
  if (flags & CLEAR_BULLETS) CancelAllBullets(kind);
  if (flags & CLEAR_MISSILES) ClearMissiles();
  if (flags & CLEAR_HIT_ZONES) {
    // The every-owner id is passed through a pointer, as CancelHitZonesOfOwner takes one.
    const int everyOwner = ENEMY_ID_ALL;
    CancelHitZonesOfOwner(&everyOwner, kind);
  }
  // Lasers and trails are dropped from their pools directly and leave no stars.
  if (flags & CLEAR_LASERS) gLasers.clear();
  if (flags & CLEAR_TRAILS) gBulletTrails.clear();
}

bool CheckBossDefeat() {
  // Only the value 1 counts for either flag.
  if (gStage.bossFormBroken != 1 && gStage.bossKilled != 1) return false;
  // When both flags are set, the kill wins. A boss killed in hyper shows two words at y -35 and 35
  // and pays 300000.
  const bool killed = gStage.bossKilled == 1;
  if (gPlayer.hyper) {
    const Point upper = {0.0f, -35.0f};
    const Point lower = {0.0f, 35.0f};
    SpawnWord(&upper, WORD_HYPER_FINISH);
    SpawnWord(&lower, killed ? WORD_BREAK_DOWN : WORD_ACTION_BREAK);
    gPlayer.bonusScore += killed ? BOSS_BONUS_KILL_HYPER : BOSS_BONUS_BREAK_HYPER;
  } else {
    const Point centre = {0.0f, 0.0f};
    // Only the non-hyper branch counts the boss in bossesWithoutHyper.
    gPlayer.bossesWithoutHyper += 1;
    SpawnWord(&centre, killed ? WORD_BREAK_DOWN : WORD_ACTION_BREAK);
    gPlayer.bonusScore += killed ? BOSS_BONUS_KILL : BOSS_BONUS_BREAK;
  }
  return true;
}

void RequestMusic(int bgmId, uint8_t loop) {
  // Only the request fields are written; nothing is played here.
  gBgm.requested = bgmId;
  gBgm.loop = loop;
}

void EmptyFieldObjects(uint8_t includeMissiles) {
  gPlayerShots.Clear();
  gEnemies.clear();
  gEnemyBullets.Clear();
  // With includeMissiles 0 the missile pool survives, while every other pool listed here is
  // emptied.
  if (includeMissiles) gMissiles.clear();
  gLasers.clear();
  gBulletTrails.clear();
  ClearHitZones();
  gStars.Clear();
  gEffects.Clear();
  gScorePopups.Clear();
}

void EmptyFieldAfterGameOver() { EmptyFieldObjects(1); }

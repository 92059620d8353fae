// Stage 3's mid-boss (the top hat with its gloves, cards and pigeons), the
// boss in its three forms, and the records the boss sends: swords with their
// wall runners, rabbit dolls, cages, the lion with its fireballs, and the
// chairs its lasers throw. The stage's four entries dispatch to these.
#pragma once

#include "play/enemies.h"

// ---- spawns (each returns the index of the first record built) -------------------

int SpawnStage3MidBoss();
int SpawnGlove();       // off the field and never hittable; it places itself
int SpawnCard();        // large and transparent: it shrinks into sight
int SpawnCage();        // not hittable until it has landed
int SpawnStage3Boss();  // inserted at the front: always index 0
int SpawnSword();       // the sword and its two wall runners
int SpawnLion();        // the lion, its body and its upper part

// ---- behaviours (each returns false when the record leaves by itself) ------------

bool UpdateMidBossHat(Enemy* hat);
bool UpdateGlove(Enemy* glove);
bool UpdateCard(Enemy* card);
bool UpdateHatPigeon(Enemy* pigeon);
bool UpdateStage3Boss(Enemy* boss);
bool UpdateSword(Enemy* sword);
bool UpdateSwordRunner(Enemy* runner);
bool UpdateSpirallingDoll(Enemy* doll);
bool UpdateAppearingDoll(Enemy* doll);
bool UpdateCage(Enemy* cage);
bool UpdateLion(Enemy* lion);
bool UpdateLionBody(Enemy* body);
bool UpdateLionUpper(Enemy* upper);
bool UpdateFireball(Enemy* fireball);
bool UpdateChair(Enemy* chair);

// ---- destroy and draw ------------------------------------------------------------

// The boss's row: a beaten first or second form becomes the next (false, the
// record stays); the third form dies.
bool DestroyStage3Boss(Enemy* boss, DestroyCause cause);

// The bursts of the mid-boss's and the boss's rows and of the boss's weapons;
// true when the row is one of them (`erase` then says what the entry returns).
bool DestroyStage3BossRow(Enemy* e, DestroyCause cause, bool* erase);
// Draws a mid-boss or boss row; false when the row is not one of them.
bool DrawStage3BossRow(const Enemy* e, int x, int y);

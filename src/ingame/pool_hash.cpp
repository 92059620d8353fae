/*
 * Feeds the contents of the play pools, the weapon lists and the word letters into a RunHasher,
 * record by record. Each pool or list first adds its record count, then calls a per-type function
 * that adds that record's fields in a fixed order. The three public entry points are called by
 * HashPoolState in the run hash, after it has added the seven play pools' counts. The order of Add
 * calls defines the hash, so adding, dropping or reordering a field changes every value the replay
 * tests compare.
 */
#include "ingame/pool_hash.h"

#include "ingame/run_hash.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/popups.h"
#include "play/shots.h"
#include "play/stars.h"
#include "presentation/words.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Every field of a bullet is added, including spare, so a difference in any stored value shows up.
void HashBullet(RunHasher* h, const EnemyBullet& b) {
  h->Add(b.type);
  h->Add(b.color);
  h->Add(b.ownerId);
  h->Add(b.age);
  h->Add(b.patternId);
  h->Add(b.pos);
  h->Add(b.origin);
  h->Add(b.displayAngle);
  h->Add(b.moveAngle);
  h->Add(b.spare);
  h->Add(b.speed);
  h->Add(b.behaviour);
}

void HashZone(RunHasher* h, const HitZone& z) {
  h->Add(z.ownerId);
  h->Add(z.pos);
  h->Add(z.angle);
  h->Add(z.shape);
  h->Add(z.value);
}

void HashShot(RunHasher* h, const PlayerShot& s) {
  h->Add(s.kind);
  h->Add(s.player);
  h->Add(s.damage);
  h->Add(s.alive);
  h->Add(s.shape);
  h->Add(s.age);
  h->Add(s.pos);
  h->Add(s.angle);
}

void HashStar(RunHasher* h, const Star& s) {
  h->Add(s.kind);
  h->Add(s.age);
  h->Add(s.pos);
  h->Add(s.angle);
  h->Add(s.attracted);
  h->Add(s.vel);
  h->Add(s.attractSpeed);
}

void HashEffect(RunHasher* h, const Effect& e) {
  h->Add(e.type);
  h->Add(e.variant);
  h->Add(e.layer);
  h->Add(e.pos);
  h->Add(e.mode);
  h->Add(e.timer);
  h->Add(e.scale);
  h->Add(e.alpha);
  h->Add(e.angle);
  h->Add(e.heading);
  h->Add(e.rate);
}

void HashPopup(RunHasher* h, const ScorePopup& p) {
  h->Add(p.pos);
  h->Add(p.value);
  h->Add(p.digits);
  h->Add(p.age);
  h->Add(p.alpha);
}

void HashBalloon(RunHasher* h, const Balloon& b) {
  h->Add(b.kind);
  h->Add(b.age);
  h->Add(b.pos);
  h->Add(b.alpha);
  h->Add(b.side);
}

void HashMissile(RunHasher* h, const Missile& m) {
  h->Add(m.type);
  h->Add(m.patternId);
  h->Add(m.phase);
  h->Add(m.ownerId);
  h->Add(m.age);
  h->Add(m.phaseFrames);
  h->Add(m.hp);
  h->Add(m.hittable);
  h->Add(m.playerShape);
  h->Add(m.shotShape);
  h->Add(m.pos);
  h->Add(m.origin);
  h->Add(m.displayAngle);
  h->Add(m.moveAngle);
  h->Add(m.speed);
  h->Add(m.auxValue);
  h->Add(m.alpha);
  h->Add(m.scale);
}

void HashLaser(RunHasher* h, const Laser& l) {
  h->Add(l.code);
  h->Add(l.ownerId);
  h->Add(l.age);
  h->Add(l.pos);
  h->Add(l.angle);
}

void HashBulletTrail(RunHasher* h, const BulletTrail& t) {
  h->Add(t.kind);
  h->Add(t.ownerId);
  h->Add(t.age);
  h->Add(t.active);
  h->Add(t.headIndex);
  // Each stored point adds its x, y and angle in array order. Together with headIndex, this makes
  // two trails whose points differ only in order hash differently.
  for (const TrailPoint& point : t.points) {
    h->Add(point.x);
    h->Add(point.y);
    h->Add(point.angle);
  }
  h->Add(t.heading);
  h->Add(t.turnRate);
  h->Add(t.speed);
}

void HashWordLetter(RunHasher* h, const WordLetter& w) {
  h->Add(w.picture);
  h->Add(w.age);
  h->Add(w.alpha);
  h->Add(w.x);
  h->Add(w.y);
  h->Add(w.xOffset);
}

// For standard containers such as vectors. The count goes first so that the boundary between
// consecutive lists is part of the hash. For example, two missiles and no lasers differ from one
// missile and one laser even if the field bytes happen to line up.
template <typename T>
void HashList(RunHasher* h, const T& list, void (*hashRecord)(RunHasher*, const typename T::value_type&)) {
  // The count is narrowed to 32 bits so it has the same width on every build; a list is assumed to
  // hold fewer than 2^32 records.
  h->Add(static_cast<uint32_t>(list.size()));
  for (const auto& record : list) hashRecord(h, record);
}

// Same form as HashList, for Pool<T>, using its Count and its iteration order. The play pools'
// counts thus appear twice in the run hash, once here and once in HashPoolState.
template <typename T>
void HashPool(RunHasher* h, const Pool<T>& pool, void (*hashRecord)(RunHasher*, const T&)) {
  h->Add(static_cast<uint32_t>(pool.Count()));
  for (const T& record : pool) hashRecord(h, record);
}

}  // namespace

// The order of the pools is part of the hash. Shots come first and balloons last, matching the
// count order in HashPoolState.
void HashPlayPoolContents(RunHasher* h) {
  HashPool(h, gPlayerShots, HashShot);
  HashPool(h, gEnemyBullets, HashBullet);
  HashPool(h, gHitZones, HashZone);
  HashPool(h, gStars, HashStar);
  HashPool(h, gEffects, HashEffect);
  HashPool(h, gScorePopups, HashPopup);
  HashPool(h, gBalloons, HashBalloon);
}

// The weapon lists are plain containers, so they go through HashList in a fixed order: missiles,
// lasers, then trails.
void HashWeaponPoolContents(RunHasher* h) {
  HashList(h, gMissiles, HashMissile);
  HashList(h, gLasers, HashLaser);
  HashList(h, gBulletTrails, HashBulletTrail);
}

void HashWordLetters(RunHasher* h) { HashList(h, gWordLetters, HashWordLetter); }

// The heroine's and the Rbits' shots and contact boxes: one pool of
// PlayerShot records whose kind sets damage, speed, size, picture and whether
// a hit uses the shot up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/maths.h"
#include "play/pool.h"

enum ShotKind : int {
  SHOT_MAIN = 1,
  SHOT_MAIN_HYPER = 2,
  SHOT_RBIT = 3,
  SHOT_RBIT_HYPER = 4,
  SHOT_CONTACT = 5,
  SHOT_CONTACT_HYPER = 6,
  SHOT_SWORD = 7,
  SHOT_SWORD_HYPER = 8,
  SHOT_CATAPULT = 9,
  SHOT_CATAPULT_HYPER = 10,
  SHOT_BRINGER = 11,        // stored as SHOT_RBIT
  SHOT_BRINGER_HYPER = 12,  // stored as SHOT_RBIT_HYPER
  SHOT_FINAL = 13,
};
constexpr int SHOT_KIND_COUNT = 14;  // rows 0..13; row 0 stays zero

struct PlayerShot {
  int32_t kind;    // ShotKind
  int32_t player;  // index of the heroine record that fired it (always 0)
  int32_t damage;
  uint8_t alive;  // 1 while the shot can hit
  HitShape shape;
  int32_t age;
  Point pos;
  float angle;  // direction of flight and drawing angle
};

struct ShotKindParams {
  uint8_t piercing;  // 1: a hit does not remove the shot
  float speed;
  HitShape shape;  // copied into the shot
};

// Indexed by ShotKind; row 0 is zero.
extern const std::array<ShotKindParams, SHOT_KIND_COUNT> gShotKinds;
extern Pool<PlayerShot> gPlayerShots;

// Picture arrays by shot kind (arrays 1, 2, 7, 8, 9 and 13 are filled).
using ShotImageSet = std::array<std::vector<int>, SHOT_KIND_COUNT>;
extern ShotImageSet gShotImages;

// Empties and fills the set for the heroine's play style (stage start).
void LoadShotImages(ShotImageSet* images);
void FreeShotImages(ShotImageSet* images);

// Appends one shot; plays the shot sound with its cooldown.
void SpawnPlayerShot(int kind, const Point* position, float angle, int player);
// Once per game step, after the enemies update and before the bullets move.
void UpdatePlayerShots();
// In the in-game draw, after the missiles and before the lasers.
void DrawPlayerShots(const ShotImageSet& images);

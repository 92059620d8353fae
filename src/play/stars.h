// Stars: dropped by kills and cancelled bullets, they rise, fall back and
// home in on the heroine; each pickup extends her chain, pays star points,
// fills the hyper gauge and pops a score.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/maths.h"
#include "play/pool.h"

enum StarKind : int {
  STAR_DECOR = 1,  // no value; rises, holds and fades
  STAR_SMALL = 2,
  STAR_BIG = 3,
  STAR_BURST = 4,
};

struct Star {
  int32_t kind;  // StarKind
  int32_t age;
  Point pos;
  float angle;         // -pi/2 at spawn, then the homing direction
  uint8_t attracted;   // 1 once the star homes in (decorative: once it stopped rising)
  Point vel;           // used while not attracted
  float attractSpeed;  // homing speed
};

// Burst stars go to the front; every other spawner appends.
extern Pool<Star> gStars;

// Arrays 1 (decor "S"), 2 (small "G") and 3 (big and burst "Y"), six frames each.
using StarImageSet = std::array<std::vector<int>, 4>;
extern StarImageSet gStarImages;

// Deletes what the arrays still hold, then loads the three sets (stage start).
void LoadStarImages();

// Kill burst of `rings` rings (one more in hyper), put at the front.
void SpawnStarBurst(const Point* position, int rings, uint8_t hyper);
// `count` small stars on a circle (flag 1: twice as many, big).
void SpawnStarCircle(const Point* position, int count, uint8_t flag);
void SpawnDecorStar(const Point* position);
// One big star while the heroine is in hyper, else a small one.
void SpawnStar(const Point* position);
// The star a cancelled bullet or hit zone turns into: kind, rising at 5.
void SpawnCancelStar(const Point* position, int kind);

// Once per game step after the enemy weapons; pickups pay into gPlayer.
void UpdateStars();
// In the in-game draw after enemy layer 2.
void DrawStars(const StarImageSet& images);

// The points one pickup pays at chain `chain` for the play style.
int StarPickupValue(int kind, int chain, int style);

// Effects: the short-lived pictures of the play field (explosions, rings,
// smoke, sparkles, shot hits, glows, caution signs, the white-out, the
// stages' flashes), one pool of plain records updated once per game step and
// drawn in three layers. A few types do more than show a picture: two stage-1
// spawners create enemies, the blasts push hit zones, the caution signs beep.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/maths.h"
#include "play/pool.h"

enum EffectType : int {
  EFFECT_NONE = 0,  // the blank record of an unknown type
  EFFECT_EXPLOSION = 1,
  EFFECT_EXPLOSION_LARGE = 2,
  EFFECT_RING = 4,
  EFFECT_RING_SMALL = 5,
  EFFECT_RING_LARGE = 6,
  EFFECT_SMOKE_SMALL = 8,
  EFFECT_SMOKE_TINY = 9,
  EFFECT_SMOKE_MEDIUM = 10,
  EFFECT_SMOKE = 11,
  EFFECT_SMOKE_LARGE = 12,
  EFFECT_LINEWORK = 13,
  EFFECT_LINEWORK_FAST = 14,
  EFFECT_CAUTION = 15,
  EFFECT_CAUTION_SHORT = 16,
  EFFECT_SPARKLE_FIRST = 18,
  EFFECT_SPARKLE_LAST = 23,
  EFFECT_SHOT_HIT = 24,
  EFFECT_SHOT_HIT_HYPER = 25,
  EFFECT_SHOT_HIT_FINAL = 26,
  EFFECT_CATAPULT_TRAIL = 27,
  EFFECT_CATAPULT_TRAIL_HYPER = 28,
  EFFECT_CATAPULT_GLOW = 29,
  EFFECT_EMIT = 30,    // 30 to 32
  EFFECT_SPHERE = 33,  // 33 to 35
  EFFECT_EMIT_FAR = 36,
  EFFECT_WHITE_OUT = 37,
  EFFECT_SPAWN_COLUMNS = 38,
  EFFECT_SPAWN_SCATTER = 39,
  EFFECT_SONIC = 40,
  EFFECT_BUTTERFLY = 41,  // 41 to 44
  EFFECT_AURA_2 = 45,
  EFFECT_FLAME = 46,
  EFFECT_BLAST_LARGE = 47,
  EFFECT_BLAST = 48,
  EFFECT_SILKHAND = 49,
  EFFECT_SILKHAND_B = 50,
  EFFECT_SWORD_SLASH = 51,
  EFFECT_FLAME_B = 52,
  EFFECT_BLAST_4 = 53,
  EFFECT_AURA_4 = 54,
  EFFECT_BOMBER = 55,
  EFFECT_DICE = 56,
  EFFECT_BOMBER_LARGE = 57,
  EFFECT_DART = 58,
  EFFECT_TANK = 59,
  EFFECT_RUSH = 60,
  EFFECT_WING_LEFT = 61,
  EFFECT_WING_RIGHT = 62,
  EFFECT_WING_LEFT_B = 63,
  EFFECT_WING_RIGHT_B = 64,
  EFFECT_IMPACT = 65,
  EFFECT_ICE = 66,
  EFFECT_BLAST_5 = 67,
  EFFECT_SPHERE_FINAL = 68,
};
constexpr int EFFECT_TYPE_COUNT = 69;  // 0..68

enum EffectCoordMode : int {
  EFFECT_COORD_FIELD = 1,
  EFFECT_COORD_SCREEN = 2,
};

struct Effect {
  int32_t type;     // EffectType
  int32_t variant;  // picture choice of some types
  int32_t layer;    // draw layer 0, 1 or 2
  Point pos;        // wing types: offset from the followed object
  int32_t mode;     // EffectCoordMode
  int32_t timer;    // frames since start; negative = waiting to start
  float scale;      // ring types: also the fade value
  float alpha;
  float angle;    // draw angle
  float heading;  // direction of travel (the spawn angle)
  float rate;     // speed of travel or of growth, by type
};

// Types 61 to 64 go to the front; all others are appended.
extern Pool<Effect> gEffects;

using EffectImageSet = std::array<std::vector<int>, EFFECT_TYPE_COUNT>;
extern EffectImageSet gEffectImages;

// timer 0 starts at once, a negative timer delays the start; layer -1 means 0
// and the layer is honoured only by the ring and smoke types.
void SpawnEffect(int type, int variant, float angle, const Point* position, int timer, int layer);
// Once per game step.
void UpdateEffects();
// Erases every effect of that type, started or not.
void RemoveEffectsOfType(int type);

// Draws the started effects of one layer; every drawn frame, paused ones too.
void DrawEffects(int layer);
// Stage start (pictures by the run's play style) and stage exit.
void LoadEffectImages();
void FreeEffectImages();

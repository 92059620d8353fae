// What stage 4's two draw files share: placing a picture of a set at an
// enemy or at an offset from it, and the animation steps.
#pragma once

#include "play/enemies.h"

// The cycle 0, 1, 2, 1 of a value.
inline int PingPong4(int v) {
  const int f = v % 4;
  return f == 3 ? 1 : f;
}

// The frames on which a blinking underlay shows.
inline bool BlinkOn(const Enemy* e) { return (e->age / 2) % 2 == 0; }

// A blend parameter: `full` times the alpha, truncated.
inline int AlphaParam(float alpha, float full) { return static_cast<int>(full * alpha); }

// sin of the fraction (t mod period) / period of a full turn.
double PeriodSine(int t, int period);

// Picture `picture` of set `set` at the enemy moved by (dx, dy) in the field.
void DrawStage4Piece(const Enemy* e, float dx, float dy, int set, int picture, double scale, double angle, int mirror);
inline void DrawStage4Picture(const Enemy* e, int set, int picture, double scale, double angle, int mirror) {
  DrawStage4Piece(e, 0.0f, 0.0f, set, picture, scale, angle, mirror);
}

// The rows of the boss, what its forms send and its figure (stage4_draw_boss.cpp).
void DrawStage4Boss(const Enemy* boss);
void DrawStage4Minion(const Enemy* e);
void DrawStage4Figure(const Enemy* e);

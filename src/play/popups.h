// Score popups (the points of a star pickup, beside the heroine) and the side
// balloons (small speech pictures for a hit, an extend, a hyper start or new
// Rbits). Their pictures are part of the HUD picture set.
#pragma once

#include <cstdint>

#include "app/maths.h"
#include "play/pool.h"

struct ScorePopup {
  Point pos;
  int32_t value;
  int32_t digits;  // decimal digits of the value
  int32_t age;
  float alpha;  // 0..1
};

enum BalloonKind : int {
  BALLOON_RBITS = 0,
  BALLOON_EXTEND = 1,
  BALLOON_HYPER = 2,
  BALLOON_HIT = 3,
};
constexpr int BALLOON_KIND_COUNT = 4;

struct Balloon {
  int32_t kind;  // BalloonKind
  int32_t age;
  Point pos;
  float alpha;   // 0..1
  uint8_t side;  // 1: right of the anchor, drawn mirrored
};

extern Pool<ScorePopup> gScorePopups;
extern Pool<Balloon> gBalloons;

// Appends a popup scattered around the position over (scatter + 80) pixels.
void SpawnScorePopup(const Point* position, int value, int scatter);
void UpdateScorePopups();
void DrawScorePopups();

// Appends a balloon 75 pixels beside the anchor (right when side is 1) and 50 above.
void SpawnBalloon(int kind, const Point* anchor, uint8_t side);
void UpdateBalloons();
void DrawBalloons();

// The same draws with the pictures passed in (the HUD set supplies them).
void DrawScorePopupsWith(const int digitPictures[10], int pointSignPicture);
void DrawBalloonsWith(const int balloonPictures[BALLOON_KIND_COUNT]);

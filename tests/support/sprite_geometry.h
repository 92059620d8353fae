// Where a recorded sprite draw landed: the centre of its four corners, and
// the length and turn of its top edge.
#pragma once

#include <cmath>

#include "platform/headless/headless_backend.h"

inline float SpriteCentreX(const RecordedDraw& draw) {
  const float* x = draw.sprite.cornerX;
  return (x[0] + x[1] + x[2] + x[3]) / 4.0f;
}

inline float SpriteCentreY(const RecordedDraw& draw) {
  const float* y = draw.sprite.cornerY;
  return (y[0] + y[1] + y[2] + y[3]) / 4.0f;
}

// The top edge's length: the picture's width times the drawn scale.
inline float SpriteTopEdgeLength(const RecordedDraw& draw) {
  const float dx = draw.sprite.cornerX[1] - draw.sprite.cornerX[0];
  const float dy = draw.sprite.cornerY[1] - draw.sprite.cornerY[0];
  return std::sqrt(dx * dx + dy * dy);
}

// The top edge's turn in radians: the drawn angle.
inline float SpriteTopEdgeAngle(const RecordedDraw& draw) {
  return std::atan2(draw.sprite.cornerY[1] - draw.sprite.cornerY[0], draw.sprite.cornerX[1] - draw.sprite.cornerX[0]);
}

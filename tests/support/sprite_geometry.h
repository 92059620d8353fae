// Where a recorded sprite draw landed: the centre of its four corners.
#pragma once

#include "platform/headless/headless_backend.h"

inline float SpriteCentreX(const RecordedDraw& draw) {
  const float* x = draw.sprite.cornerX;
  return (x[0] + x[1] + x[2] + x[3]) / 4.0f;
}

inline float SpriteCentreY(const RecordedDraw& draw) {
  const float* y = draw.sprite.cornerY;
  return (y[0] + y[1] + y[2] + y[3]) / 4.0f;
}

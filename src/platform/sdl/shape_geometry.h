// Turns the kit's rectangles, circles and lines into quads that cover exactly
// the pixels each shape owns. Pieces never overlap, so a shape drawn under
// alpha or additive blending gets each pixel once.
#pragma once

#include <cmath>
#include <vector>

#include "platform/backend.h"

struct ShapeQuad {
  float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

// A whole number: a coordinate on the edge of a pixel or of a texel.
inline bool IsWhole(float value) { return value == std::floor(value); }

void ShapeToQuads(const ShapeDraw& shape, std::vector<ShapeQuad>* out);

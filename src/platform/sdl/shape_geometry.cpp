#include "platform/sdl/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixels x1..x2-1, y1..y2-1.
void AddRect(int x1, int y1, int x2, int y2, std::vector<ShapeQuad>* out) {
  if (x2 <= x1 || y2 <= y1) return;
  ShapeQuad q = {{float(x1), float(x2), float(x2), float(x1)}, {float(y1), float(y1), float(y2), float(y2)}};
  out->push_back(q);
}

void AddRectOutline(int x1, int y1, int x2, int y2, std::vector<ShapeQuad>* out) {
  if (x2 <= x1 || y2 <= y1) return;
  AddRect(x1, y1, x2, y1 + 1, out);
  if (y2 - 1 > y1) AddRect(x1, y2 - 1, x2, y2, out);
  AddRect(x1, y1 + 1, x1 + 1, y2 - 1, out);
  if (x2 - 1 > x1) AddRect(x2 - 1, y1 + 1, x2, y2 - 1, out);
}

// Half the width of the row `dy` of a disc of radius r: the pixel centres
// within r of the centre pixel.
int HalfSpan(int radius, int dy) {
  long long rest = static_cast<long long>(radius) * radius - static_cast<long long>(dy) * dy;
  return rest < 0 ? -1 : static_cast<int>(std::floor(std::sqrt(static_cast<double>(rest))));
}

void AddCircle(int cx, int cy, int radius, int thickness, bool filled, std::vector<ShapeQuad>* out) {
  if (radius < 0) return;
  const int inner = filled ? -1 : radius - thickness;
  for (int dy = -radius; dy <= radius; ++dy) {
    const int outer = HalfSpan(radius, dy);
    if (outer < 0) continue;
    const int hole = inner >= 0 ? HalfSpan(inner, dy) : -1;
    const int y = cy + dy;
    if (hole < 0) {
      AddRect(cx - outer, y, cx + outer + 1, y + 1, out);
    } else {
      AddRect(cx - outer, y, cx - hole, y + 1, out);
      AddRect(cx + hole + 1, y, cx + outer + 1, y + 1, out);
    }
  }
}

// A band of the given thickness from pixel centre to pixel centre; the end
// pixel itself is left out, as a line drawn from a to b and then b to c
// should not touch b twice.
void AddLine(int x1, int y1, int x2, int y2, int thickness, std::vector<ShapeQuad>* out) {
  if (x1 == x2 && y1 == y2) return;
  if (y1 == y2 || x1 == x2) {
    // Axis-parallel lines are exact pixel runs.
    const int half = thickness / 2;
    if (y1 == y2) {
      const int a = std::min(x1, x2) + (x2 < x1 ? 1 : 0), b = std::max(x1, x2) + (x2 < x1 ? 1 : 0);
      AddRect(a, y1 - half, b, y1 - half + thickness, out);
    } else {
      const int a = std::min(y1, y2) + (y2 < y1 ? 1 : 0), b = std::max(y1, y2) + (y2 < y1 ? 1 : 0);
      AddRect(x1 - half, a, x1 - half + thickness, b, out);
    }
    return;
  }
  const float ax = x1 + 0.5f, ay = y1 + 0.5f, bx = x2 + 0.5f, by = y2 + 0.5f;
  const float dx = bx - ax, dy = by - ay;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
  ShapeQuad q = {{ax + nx, bx + nx, bx - nx, ax - nx}, {ay + ny, by + ny, by - ny, ay - ny}};
  out->push_back(q);
}

}  // namespace

void ShapeToQuads(const ShapeDraw& shape, std::vector<ShapeQuad>* out) {
  switch (shape.kind) {
    case ShapeKind::FilledRect:
      AddRect(std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2), std::max(shape.x1, shape.x2),
              std::max(shape.y1, shape.y2), out);
      break;
    case ShapeKind::RectOutline:
      AddRectOutline(std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2), std::max(shape.x1, shape.x2),
                     std::max(shape.y1, shape.y2), out);
      break;
    case ShapeKind::FilledCircle: AddCircle(shape.x1, shape.y1, shape.x2, 1, true, out); break;
    case ShapeKind::CircleOutline:
      AddCircle(shape.x1, shape.y1, shape.x2, std::max(1, shape.thickness), false, out);
      break;
    case ShapeKind::Line: AddLine(shape.x1, shape.y1, shape.x2, shape.y2, std::max(1, shape.thickness), out); break;
  }
}

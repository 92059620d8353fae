// Field geometry: field coordinates have their origin at the field's centre,
// x to the right and y downward; the field is drawn into the screen rectangle
// (150, 0)-(650, 600) between the two side columns.
#pragma once

#include <cstdint>

#include "app/maths.h"

constexpr int FIELD_CLIP_LEFT = 150;
constexpr int FIELD_CLIP_TOP = 0;
constexpr int FIELD_CLIP_RIGHT = 650;
constexpr int FIELD_CLIP_BOTTOM = 600;
constexpr int FIELD_WIDTH = 500;
constexpr int FIELD_HEIGHT = 600;

// Screen position of a field point. With the flag the camera and the screen
// shake apply; each float is truncated to int before the sums.
void FieldToScreen(const Point* p, int* outX, int* outY, uint8_t withCameraAndShake);
// True when the point lies within the field, widened by margin on every side
// (bounds inclusive; x is taken relative to the camera).
bool IsOnField(const Point* p, float margin);
// Direction from p to the heroine, computed in double.
float AngleToPlayer(const Point* p);

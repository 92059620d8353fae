/*
 * Converts field points to screen points and answers placement and aiming questions from the
 * camera x, the screen shake offsets and the heroine's position.
 */
#include "play/field.h"

#include <cmath>

#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"

void FieldToScreen(const Point* p, int* outX, int* outY, uint8_t withCameraAndShake) {
  // The +400 and +300 put the field origin at the clip rectangle's centre. Only x follows the
  // camera.
  if (withCameraAndShake) {
    *outX = static_cast<int>(p->x) - static_cast<int>(gStage.cameraX) + gScreenShake.offsetX + 400;
    *outY = static_cast<int>(p->y) + gScreenShake.offsetY + 300;
  } else {
    *outX = static_cast<int>(p->x) + 400;
    *outY = static_cast<int>(p->y) + 300;
  }
}

bool IsOnField(const Point* p, float margin) {
  const float x = p->x - gStage.cameraX;
  return x >= -300.0f - margin && x <= 300.0f + margin && p->y >= -350.0f - margin && p->y <= 350.0f + margin;
}

float AngleToPlayer(const Point* p) {
  const float dy = gPlayer.y - p->y;
  const float dx = gPlayer.x - p->x;
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

// Stage 3's draw entry: each kind of enemy from its picture set, at the
// enemy's screen point, with the frame chosen by its age, state, side and
// facing. Blend and brightness changes are undone before returning.
#include <cmath>

#include "platform/kit.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The cycle 0, 1, 2, 1 every n frames of the age.
int Wing(const Enemy* e, int n) {
  const int f = (e->age / n) % 4;
  return f == 3 ? 1 : f;
}

// The balloons' tops swell and shrink by 5 % every hundred frames.
double Pulse(const Enemy* e) { return 1.0 + 0.05 * std::sin(kTwoPi * static_cast<double>(e->age % 100) / 100.0); }

bool BlinkOn(const Enemy* e) { return (e->age / 2) % 2 == 0; }

int AlphaValue(const Enemy* e) { return static_cast<int>(e->alpha * 255.0f); }

void Draw(int set, int picture, int x, int y, double scale, double angle, int mirror) {
  DrawImageRotated(x, y, scale, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

void DrawBat(const Enemy* e, int x, int y) {
  const int f = Wing(e, 5);
  if (e->angle >= MATH_PI_F) {
    Draw(S3_ROW_BAT, f + 3, x, y, 1.0, 0.0, 0);
  } else if (e->angle <= -MATH_PI_F) {
    Draw(S3_ROW_BAT, f + 3, x, y, 1.0, 0.0, 1);
  } else {
    Draw(S3_ROW_BAT, f, x, y, 1.0, 0.0, 0);
  }
}

// Standing, the clown turns through five poses one way and three mirrored
// back; falling, it is a darkened, mirrored, spinning pose.
void DrawClown(const Enemy* e, int x, int y) {
  const int r = 5 * Wing(e, 8);
  const double angle = static_cast<double>(e->angle);
  if (e->code == S3_FALLING_CLOWN) {
    SetDrawBrightness(144, 144, 144);
    Draw(S3_ROW_CLOWN, r, x, y, 0.85, angle, 1);
    SetDrawBrightness(255, 255, 255);
    return;
  }
  const int c = (e->age / 16) % 8;
  if (c <= 4) {
    Draw(S3_ROW_CLOWN, r + c, x, y, 0.85, -angle, 0);
  } else {
    Draw(S3_ROW_CLOWN, r + 8 - c, x, y, 0.85, angle, 1);
  }
}

// The rockets it still holds hang under the balloon.
void DrawRocketBalloon(const Enemy* e, int x, int y) {
  if (e->subState == 1) {
    Draw(S3_ROW_ROCKET_BALLOON, 6, x, y, 1.0, 0.0, 0);
  } else if (e->subState == 2) {
    Draw(S3_ROW_ROCKET_BALLOON, 6, x - 12, y, 1.0, 0.0, 0);
    Draw(S3_ROW_ROCKET_BALLOON, 6, x + 12, y, 1.0, 0.0, 0);
  } else if (e->subState >= 3) {
    Draw(S3_ROW_ROCKET_BALLOON, 6, x - 10, y - 10, 1.0, 0.0, 0);
    Draw(S3_ROW_ROCKET_BALLOON, 6, x + 10, y - 10, 1.0, 0.0, 0);
    Draw(S3_ROW_ROCKET_BALLOON, 6, x, y, 1.0, 0.0, 0);
  }
  const int g = (e->age / 10) % 8;
  Draw(S3_ROW_ROCKET_BALLOON, g <= 4 ? 1 + g : 9 - g, x, y, 1.0, 0.0, 0);
  Draw(S3_ROW_ROCKET_BALLOON, 0, x, y, Pulse(e), 0.0, 0);
}

void DrawGondolaBalloon(const Enemy* e, int x, int y) {
  const int bob = static_cast<int>(-4.0 * std::sin(kTwoPi * static_cast<double>(e->age % 100) / 100.0));
  Draw(S3_ROW_GONDOLA_BALLOON, e->subState, x, y - bob, 1.0, 0.0, 0);
  Draw(S3_ROW_GONDOLA_BALLOON, 0, x, y, Pulse(e), 0.0, 0);
}

void DrawPigeon(const Enemy* e, int x, int y) {
  SetBlendMode(BLEND_ALPHA, AlphaValue(e));
  Draw(S3_ROW_PIGEON, Wing(e, 5), x, y, static_cast<double>(e->scale) * 0.85, 0.0, 0);
  SetBlendMode(BLEND_NONE, 255);
}

void DrawWheel(const Enemy* e, int x, int y) {
  SetDrawBrightness(128, 128, 128);
  Draw(S3_ROW_WHEEL, 0, x, y, 1.0, static_cast<double>(e->angle), 0);
  SetDrawBrightness(255, 255, 255);
}

// A live gondola blinks its lights behind it; a broken one hangs dark.
void DrawGondola(const Enemy* e, int x, int y) {
  const int kind = e->side != 0 ? 1 : 0;
  const double angle = static_cast<double>(e->angle);
  if (e->state == S3_GONDOLA_BROKEN) {
    SetDrawBrightness(64, 64, 64);
    Draw(S3_ROW_GONDOLA, kind, x, y, 0.75, angle, 0);
    SetDrawBrightness(255, 255, 255);
    return;
  }
  if (BlinkOn(e)) Draw(S3_ROW_GONDOLA, 2 + kind, x, y, 1.0, angle, 0);
  Draw(S3_ROW_GONDOLA, kind, x, y, 0.75, angle, 0);
}

void DrawTent(const Enemy* e, int x, int y) {
  SetBlendMode(BLEND_ALPHA, AlphaValue(e));
  Draw(S3_ROW_TENT_PICTURE, 0, x, y, 1.0, 0.0, 0);
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

void Stage3DrawEnemy(Enemy* enemy) {
  int x = 0;
  int y = 0;
  FieldToScreen(&enemy->pos, &x, &y, 1);
  if (DrawStage3BossRow(enemy, x, y)) return;
  switch (enemy->type) {
    case S3_ROW_BAT: DrawBat(enemy, x, y); break;
    case S3_ROW_CLOWN: DrawClown(enemy, x, y); break;
    case S3_ROW_BALL: Draw(S3_ROW_BALL, (enemy->age / 5) % 6, x, y, 0.85, 0.0, 0); break;
    case S3_ROW_ROCKET_BALLOON: DrawRocketBalloon(enemy, x, y); break;
    case S3_ROW_SWAYING_BALLOON:
      Draw(S3_ROW_SWAYING_BALLOON, enemy->subState, x, y, 1.0, 0.0, 0);
      Draw(S3_ROW_SWAYING_BALLOON, 0, x, y, Pulse(enemy), 0.0, 0);
      break;
    case S3_ROW_GONDOLA_BALLOON: DrawGondolaBalloon(enemy, x, y); break;
    case S3_ROW_PIGEON: DrawPigeon(enemy, x, y); break;
    case S3_ROW_WHEEL: DrawWheel(enemy, x, y); break;
    case S3_ROW_GONDOLA: DrawGondola(enemy, x, y); break;
    case S3_ROW_TENT_PICTURE: DrawTent(enemy, x, y); break;
    default: break;  // the spokes and the tent body are invisible
  }
}

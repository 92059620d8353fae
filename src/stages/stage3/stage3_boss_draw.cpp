// Drawing of stage 3's mid-boss, the boss and what they send: each from its
// picture set with the frame chosen by age, state, side and heading. Blend
// and brightness changes are undone before returning.
#include <cmath>

#include "platform/kit.h"
#include "play/picture_lists.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"

namespace {

// The cycle 0, 1, 2, 1 every n frames of the age.
int Wing(const Enemy* e, int n) {
  const int f = (e->age / n) % 4;
  return f == 3 ? 1 : f;
}

bool BlinkOn(const Enemy* e) { return (e->age / 2) % 2 == 0; }

int AlphaValue(const Enemy* e) { return static_cast<int>(e->alpha * 255.0f); }

void Draw(int set, int picture, int x, int y, double scale, double angle, int mirror = 0) {
  DrawImageRotated(x, y, scale, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

// Faded by its alpha and darkened to match.
void DrawFaded(const Enemy* e, int set, int picture, int x, int y, double angle) {
  const int value = AlphaValue(e);
  SetBlendMode(BLEND_ALPHA, value);
  SetDrawBrightness(value, value, value);
  Draw(set, picture, x, y, 1.0, angle);
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(BLEND_NONE, 255);
}

// The hat rocks through 0, 1, 2, 3, 2, 1 and shows its open picture while the pigeons fly out.
void DrawHat(const Enemy* e, int x, int y) {
  static const int kRock[6] = {0, 1, 2, 3, 2, 1};
  DrawFaded(e, S3_ROW_MID_BOSS, e->state == 300 ? 4 : kRock[(e->age / 12) % 6], x, y, 0.0);
}

void DrawGlove(const Enemy* e, int x, int y) {
  const double angle = static_cast<double>(e->angle);
  if (e->side == 0) {
    Draw(S3_ROW_GLOVE, Wing(e, 8), x, y, 1.0, angle);
  } else {
    Draw(S3_ROW_GLOVE, Wing(e, 8), x, y, 1.0, angle + 3.141592653589793, 1);
  }
}

void DrawCard(const Enemy* e, int x, int y) {
  const double angle = static_cast<double>(e->angle);
  if (e->state != 0 && BlinkOn(e)) Draw(S3_ROW_CARD, 1, x, y, 1.0, angle);
  SetBlendMode(BLEND_ALPHA, AlphaValue(e));
  Draw(S3_ROW_CARD, 0, x, y, static_cast<double>(e->scale), angle);
  SetBlendMode(BLEND_NONE, 255);
}

// Standing frames 0..2; moving frames 3..5 heading right, 6..8 heading left;
// 9..15 while the second form sends its dolls.
int BossFrame(const Enemy* e) {
  const int standing = Wing(e, 8);
  const int moving = standing + 3 + (std::cos(static_cast<double>(e->baseAngle)) < 0.0 ? 3 : 0);
  switch (e->code) {
    case S3_BOSS_FIRST: return e->state == 100 ? standing : moving;
    case S3_BOSS:
      if (e->state == 0) return standing;
      return e->state == 1200 ? 9 + (e->age / 8) % 7 : moving;
    default: return e->state >= 100 && e->stateFrame >= 100 ? moving : standing;
  }
}

void DrawDoll(const Enemy* e, int x, int y) {
  if (BlinkOn(e)) Draw(S3_ROW_DOLL, e->side == 0 ? 16 : 17, x, y, 1.0, 0.0);
  Draw(S3_ROW_DOLL, (e->age / 8) % 8 + (e->side == 1 ? 8 : 0), x, y, 0.75, 0.0);
}

// A glow that flickers between two sizes behind the spinning ball.
void DrawFireball(const Enemy* e, int x, int y) {
  const bool even = (e->stateFrame / 2) % 2 == 0;
  SetBlendMode(BLEND_ADD, even ? 225 : 192);
  Draw(S3_ROW_FIREBALL, 1, x, y, even ? 0.85 : 1.0, 0.0);
  SetBlendMode(BLEND_NONE, 255);
  Draw(S3_ROW_FIREBALL, 0, x, y, 1.0, static_cast<double>(e->angle));
}

// Each chair shows one of four pictures by the state its thrower gave it.
void DrawChair(const Enemy* e, int x, int y) {
  if ((e->stateFrame / 2) % 2 == 0) Draw(S3_ROW_CHAIR, 4, x, y, 1.0, 0.0);
  Draw(S3_ROW_CHAIR, e->state % 4, x, y, 1.0, static_cast<double>(e->angle));
}

}  // namespace

bool DrawStage3BossRow(const Enemy* e, int x, int y) {
  const double angle = static_cast<double>(e->angle);
  switch (e->type) {
    case S3_ROW_MID_BOSS: DrawHat(e, x, y); break;
    case S3_ROW_GLOVE: DrawGlove(e, x, y); break;
    case S3_ROW_CARD: DrawCard(e, x, y); break;
    case S3_ROW_BOSS: Draw(S3_ROW_BOSS, BossFrame(e), x, y, 0.75, 0.0); break;
    case S3_ROW_SWORD:
      Draw(S3_ROW_SWORD, e->state < 10 ? 0 : (e->age / 2) % 2, x, y, static_cast<double>(e->scale), angle);
      break;
    case S3_ROW_DOLL: DrawDoll(e, x, y); break;
    case S3_ROW_CAGE: Draw(S3_ROW_CAGE, (e->age / 2) % 2, x, y, 1.0, angle); break;
    case S3_ROW_LION_UPPER: DrawFaded(e, S3_ROW_LION, 1, x, y, angle); break;
    case S3_ROW_LION_BODY: DrawFaded(e, S3_ROW_LION, 0, x, y, angle); break;
    case S3_ROW_FIREBALL: DrawFireball(e, x, y); break;
    case S3_ROW_CHAIR: DrawChair(e, x, y); break;
    default: return false;  // the lion record and the sword's runners are invisible
  }
  return true;
}

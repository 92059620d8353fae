// Stage 2's draw entry: each kind of enemy from its picture set, at the
// enemy's screen point.
#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "stages/stage2/stage2.h"

namespace {

// The cycle 0, 1, 2, 1 every eight frames of t.
int Cycle(int t) {
  // Example: t = 0-7 gives 0, 8-15 gives 1, 16-23 gives 2 and 24-31 gives 1, and the cycle repeats
  // from 32.
  const int f = (t / 8) % 4;
  return f == 3 ? 1 : f;
}

// True on ages 0, 1, 4, 5, 8 and so on: two frames on, then two off.
bool BlinkOn(const Enemy* e) { return (e->age / 2) % 2 == 0; }

void Draw(int set, int picture, int x, int y, double scale, double angle, int mirror) {
  // The set index is the enemy row, so the tree, mid-boss and crown all draw from the tree row's
  // set. Mirror is 0 or 1.
  DrawImageRotated(x, y, scale, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

// The bob of the crown layers: |amplitude * sin| over a 100-frame period.
double Bob(const Enemy* e, double amplitude) {
  // The result is zero at ages 0 and 50 of each hundred and peaks at 25 and 75. The absolute value
  // means the layers only ever lift, never sink.
  return std::fabs(amplitude * std::sin(6.283185307179586 * static_cast<double>(e->age % 100) / 100.0));
}

void DrawCrow(const Enemy* e, int x, int y) {
  // Below state 10 the crow turns with its angle on a 6-frame 0,1,2,1 cycle. From state 10 it
  // stands upright on pictures 3-5, or on side pictures 6-8 when its angle is at or past ±π,
  // mirrored on the negative side.
  if (e->state < 10) {
    const int f = (e->age / 6) % 4;
    Draw(S2_ROW_CROW, f == 3 ? 1 : f, x, y, 1.0, static_cast<double>(e->angle), 0);
    return;
  }
  const int f = Cycle(e->age);
  if (e->angle >= MATH_PI_F) {
    Draw(S2_ROW_CROW, 6 + f, x, y, 1.0, 0.0, 0);
  } else if (e->angle <= -MATH_PI_F) {
    Draw(S2_ROW_CROW, 6 + f, x, y, 1.0, 0.0, 1);
  } else {
    Draw(S2_ROW_CROW, 3 + f, x, y, 1.0, 0.0, 0);
  }
}

void DrawButterfly(const Enemy* e, int x, int y) {
  const int c = e->type - S2_ROW_BUTTERFLY_FIRST;
  const double angle = static_cast<double>(e->angle);
  // Colour c (0-3) takes halo picture 8 + c, which pulses between scale 0.75 and 1.0, and body
  // pictures 2c and 2c + 1, which flap every 5 frames.
  Draw(S2_ROW_BUTTERFLY_FIRST, 8 + c, x, y, BlinkOn(e) ? 0.75 : 1.0, angle, 0);
  Draw(S2_ROW_BUTTERFLY_FIRST, 2 * c + (e->age / 5) % 2, x, y, 0.75, angle, 0);
}

void DrawPot(const Enemy* e, int x, int y) {
  // Lifts the pot 80 px for each unit of scale above 1. At scale 2 it sits 80 px higher and
  // settles as DropIn shrinks it.
  if (e->scale > 1.0f) y -= static_cast<int>((e->scale - 1.0f) * 80.0f);
  if (e->state == 10) {
    Draw(S2_ROW_POT, 12, x, y, 0.75, 0.0, 0);
    Draw(S2_ROW_POT, 13, x, y, BlinkOn(e) ? 0.85 : 0.95, 0.0, 0);
  }
  // The pot fades in by its alpha; the blend is reset afterwards so later draws are opaque.
  SetBlendMode(BLEND_ALPHA, static_cast<int>(e->alpha * 255.0f));
  // Shootable pots use pictures 6-11 instead of 0-5. A zero angle picks the front cycle, and any
  // other angle picks the side cycle 3 pictures on, mirrored for negative angles.
  const int base = Cycle(e->age) + (e->type == S2_ROW_POT_SHOOTABLE ? 6 : 0);
  if (e->angle == 0.0f) {
    Draw(S2_ROW_POT, base, x, y, 0.75, 0.0, 0);
  } else {
    Draw(S2_ROW_POT, base + 3, x, y, 0.75, 0.0, e->angle < 0.0f ? 1 : 0);
  }
  SetBlendMode(BLEND_NONE, 255);
}

// The crown layers over the trunk, each bobbing twice as far as the one below.
void DrawCrown(const Enemy* e, int x, int y, double amplitude, double scale) {
  // With amplitude 2, the three layers rise at most 2, 4 and 8 px.
  const double s = Bob(e, amplitude);
  Draw(S2_ROW_TREE, 1, x, y - static_cast<int>(s), scale, 0.0, 0);
  Draw(S2_ROW_TREE, 2, x, y - static_cast<int>(2.0 * s), scale, 0.0, 0);
  Draw(S2_ROW_TREE, 3, x, y - static_cast<int>(4.0 * s), scale, 0.0, 0);
}

void DrawApple(const Enemy* e, int x, int y) {
  // Integer division makes the scale 0 for ages 0-9 and 1 from then on, so the apple appears whole
  // at once.
  const double s = std::min(e->age / 10, 1);
  const double angle = static_cast<double>(e->angle);
  if (BlinkOn(e)) Draw(S2_ROW_APPLE, 8, x, y, 1.5 * s, angle, 0);
  Draw(S2_ROW_APPLE, (e->age / 10) % 8, x, y, s, angle, 0);
}

// First form: states 10 and 11 walk on pictures 3-5, mirrored in state 11. Its other states except
// 90 show 6 and 7 over the first 10 frames, hold 8 until frame 45, then cycle. Second form: it
// walks in states 100 and up, mirrored only in state 100. Any other code shows 9 in state 90, runs
// 9-11 in other non-zero states, and idles on the cycle in state 0.
void DrawBoss(const Enemy* e, int x, int y) {
  const int sf = e->stateFrame;
  const int f = Cycle(sf);
  int picture = f;
  int mirror = 0;
  if (e->code == S2_BOSS_FIRST) {
    if (e->state == 10 || e->state == 11) {
      picture = 3 + f;
      mirror = e->state == 11 ? 1 : 0;
    } else if (e->state != 90 && sf < 45) {
      picture = std::min(sf / 5 + 6, 8);
    }
  } else if (e->code == S2_BOSS_SECOND) {
    if (e->state >= 100) {
      picture = 3 + f;
      mirror = e->state == 100 ? 1 : 0;
    }
  } else if (e->state == 90) {
    picture = 9;
  } else if (e->state != 0) {
    picture = std::min(sf / 5 + 9, 11);
  }
  Draw(S2_ROW_BOSS, picture, x, y, 0.75, 0.0, mirror);
}

void DrawThorn(const Enemy* e, int x, int y) {
  // The thorn breathes between scale 0.65 and 0.85 over 100 frames.
  const double scale = 0.75 + 0.1 * std::sin(6.283185307179586 * static_cast<double>(e->age % 100) / 100.0);
  // Vines draw picture 1 of the thorn set.
  Draw(S2_ROW_THORN, e->type == S2_ROW_THORN ? 0 : 1, x, y, scale, static_cast<double>(e->angle), 0);
}

void DrawPetal(const Enemy* e, int x, int y) {
  const double scale = static_cast<double>(e->scale);
  const double angle = static_cast<double>(e->angle);
  if (BlinkOn(e)) Draw(S2_ROW_PETAL, 1, x, y, scale, angle, 0);
  Draw(S2_ROW_PETAL, 0, x, y, scale, angle, 0);
}

}  // namespace

void Stage2DrawEnemy(Enemy* enemy) {
  int x = 0;
  int y = 0;
  FieldToScreen(&enemy->pos, &x, &y, 1);
  const int row = enemy->type;
  if (row >= S2_ROW_BUTTERFLY_FIRST && row <= S2_ROW_BUTTERFLY_LAST) {
    DrawButterfly(enemy, x, y);
    return;
  }
  switch (row) {
    case S2_ROW_CROW: DrawCrow(enemy, x, y); break;
    case S2_ROW_POT:
    case S2_ROW_POT_SHOOTABLE: DrawPot(enemy, x, y); break;
    case S2_ROW_TREE:
      Draw(S2_ROW_TREE, 0, x, y, 1.0, 0.0, 0);
      DrawCrown(enemy, x, y, 2.0, 1.0);
      break;
    // The mid-boss trunk is the tree picture at double size. Its crown is a separate row, drawn
    // with twice the tree's bob.
    case S2_ROW_MID_BOSS: Draw(S2_ROW_TREE, 0, x, y, 2.0, 0.0, 0); break;
    case S2_ROW_MID_BOSS_CROWN: DrawCrown(enemy, x, y, 4.0, 2.0); break;
    case S2_ROW_APPLE: DrawApple(enemy, x, y); break;
    case S2_ROW_BOSS: DrawBoss(enemy, x, y); break;
    case S2_ROW_THORN:
    case S2_ROW_VINE: DrawThorn(enemy, x, y); break;
    case S2_ROW_SPINNING_FLOWER:
      Draw(S2_ROW_SPINNING_FLOWER, 0, x, y, 0.75, static_cast<double>(enemy->angle), 0);
      break;
    case S2_ROW_LARGE_FLOWER:
      Draw(S2_ROW_LARGE_FLOWER, 0, x, y, enemy->scale * 0.75, static_cast<double>(enemy->angle), 0);
      break;
    case S2_ROW_PETAL: DrawPetal(enemy, x, y); break;
    // Rows with no case here draw nothing.
    default: break;
  }
}
